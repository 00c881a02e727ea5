#pragma once
// Writing a file so that a failed or interrupted write never destroys the
// previous one: the bytes go to a temporary file beside it, are flushed to
// the disk, and the temporary file is then renamed over the old one.

#include <filesystem>
#include <string_view>

namespace vkr {

// Throws FileError with a Russian message naming the file; the temporary
// file is removed and the previous file stays as it was.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vkr
