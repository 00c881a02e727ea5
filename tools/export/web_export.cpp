// SPDX-License-Identifier: GPL-2.0-or-later
#include "web_export.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "audio/midi_song.h"
#include "export_error.h"
#include "manifest_writer.h"
#include "midi_for_web.h"
#include "picture_files.h"
#include "scenario/paths.h"
#include "scenario/text.h"
#include "scenario_sources.h"
#include "staged_folder.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

// Assembles a playable web folder from scenarios, the player page and the engine, and describes it
// in export.json. exportForWeb makes an Export, whose constructor collects the inputs and checks
// them before anything is written; its write() then fills a StagedFolder through an ExportWriter
// and commits it last. Scenario files go first, because writing them shows whether there is MIDI,
// and that decides whether the page's MIDI part and a sound font are added. The JSON lists and
// flags build up along the way, so the description is written after all the rest.
constexpr int kFormat = 1;
constexpr std::array<const char*, 2> kEngineFiles = {"vkr-core.js", "vkr-core.wasm"};
// What marks a folder as an earlier export, which a new one may replace.
constexpr std::initializer_list<const char*> kExportMarks = {"export.json", "index.html"};
// Files of the front end's folder that are for its developers, not the page.
constexpr std::array<std::string_view, 5> kNotForThePage = {"node_modules", "tests", "test",
                                                            "package.json", "package-lock.json"};
// The front end's part that plays MIDI, copied only for a scenario with MIDI.
constexpr std::string_view kMidiFolder = "sf";

// The page gets into the engine's file system the bytes of the files the core
// reads: the tables, the scripts, and any other small file that is no media.
constexpr std::uintmax_t kSmallFile = 64u << 10;
// Lower case and without the dot, the form extensionOf returns. A file with one of these is not
// listed as text unless it is a script.
constexpr std::array<std::string_view, 14> kMediaExtensions = {"bmp", "ico", "jpg",  "jpeg", "wmf",
                                                               "emf", "png", "gif",  "wav",  "mp3",
                                                               "ogg", "mid", "midi", "rmi"};
// These are listed as text whatever their size.
constexpr std::array<std::string_view, 2> kTextExtensions = {"gmt", "txt"};

// The General MIDI font the desktop's synthesiser takes, first to last, and
// the licences to publish beside the fonts Debian has.
constexpr std::array<const char*, 3> kSoundFonts = {"/usr/share/sounds/sf2/default-GM.sf2",
                                                    "/usr/share/sounds/sf3/default-GM.sf3",
                                                    "/usr/share/sounds/sf2/TimGM6mb.sf2"};
struct FontLicence {
    std::string_view font;
    const char* copyright;
};
constexpr std::array<FontLicence, 2> kFontLicences = {{
    {"TimGM6mb.sf2", "/usr/share/doc/timgm6mb-soundfont/copyright"},
    {"FluidR3_GM.sf2", "/usr/share/doc/fluid-soundfont-gm/copyright"},
}};

std::string inQuotes(std::string_view text) {
    return "«" + std::string(text) + "»";
}

std::string shownInQuotes(const fs::path& path) {
    return inQuotes(shownPath(path));
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The extension in folded case without its dot: "pics/sky.bmp" gives "bmp". In "v1.2/readme" the
// last dot comes before the last slash and so belongs to a folder, which gives an empty string, as
// does a name with no dot.
std::string extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return foldLatin(name.substr(dot + 1));
}

// A script is text at any size and under any extension. Otherwise the limit of 64 << 10 = 65536
// bytes is inclusive: a "data.bin" of 65536 bytes is text, one of 65537 is not.
bool readAsText(const SourceFile& file, bool script) {
    const std::string extension = extensionOf(file.name);
    return script || contains(kTextExtensions, extension) ||
           (file.size <= kSmallFile && !contains(kMediaExtensions, extension));
}

bool holdsMidi(const fs::path& file) {
    std::array<char, 12> head{};
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), head.size());
    // Passes on only the bytes really read; a file shorter than 12 bytes gives a shorter span, and
    // one that does not open gives an empty one.
    return looksLikeMidi(std::span<const char>(head.data(), static_cast<std::size_t>(in.gcount())));
}

// The files of the export, each written once, by its path in the folder.
class ExportWriter {
  public:
    explicit ExportWriter(fs::path root) : root_(std::move(root)) {}

