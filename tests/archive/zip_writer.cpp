// SPDX-License-Identifier: GPL-2.0-or-later
#include "zip_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <stdexcept>

namespace vkr::test {

// Writes the given entries, in their order, to a new ZIP file through libarchive. The thread's
// locale is switched first, because it decides whether the names are marked as UTF-8, and is put
// back once the archive is closed. Each entry is a header followed, for a file, by its bytes; a
// failure to open the file or write a header throws.
void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries,
              bool markedUtf8) {
    // libarchive marks names UTF-8 when the thread's locale is.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, markedUtf8 ? "C.UTF-8" : "C", nullptr);
    const locale_t previous = ::uselocale(locale);
    struct archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_filename(zip, file.c_str()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(zip));
    for (const ZipEntry& entry : entries) {
        struct archive_entry* header = archive_entry_new();
        archive_entry_set_pathname(header, entry.name.c_str());
        // A fixed time, so that the archives do not depend on when the test runs.
        archive_entry_set_mtime(header, 1700000000, 0);
        if (entry.kind == ZipEntry::Kind::Folder) {
            archive_entry_set_filetype(header, AE_IFDIR);
            archive_entry_set_perm(header, 0755);
        } else if (entry.kind == ZipEntry::Kind::Link) {
            archive_entry_set_filetype(header, AE_IFLNK);
            archive_entry_set_perm(header, 0777);
            // A link's target travels in the header, so no data is written for it below.
            archive_entry_set_symlink(header, entry.data.c_str());
        } else {
            archive_entry_set_filetype(header, AE_IFREG);
            archive_entry_set_perm(header, 0644);
            // The size has to be known before the header is written.
            archive_entry_set_size(header, static_cast<la_int64_t>(entry.data.size()));
        }
        // Even a warning from libarchive counts as a failure.
        if (archive_write_header(zip, header) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(zip));
        if (entry.kind == ZipEntry::Kind::File)
            archive_write_data(zip, entry.data.data(), entry.data.size());
        archive_entry_free(header);
    }
    // Closing writes the directory of entries at the end of the file.
    archive_write_close(zip);
    archive_write_free(zip);
    ::uselocale(previous);
    ::freelocale(locale);
}

}  // namespace vkr::test