    // Every name of the scenarios first, so that a file the export makes
    // never takes the name of one of theirs.
    void claim(const std::string& name, const std::string& purpose) {
        // The set spans all scenarios of the export, so a name claimed twice stops it instead of
        // one file overwriting another. copy and write do not look at the set; callers must claim
        // first where a clash is possible.
        if (claimed_.insert(name).second) return;
        throw ExportError("в сценарии уже есть файл " + inQuotes(name) +
                          ", а выкладка кладёт под " + "этим именем " + purpose +
                          ": переименуйте его.");
    }

    void copy(const fs::path& from, const std::string& name) {
        const fs::path to = prepared(name);
        std::error_code error;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        if (error) throw ExportError(shownInQuotes(from) + " не скопировать: " + error.message());
    }

    void write(const std::string& name, std::string_view bytes) {
        const fs::path to = prepared(name);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check has to come after it or a failure on the last
        // bytes, such as a full disk, would go unnoticed.
        out.close();
        if (!out) throw ExportError(shownInQuotes(to) + " не записать: " + std::strerror(errno));
    }

  private:
    // Makes the folders a nested name needs. The name must be relative, because joining an
    // absolute path with `/` would discard the root.
    fs::path prepared(const std::string& name) {
        const fs::path to = root_ / name;
        std::error_code error;
        fs::create_directories(to.parent_path(), error);
        if (error)
            throw ExportError(shownInQuotes(to.parent_path()) + " не создать: " + error.message());
        return to;
    }

    fs::path root_;
    std::set<std::string> claimed_;
};

// A file of the page with the place it takes in the export; forMidi marks those that are copied
// only when some scenario has MIDI.
struct PageFile {
    fs::path host;
    std::string name;  // below the page's folder, '/' between names
    bool forMidi;
};

std::vector<PageFile> pageFiles(const fs::path& folder) {
    if (!fileExists(folder / "index.html")) {
        throw ExportError("в папке " + shownInQuotes(folder) +
                          " нет страницы проигрывателя (index.html): укажите папку web проекта "
                          "ключом --page.");
    }
    std::vector<PageFile> files;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with('.') || contains(kNotForThePage, name)) {
            // Keeps the walk out of a skipped folder; `continue` alone would drop only the
            // folder's own entry and still list what is in it.
            entry.disable_recursion_pending();
            continue;
        }
        const fs::path relative = entry->path().lexically_relative(folder);
        // The page links the packages it takes from npm into its folder.
        if (entry->is_symlink() && !fs::exists(entry->path(), error)) {
            throw ExportError(shownInQuotes(relative) + " в папке страницы " +
                              shownInQuotes(folder) +
                              " — ссылка на файл, которого нет: установите пакеты страницы "
                              "(npm ci в её папке).");
        }
        // Follows links, so a link to a file is listed and its contents are copied later. Folders
        // are not listed themselves: copying a file creates the ones it needs.
        if (!entry->is_regular_file()) continue;
        // Only the first part of the path decides: "sf/a.js" is for MIDI, "lib/sf/a.js" is not.
        files.push_back(
            {entry->path(), relative.generic_string(), *relative.begin() == kMidiFolder});
    }
    if (error)
        throw ExportError("папку " + shownInQuotes(folder) + " не прочесть: " + error.message());
    return files;
}

void checkEngine(const fs::path& folder) {
    for (const char* file : kEngineFiles) {
        if (fileExists(folder / file)) continue;
        throw ExportError("в папке " + shownInQuotes(folder) +
                          " нет движка веб-проигрывателя (vkr-core.js и vkr-core.wasm): соберите "
                          "его (scripts/build-web.sh) или укажите его папку ключом --engine.");
    }
}

// The export replaces its folder whole: no source may lie in it. Nor may it
// lie in a folder the export copies whole (a scenario, the page), which
// would then copy it into itself.
void refuseOverlap(const fs::path& out, const std::vector<fs::path>& copiedWhole,
                   const fs::path& engine) {
    // The output folder may not exist yet; realPath then resolves the part of the path that does.
    const fs::path target = realPath(out);
    for (const fs::path& source : copiedWhole) {
        const fs::path real = realPath(source);
        if (target == real || liesInside(target, real)) {
            throw ExportError("папка выкладки " + shownInQuotes(out) + " лежит в " +
                              shownInQuotes(source) + ": выберите папку вне сценариев и страницы.");
        }
    }
    // The engine joins only this second check. Just its named files are copied, so output below
    // the engine's folder is allowed, but output at or above that folder would replace the engine
    // itself. With the engine in /b/web, /b/web/game passes and /b does not.
    std::vector<fs::path> sources = copiedWhole;
    sources.push_back(engine);
    for (const fs::path& source : sources) {
        const fs::path real = realPath(source);
        if (target == real || liesInside(real, target)) {
            throw ExportError(shownInQuotes(source) + " лежит в папке выкладки " +
                              shownInQuotes(out) +
                              ", которую выкладка заменяет целиком: выберите другую папку.");
        }
    }
}

std::optional<fs::path> soundFont() {
    for (const char* candidate : kSoundFonts) {
        std::error_code error;
        // Resolves links, so a "default-GM" link yields the file behind it, whose name
        // writeSoundFont needs to find the licence. A missing candidate sets the error and the
        // next one is tried.
        const fs::path font = fs::canonical(candidate, error);
        if (!error && fileExists(font)) return font;
    }
    return std::nullopt;
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

class Export {
  public:
    // Members are initialised in the order they are declared, so a bad scenario path is reported
    // before a bad page folder, and the engine and overlap checks come after both. The request and
    // the stream are kept by reference and must outlive the object.
    Export(const WebExport& request, std::ostream& warnings)
        : request_(request),
          warnings_(warnings),
          scenarios_(scenariosToExport(request.scenarios)),
          page_(pageFiles(request.page)) {
        checkEngine(request.engine);
        std::vector<fs::path> copiedWhole = hostsOf(scenarios_);
        copiedWhole.push_back(request.page);
        refuseOverlap(request.out, copiedWhole, request.engine);
    }

    void write() {
        // If anything below throws, this object's destructor removes the partial folder and the
        // target stays as it was.
        StagedFolder folder(request_.out, kExportMarks);
        ExportWriter writer(folder.path());
        // One list per scenario, in the order of scenarios_. All names are claimed before the
        // first file is written, so a browser picture made for one scenario meets the names of
        // every scenario.
        std::vector<std::vector<SourceFile>> files;
        for (const ScenarioSource& scenario : scenarios_) {
            files.push_back(filesOf(scenario));
            for (const SourceFile& file : files.back())
                writer.claim(pathOf(scenario, file), "файл сценария");
        }
        for (std::size_t i = 0; i < scenarios_.size(); ++i)
            writeScenario(writer, scenarios_[i], files[i]);
        writer.write("media-manifest.txt", manifestOf(hostsOf(scenarios_)).text());
        // Must follow the scenarios, since midi_ is final only once all their files are written.
        for (const PageFile& file : page_) {
            if (!file.forMidi || midi_) writer.copy(file.host, file.name);
        }
        for (const char* file : kEngineFiles)
            writer.copy(request_.engine / file, file);
        const std::optional<std::string> font = midi_ ? writeSoundFont(writer) : std::nullopt;
        writer.write("export.json",
                     description(font).toJson(QJsonDocument::Indented).toStdString());
        folder.commit();
    }

  private:
    // The one place that builds a scenario file's path, so the claim, the written file and
    // export.json agree: folder "demo" with "pics/a.bmp" gives "scenaries/demo/pics/a.bmp".
    static std::string pathOf(const ScenarioSource& scenario, const SourceFile& file) {
        return "scenaries/" + scenario.folder + "/" + file.name;
    }

    void writeScenario(ExportWriter& writer, const ScenarioSource& scenario,
                       const std::vector<SourceFile>& files) {
        const TitleFacts facts = titleFactsOf(scenario);
        QJsonObject entry{{"folder", q(scenario.folder)}};
        // A scenario without a title.gmt gets a JSON null, which stays distinct from an empty
        // title.
        entry.insert("title", facts.title ? QJsonValue(q(*facts.title)) : QJsonValue());
        scenarioList_.append(entry);
        // The first scenario that qualifies keeps the place; later ones do not replace it.
        if (!autostart_ && startsAtOnce(scenario)) autostart_ = scenario.folder;
        for (const SourceFile& file : files) {
            const std::string path = pathOf(scenario, file);
            const std::optional<std::string> song = writeFile(writer, file, path);
            // The set holds real paths, so a link to a script is recognised as a script too.
            const bool script = facts.scripts.count(realPath(file.host)) > 0;
            // For a converted song the size is that of the bytes written, not of the source. JSON
            // numbers in Qt are doubles, which hold whole numbers exactly up to 2^53.
            QJsonObject listed{{"path", q(path)},
                               {"size", static_cast<double>(song ? song->size() : file.size)},
                               {"text", readAsText(file, script)}};
            // The page plays it with its synthesiser, whatever its name says.
            if (song) listed.insert("midi", true);
            fileList_.append(listed);
            writePicture(writer, path, file.host, nameInScenario(file.host, scenario.host));
            midi_ = midi_ || song;
        }
    }

    // A MIDI song the desktop plays goes as the page plays it, any other file
    // as it is; the song written, if it was one.
    static std::optional<std::string> writeFile(ExportWriter& writer, const SourceFile& file,
                                                const std::string& path) {
        // The header test comes first, so files that do not look like MIDI are never handed to the
        // converter. If the converter returns nothing, the file is copied unchanged.
        std::optional<std::string> song =
            holdsMidi(file.host) ? webMidiFileOf(file.host) : std::nullopt;
        if (song) {
            writer.write(path, *song);
        } else {
            writer.copy(file.host, path);
        }
        return song;
    }

    // Adds browser versions beside the file already written and maps its path to them. A file that
    // yields no picture gets no entry.
    void writePicture(ExportWriter& writer, const std::string& path, const fs::path& host,
                      const std::string& shownName) {
        const std::optional<PictureFiles> picture = pictureFilesOf(host, shownName);
        if (!picture) return;
        const std::string image = writePictureFile(writer, path, picture->image);
        // Without a separate foreground both keys name the same image, so a reader of the map
        // finds both in every entry.
        const std::string foreground =
            picture->foreground ? writePictureFile(writer, path, *picture->foreground) : image;
        pictureMap_.insert(q(path),
                           QJsonObject{{"image", q(image)}, {"foreground", q(foreground)}});
    }

    static std::string writePictureFile(ExportWriter& writer, const std::string& path,
                                        const PictureFile& file) {
        // The suffix follows the full name, extension included, so "a.bmp" and "a.ico" cannot end
        // up with the same picture name. The image and foreground of one file need different
        // suffixes, or the claim below throws.
        const std::string name = path + std::string(file.suffix);
        writer.claim(name, "картинку " + inQuotes(path) + " для браузера");
        writer.write(name, file.bytes.toStdString());
        return name;
    }

    std::optional<std::string> writeSoundFont(ExportWriter& writer) {
        const std::optional<fs::path> font = soundFont();
        // A missing font is no error: the export goes on with a warning and a null "soundFont".
        if (!font) {
            warnings_ << "vkr-export: предупреждение: в сценарии есть MIDI, а звукового шрифта "
                         "General MIDI нет (в Debian он в пакете timgm6mb-soundfont): в браузере "
                         "MIDI не зазвучит.\n";
            return std::nullopt;
        }
        const std::string name = std::string(kMidiFolder) + "/" + font->filename().string();
        writer.copy(*font, name);
        const auto licence = std::find_if(
            kFontLicences.begin(), kFontLicences.end(),
            [&](const FontLicence& known) { return known.font == font->filename().string(); });
        if (licence != kFontLicences.end() && fileExists(licence->copyright)) {
            writer.copy(licence->copyright, name + ".copyright");
        } else {
            warnings_ << "vkr-export: предупреждение: лицензия звукового шрифта "
                      << shownInQuotes(*font) << " неизвестна: выложите её рядом с ним сами.\n";
        }
        return name;
    }

    // Reads what writeScenario gathered, so it is complete only after every scenario has been
    // written.
    QJsonDocument description(const std::optional<std::string>& font) const {
        QJsonObject json{{"format", kFormat},
                         {"scenarios", scenarioList_},
                         {"files", fileList_},
                         {"pictures", pictureMap_},
                         {"midi", midi_}};
        json.insert("autostart", autostart_ ? QJsonValue(q(*autostart_)) : QJsonValue());
        json.insert("soundFont", font ? QJsonValue(q(*font)) : QJsonValue());
        return QJsonDocument(json);
    }

    const WebExport& request_;
    std::ostream& warnings_;
    const std::vector<ScenarioSource> scenarios_;
    const std::vector<PageFile> page_;
    QJsonArray scenarioList_;
    QJsonArray fileList_;
    QJsonObject pictureMap_;
    std::optional<std::string> autostart_;
    // Turns true at the first song written in any scenario and stays so.
    bool midi_ = false;
};

}  // namespace

// The temporary Export lives until write() returns, so the references it holds stay valid. An
// ExportError from either step reaches the caller.
void exportForWeb(const WebExport& request, std::ostream& warnings) {
    Export(request, warnings).write();
}

}  // namespace vkr
