// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-export --web on scenarios the tests write (names in Windows-1251, a
// picture that does not decode, a metafile) and on the demo: the folder's
// layout, export.json, the names, the pictures as the desktop draws them,
// the manifest, and what the export refuses.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "audio/midi_song.h"
#include "export_error.h"
#include "gui_environment.h"
#include "interpreter/media_manifest.h"
#include "manifest_writer.h"
#include "midi_for_web.h"
#include "picture_fixtures.h"
#include "pictures/metafile_svg.h"
#include "pictures/picture_loader.h"
#include "scenario/paths.h"
#include "scenario/text.h"
#include "sound_fixtures.h"
#include "web_export.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// Writes small scenarios into a temporary folder, runs exportForWeb on them and compares the
// result with the sources and with what the desktop's own functions, such as loadPicture,
// metafileToSvg, manifestOf and readMidiSong, give for the same files. WebExportTest lays out the
// sources without exporting, so a test can add files first; ExportedFixture also exports once, so
// its tests start from a finished export. Source names are Windows-1251 bytes and exported names
// are UTF-8, so source paths go through windowsName and exported ones through exported(). The last
// test runs on the demo scenarios instead of written ones.
constexpr QRgb sea = qRgb(30, 60, 220);
constexpr QRgb sand = qRgb(220, 200, 120);

// A fresh folder, removed with whatever names it holds (a QTemporaryDir
// cannot remove names that are no UTF-8).
class TemporaryFolder {
  public:
    // mkdtemp overwrites the X's in place, so it needs a writable string. If it fails, path_ stays
    // empty, which the destructor and WebExportTest::SetUp both check for.
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "vkr_export_tests-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A host name as an archive made on Windows leaves it.
fs::path windowsName(std::string_view utf8) {
    // On a POSIX host a path keeps the bytes it is given, so the name on disk is the Windows-1251
    // bytes themselves. ASCII letters come out the same in both encodings.
    return fs::path(utf8ToCp1251(utf8));
}

// Replaces a file that is already there, which lets a test call writeScenario again to undo its
// changes. Binary mode leaves "\r\n" as written, and the temporary stream is closed at the end of
// its statement, so the file is complete on return.
void writeText(const fs::path& file, std::string_view utf8) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << utf8ToCp1251(utf8);
}

// By the path's own bytes, which for a Windows name are no UTF-8 (a QFile would take them for it).
void writeBytes(const fs::path& file, const QByteArray& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
}

// The placeholder turns a file that cannot be read into a failed comparison with a telling
// message, where value() would throw.
std::string readAll(const fs::path& file) {
    return readFile(file).value_or("<unreadable>");
}

// Text that does not parse gives a null document and so an empty object: a missing or broken
// export.json shows up as missing keys, not as a crash.
QJsonObject readJson(const fs::path& file) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(readAll(file))).object();
}

// Everything below a folder, names relative to it, '/' between.
std::set<std::string> treeOf(const fs::path& folder) {
    // Folders are listed as well as files, so a test can look for "sf" alone to learn whether the
    // folder was made. Links to folders are listed but not entered.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).generic_string());
    return names;
}

// A bitmap whose bottom-left colour, sea, is see-through in a transparent control.
QRgb island(int x, int y) {
    // Sand fills columns 2 to 5 of rows 1 to 3, and the rest is sea. In the 8 by 5 bitmap the
    // corners (0,4) and (7,0) are therefore sea and (3,2) is sand, the points that the picture
    // test probes.
    return x >= 2 && x < 6 && y >= 1 && y < 4 ? sand : sea;
}

// Title, a script with a name of no text extension that switches to another,
// tables, pictures of every kind, a sound, and a saved game.
void writeScenario(const fs::path& folder, std::string_view scriptName = "Начало.SCN") {
    // The title names "начало.scn" while the file on disk is "Начало.SCN", so the export has to
    // match names without regard to case, in Cyrillic as well as in Latin. The first line is the
    // title that export.json must repeat.
    writeText(folder / "title.gmt",
              "Проба пера\r\nclWhite\r\n1.0\r\nclWhite\r\nАвтор\r\n\r\n\r\nclSilver\r\n"
              "начало.scn\r\n0\r\n1\r\n1.1\r\n");
    // Both larger than the small files that are read as text for their size alone.
    std::string filler;
    // In Windows-1251 a line takes 5 + 200 + 2 = 207 bytes, so 400 lines make 82,800. That is more
    // than the 70,000 of big.dat, which does not count as text, so size cannot be why the scripts
    // do.
    for (int line = 0; line < 400; ++line)
        filler += "ком  " + std::string(200, 'a') + "\r\n";
    // The second command here is the one place that names дальше.dat. Its being listed as text
    // shows that names are followed from one script to the next.
    writeText(folder / windowsName(scriptName), "тек  Привет\r\nсцн  дальше.dat\r\n" + filler);
    writeText(folder / windowsName("дальше.dat"), "тек  Дальше\r\n" + filler);
    // Large, named by no script and without a text extension: the file that must not be marked as
    // text.
    writeText(folder / "big.dat", std::string(70000, 'x'));
    // A few bytes under an extension that says nothing, so its size is what makes it text.
    writeText(folder / "notes.bin", "заметки");
    writeText(folder / "inventory.gmt", "\r\n");
    writeBytes(folder / "pics" / windowsName("Кот.BMP"), bmpFile(8, 5, island));
    writeBytes(folder / "pics" / "broken.jpg", QByteArray("not a picture at all"));
    writeBytes(folder / "pics" / windowsName("знак.wmf"),
               WmfBuilder().brush(sand).rectangle({10, 10, 30, 20}).placeable({0, 0, 60, 40}, 96));
    // The second function is the icon's mask: columns 0 to 3 are see-through, whatever colour
    // island gives them.
    writeBytes(folder / "pics" / windowsName("значок.ico"),
               icoFile(16, island, [](int x, int) { return x < 4; }));
    writeBytes(folder / "pics" / windowsName("фото.jpg"), jpegFile(16, 8, JpegSpace::Rgb, island));
    // Starts like a recording but holds no sound, so the manifest must report a problem with it.
    writeBytes(folder / "sounds" / "plop.wav", QByteArray("RIFF...."));
    writeText(folder / "saves" / "sv1.gms", "сохранение");
}

class WebExportTest : public ::testing::Test {
  protected:
    // Prepares the sources and exports nothing; a test that adds files does so before it calls
    // exportScenario.
    void SetUp() override {
        root_ = dir_.path();
        // With an empty root the paths below would be relative to the working directory, so the
        // set-up stops before writing anything.
        ASSERT_FALSE(root_.empty());
        scenario_ = root_ / "scenaries" / windowsName("Проба");
        page_ = root_ / "web";
        engine_ = root_ / "build-web";
        out_ = root_ / "site";
        writeScenario(scenario_);
        writeText(page_ / "index.html", "<!doctype html>");
        writeText(page_ / "player.js", "// the page");
        writeText(page_ / "src" / "panels.js", "// a module");
        // From here to .eslintrc come the page's files that an export of this scenario must leave
        // behind. The synthesiser in sf is left out because the scenario has no MIDI; the demo
        // test shows it being copied.
        writeText(page_ / "sf" / "synth.js", "// MIDI only");
        writeText(page_ / "node_modules" / "x" / "index.js", "// a package");
        writeText(page_ / "tests" / "page.test.js", "// a test");
        writeText(page_ / ".eslintrc", "{}");
        writeText(engine_ / "vkr-core.js", "// the engine");
        writeText(engine_ / "vkr-core.wasm", "wasm");
    }

    // Takes one scenario's folder or a folder of several. Each call writes to the same out_, and
    // warnings_ holds the text of the last run that finished; an ExportError passes through to the
    // test.
    void exportScenario(const fs::path& scenarios) {
        std::ostringstream warnings;
        exportForWeb({scenarios, out_, page_, engine_}, warnings);
        warnings_ = warnings.str();
    }

    // The folder name here is UTF-8, unlike scenario_, whose last part is the same word in
    // Windows-1251. The name passed in must be UTF-8 too.
    fs::path exported(std::string_view name) const { return out_ / "scenaries" / "Проба" / name; }

    TemporaryFolder dir_;
    fs::path root_;
    fs::path scenario_;
    fs::path page_;
    fs::path engine_;
    fs::path out_;
    std::string warnings_;
};

class ExportedFixture : public WebExportTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, since it fills in the paths that exportScenario uses.
        WebExportTest::SetUp();
        exportScenario(scenario_);
    }
};

TEST_F(ExportedFixture, WritesThePageTheEngineAndTheScenarioWithoutItsSaves) {
    const std::set<std::string> tree = treeOf(out_);
    for (const char* name :
         {"index.html", "player.js", "src/panels.js", "vkr-core.js", "vkr-core.wasm", "export.json",
          "media-manifest.txt", "scenaries/Проба/title.gmt"})
        EXPECT_TRUE(tree.count(name)) << name;
    // No MIDI: neither the page's synthesiser nor a sound font; nothing for developers.
    for (const char* name : {"sf", "node_modules", "tests", ".eslintrc", "scenaries/Проба/saves"})
        EXPECT_FALSE(tree.count(name)) << name;
    EXPECT_EQ(readAll(out_ / "vkr-core.wasm"), "wasm");
    EXPECT_EQ(readAll(out_ / "player.js"), "// the page");
    // The names are UTF-8, each keeping its case, and the bytes are the scenario's.
    for (const std::string& name : tree)
        EXPECT_TRUE(isValidUtf8(name)) << name;
    EXPECT_EQ(readAll(exported("pics/Кот.BMP")),
              readAll(scenario_ / "pics" / windowsName("Кот.BMP")));
    EXPECT_EQ(readAll(exported("Начало.SCN")), readAll(scenario_ / windowsName("Начало.SCN")));
    // The scenario holds broken.jpg and a sound that is none, yet the export warns of neither:
    // such files are reported through the manifest.
    EXPECT_TRUE(warnings_.empty()) << warnings_;
}

TEST_F(ExportedFixture, DescribesEveryFileAndWhichTheEngineReads) {
    const QJsonObject json = readJson(out_ / "export.json");
    EXPECT_EQ(json["format"].toInt(), 1);
    EXPECT_EQ(json["scenarios"].toArray(),
              QJsonArray({QJsonObject{{"folder", "Проба"}, {"title", "Проба пера"}}}));
    // QJsonObject gives Undefined, not null, for a key that is absent, so isNull also demands that
    // the key is written. The same goes for soundFont below.
    EXPECT_TRUE(json["autostart"].isNull());
    EXPECT_FALSE(json["midi"].toBool());
    EXPECT_TRUE(json["soundFont"].isNull());

    // The scripts by what names them, tables and texts by their extension,
    // other small files unless they are media.
    const std::map<std::string, bool> expected = {
        {"Начало.SCN", true},       {"дальше.dat", true},       {"title.gmt", true},
        {"inventory.gmt", true},    {"notes.bin", true},        {"big.dat", false},
        {"pics/Кот.BMP", false},    {"pics/broken.jpg", false}, {"pics/знак.wmf", false},
        {"pics/значок.ico", false}, {"pics/фото.jpg", false},   {"sounds/plop.wav", false},
    };
    std::map<std::string, bool> listed;
    for (const QJsonValue& value : json["files"].toArray()) {
        const QJsonObject file = value.toObject();
        const std::string path = file["path"].toString().toStdString();
        const std::string prefix = "scenaries/Проба/";
        // Stops the test before substr is asked to start beyond the end of a shorter path. It also
        // shows that the list holds the scenario's files and none of the page's or the engine's.
        ASSERT_EQ(path.substr(0, prefix.size()), prefix);
        listed[path.substr(prefix.size())] = file["text"].toBool();
        // The size is that of the file as exported, which for a rewritten MIDI song may differ
        // from the source's.
        EXPECT_EQ(file["size"].toInteger(), static_cast<qint64>(fs::file_size(out_ / path)))
            << path;
    }
    // Comparing whole maps catches an extra file as well as a missing one. The drawn .png and .svg
    // pictures are not among the expected names, so they must not be listed.
    EXPECT_EQ(listed, expected);
}

TEST_F(ExportedFixture, DrawsEachPictureAsTheDesktopShowsIt) {
    struct Case {
        std::string name;
        // Whether a second, see-through image is expected beside the plain one.
        bool foreground;
    };
    // A JPEG has no transparency, so one image serves both uses and its two entries in export.json
    // name the same file.
    const Case cases[] = {
        {"pics/Кот.BMP", true},
        {"pics/значок.ico", true},
        {"pics/фото.jpg", false},
    };
    const QJsonObject pictures = readJson(out_ / "export.json")["pictures"].toObject();
    // The three cases and the metafile checked further down make four. broken.jpg must have no
    // entry.
    EXPECT_EQ(pictures.size(), std::size(cases) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = exported(c.name);
        const Picture picture = loadPicture(file);
        // Works because exported names are UTF-8: a QString could not carry the source's
        // Windows-1251 name.
        const QImage image(QString::fromStdString(file.string() + ".png"));
        // QImage compares the pixel format along with the pixels, and a PNG may be read back in
        // another format than the loader's, so both sides are converted first.
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32),
                  picture.image.convertToFormat(QImage::Format_ARGB32));
        const std::string base = "scenaries/Проба/" + c.name;
        const std::string foreground = base + (c.foreground ? ".fg.png" : ".png");
        EXPECT_EQ(pictures[QString::fromStdString(base)].toObject(),
                  (QJsonObject{{"image", QString::fromStdString(base + ".png")},
                               {"foreground", QString::fromStdString(foreground)}}));
        EXPECT_EQ(fs::exists(file.string() + ".fg.png"), c.foreground);
        if (!c.foreground) continue;
        const QImage drawn(QString::fromStdString(file.string() + ".fg.png"));
        // In the premultiplied form a fully transparent pixel keeps no colour, so what the PNG
        // stores under such pixels plays no part.
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  transparentImage(picture));
    }
    // The bitmap's bottom-left colour is see-through where it stands in front.
    const QImage bitmap(QString::fromStdString(exported("pics/Кот.BMP").string() + ".png"));
    const QImage front(QString::fromStdString(exported("pics/Кот.BMP").string() + ".fg.png"));
    // Rows count from the top, so in a picture 5 high (0,4) is the bottom-left pixel. It is opaque
    // in the plain image and see-through in the foreground one.
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 4)), 255);
    EXPECT_EQ(qAlpha(front.pixel(0, 4)), 0);
    // The opposite corner has the same colour as the bottom-left pixel, so it must vanish as well:
    // the colour decides, not the place.
    EXPECT_EQ(qAlpha(front.pixel(7, 0)), 0);
    EXPECT_EQ(front.pixel(3, 2), qRgba(qRed(sand), qGreen(sand), qBlue(sand), 255));
    // The icon keeps its mask.
    const QImage icon(QString::fromStdString(exported("pics/значок.ico").string() + ".fg.png"));
    // Column 1 lies under the mask, which covers x < 4, and column 10 lies outside it.
    EXPECT_EQ(qAlpha(icon.pixel(1, 8)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(10, 8)), 255);
    // A metafile is drawn to SVG by the desktop's renderers, for both uses.
    const std::string metafile = "scenaries/Проба/pics/знак.wmf";
    EXPECT_EQ(readAll(exported("pics/знак.wmf.svg")), metafileToSvg(exported("pics/знак.wmf")));
    EXPECT_EQ(pictures[QString::fromStdString(metafile)].toObject(),
              (QJsonObject{{"image", QString::fromStdString(metafile + ".svg")},
                           {"foreground", QString::fromStdString(metafile + ".svg")}}));
    EXPECT_FALSE(fs::exists(exported("pics/знак.wmf.png")));
    // A picture that does not decode gets none.
    EXPECT_FALSE(fs::exists(exported("pics/broken.jpg").string() + ".png"));
}

TEST_F(ExportedFixture, ManifestAnswersForTheExportedNames) {
    // The expected text comes from the source folder with its Windows-1251 names, so the manifest
    // must not depend on how the disk spells them. The questions below then use the exported UTF-8
    // paths.
    EXPECT_EQ(readAll(out_ / "media-manifest.txt"), manifestOf({scenario_}).text());
    const MediaManifest manifest = MediaManifest::read(out_ / "media-manifest.txt");
    const fs::path scenaries = out_ / "scenaries";
    const auto broken = manifest.problemWith(exported("pics/broken.jpg"), scenaries,
                                             MediaUse::Picture, DeviceType::Automatic);
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find("broken.jpg"), std::string::npos) << *broken;
    // A good picture must raise no problem; without this check a manifest that complained about
    // everything would pass.
    EXPECT_FALSE(manifest.problemWith(exported("pics/Кот.BMP"), scenaries, MediaUse::Picture,
                                      DeviceType::Automatic));
    EXPECT_TRUE(manifest.problemWith(exported("sounds/plop.wav"), scenaries, MediaUse::Sound,
                                     DeviceType::Automatic));
}

TEST_F(ExportedFixture, ReplacesAnEarlierExportWhole) {
    // If the second export merged into the first, this file would survive in out_.
    fs::remove(scenario_ / "notes.bin");
    exportScenario(scenario_);
    EXPECT_FALSE(fs::exists(exported("notes.bin")));
    EXPECT_TRUE(fs::exists(exported("title.gmt")));
    // Nothing is left beside it.
    EXPECT_EQ(treeOf(root_).count("site"), 1u);
    // Looks for hidden working folders left next to the export. The fixture puts no dot name
    // directly in the root, so one found here would come from the export.
    for (const auto& entry : fs::directory_iterator(root_))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(ExportedFixture, RefusesWhatMustNotLeaveTheFolderAndKeepsTheEarlierExport) {
    struct Case {
        const char* what;
        // Spoils the sources for this case. It runs after writeScenario has restored them, so the
        // faults of earlier cases do not mix in.
        std::function<void()> arrange;
        fs::path out;
        const char* message;
    };
    // A folder with a file in it that no export made; the export must neither replace it nor add
    // to it.
    const fs::path foreign = root_ / "mine";
    writeText(foreign / "letter.txt", "не выкладка");
    // The script case names "..\..\outside.txt". Two steps up from scenaries/Проба is the root, so
    // the file does exist there and the refusal is due to its place, not its absence.
    writeText(root_ / "outside.txt", "тек чужой\r\n");
    // The first four cases spoil the sources, the last three differ only in the folder to write
    // to. The link in sf leads to page_/node_modules/none.js, which does not exist, and is refused
    // although this scenario has no MIDI.
    const Case cases[] = {
        {"a link leading out",
         [&] { fs::create_symlink(root_ / "outside.txt", scenario_ / "link.txt"); }, out_,
         "ссылка за пределы папки сценария"},
        {"a link to a folder", [&] { fs::create_directory_symlink("pics", scenario_ / "more"); },
         out_, "ссылка на папку"},
        {"a script named outside",
         [&] { writeText(scenario_ / windowsName("Начало.SCN"), "сцн  ..\\..\\outside.txt\r\n"); },
         out_, "лежит вне папки"},
        {"a page whose packages are not installed",
         [&] { fs::create_symlink("../node_modules/none.js", page_ / "sf" / "none.js"); }, out_,
         "установите пакеты страницы"},
        {"a folder of someone else's files", [] {}, foreign, "это не прежняя выкладка"},
        {"the export inside the scenario", [] {}, scenario_ / "site", "выберите папку вне"},
        {"a folder holding the sources", [] {}, root_, "заменяет целиком"},
    };
    // Read before the first case, to compare with after each one: a refused export must leave the
    // finished one as it was.
    const std::string earlier = readAll(out_ / "export.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the script that the case of the outside name overwrites. The links are not
        // known to writeScenario and are removed below.
        writeScenario(scenario_);
        c.arrange();
        std::ostringstream warnings;
        try {
            exportForWeb({scenario_, c.out, page_, engine_}, warnings);
            ADD_FAILURE() << "exported";
        } catch (const ExportError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // fs::remove deletes a link itself, not what it leads to, and returns false without an
        // error where there is none, so these lines can run after every case.
        fs::remove(scenario_ / "link.txt");
        fs::remove(scenario_ / "more");
        fs::remove(page_ / "sf" / "none.js");
        EXPECT_EQ(readAll(out_ / "export.json"), earlier);
        EXPECT_EQ(treeOf(foreign), (std::set<std::string>{"letter.txt"}));
        // The refused out folder inside the scenario must not even have been created.
        EXPECT_FALSE(fs::exists(scenario_ / "site"));
    }
}

TEST_F(WebExportTest, AScenariesFolderGetsTheLauncherOrItsAutostart) {
    // The fixture that does not export is used here, since the second scenario has to exist before
    // the export.
    writeScenario(root_ / "scenaries" / "avtostart", "Начало.SCN");
    exportScenario(root_ / "scenaries");
    const QJsonObject json = readJson(out_ / "export.json");
    // The folder with this name is reported as the autostart, yet it stays in the list of
    // scenarios below.
    EXPECT_EQ(json["autostart"].toString(), "avtostart");
    QStringList folders;
    for (const QJsonValue& entry : json["scenarios"].toArray())
        folders << entry.toObject()["folder"].toString();
    EXPECT_EQ(folders, (QStringList{"avtostart", "Проба"}));
    // One manifest covers both scenarios, in the same order as export.json lists them.
    EXPECT_EQ(readAll(out_ / "media-manifest.txt"),
              manifestOf({root_ / "scenaries" / "avtostart", scenario_}).text());
}

// readMidiSong gives either a song or a fault. A fault is recorded as a failure and an empty song
// returned, so the caller goes on without an exception.
MidiSong songOf(const std::string& bytes) {
    auto read = readMidiSong(bytes);
    if (const MidiFault* fault = std::get_if<MidiFault>(&read)) {
        ADD_FAILURE() << "no song: fault " << int(*fault);
        return {};
    }
    return std::get<MidiSong>(std::move(read));
}

// Each MIDI song the desktop plays, whatever its name, reaches the page as
// one track of the events the desktop's reader finds, at their times to the
// millisecond, a burst spread over the milliseconds after, marked for the
// page's synthesiser; a file the desktop refuses goes as it is.
TEST_F(WebExportTest, WritesEachMidiSongTheDesktopPlaysAsOneTrackOfItsEvents) {
    // A system exclusive message, then a faster tempo: a tick is 0.4 ms, a note of 1001 ticks.
    const std::string sysexAndTempo = test::midiTrack(std::string{
        0,    char(0xF0), 5,  0x7E, 0x7F, 9,          1,          char(0xF7), 0,   char(0xFF),
        0x51, 3,          3,  0x0D, 0x40, 0,          char(0x90), 60,         100, char(0x87),
        0x69, char(0x80), 60, 0,    0,    char(0xFF), 0x2F,       0});
    struct Case {
        std::string name;
        std::string bytes;
        double mostLate;  // seconds a burst moves events on, past the rounding
    };
    // The 300 tracks crowd many events into the same moments, so there alone events may come up to
    // 10 ms late. The last song has the name of a recording, so its kind must be found from its
    // bytes.
    const Case cases[] = {
        {"tracks_300.mid", test::midiSongOfTracks(300, 300), 0.010},
        {"sysex_and_tempo.mid", sysexAndTempo, 0},
        {"named_as_a_recording.wav", test::midiSong(3, 100), 0},
    };
    for (const Case& c : cases)
        writeBytes(scenario_ / "music" / c.name, QByteArray::fromStdString(c.bytes));
    // More tracks than the desktop's reader accepts. The file must arrive byte for byte and must
    // not be marked as MIDI.
    const std::string refused = test::midiSongOfTracks(1025, 300);
    writeBytes(scenario_ / "music" / "tracks_1025.mid", QByteArray::fromStdString(refused));
    exportScenario(scenario_);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In a MIDI file the "MThd" tag and the length take 4 bytes each, so format, track count
        // and division follow at offset 8 in two bytes each, high byte first: 0x01F4 is 500.
        const std::string bytes = readAll(exported("music/" + c.name));
        // Format 0, one track, 500 ticks a quarter note.
        EXPECT_EQ(bytes.substr(8, 6), std::string({0, 0, 0, 1, 1, char(0xF4)}));
        const MidiSong original = songOf(c.bytes);
        const MidiSong played = songOf(bytes);
        // The loop indexes both songs by the original's count, so a difference in length must end
        // the test here.
        ASSERT_EQ(played.events.size(), original.events.size());
        std::map<long long, int> perMillisecond;
        for (std::size_t i = 0; i < original.events.size(); ++i) {
            const MidiEvent& was = original.events[i];
            const MidiEvent& is = played.events[i];
            EXPECT_EQ(std::tie(is.status, is.data1, is.data2, is.sysexLength),
                      std::tie(was.status, was.data1, was.data2, was.sysexLength))
                << "event " << i;
            // Times are rounded to whole milliseconds, which may move an event by half of one
            // either way. The note of 1001 ticks of 0.4 ms ends at 400.4 ms, so 400 is accepted. A
            // burst may add to the delay but must not bring an event forward.
            EXPECT_GE(is.seconds, was.seconds - 0.0005) << "event " << i;
            EXPECT_LE(is.seconds, was.seconds + 0.0005 + c.mostLate) << "event " << i;
            // Rounds instead of cutting off, since a time such as 0.4 s need not be exact as a
            // double and could fall into the millisecond before.
            ++perMillisecond[std::llround(is.seconds * 1000)];
        }
        // The events carry just the lengths of the system exclusive messages; their bytes lie in
        // this common store and are compared at once.
        EXPECT_EQ(played.sysex, original.sysex);
        for (const auto& [millisecond, events] : perMillisecond)
            EXPECT_LE(events, kMostWebMidiEventsPerMillisecond) << millisecond << " ms";
        // The end of the song may move by as much as its events.
        EXPECT_NEAR(played.seconds, original.seconds, 0.0005 + c.mostLate);
    }
    EXPECT_EQ(readAll(exported("music/tracks_1025.mid")), refused);
    // export.json tells the page which files its synthesiser plays.
    std::set<std::string> midi;
    for (const QJsonValue& value : readJson(out_ / "export.json")["files"].toArray()) {
        if (value.toObject()["midi"].toBool())
            midi.insert(value.toObject()["path"].toString().toStdString());
    }
    EXPECT_EQ(midi, (std::set<std::string>{"scenaries/Проба/music/named_as_a_recording.wav",
                                           "scenaries/Проба/music/sysex_and_tempo.mid",
                                           "scenaries/Проба/music/tracks_300.mid"}));
}

// The demo as published: both scenarios, every picture drawn, MIDI with its sound font.
TEST(WebExportDemo, DrawsEveryPictureAndBringsTheSoundFont) {
    TemporaryFolder dir;
    const fs::path& root = dir.path();
    writeText(root / "web" / "index.html", "<!doctype html>");
    writeText(root / "web" / "sf" / "synth.js", "// MIDI only");
    writeText(root / "engine" / "vkr-core.js", "//");
    // Stub files are enough for the engine, as the export copies them and does not run them.
    writeText(root / "engine" / "vkr-core.wasm", "");
    std::ostringstream warnings;
    exportForWeb({VKR_DEMO_SCENARIES, root / "site", root / "web", root / "engine"}, warnings);
    EXPECT_TRUE(warnings.str().empty()) << warnings.str();

    const QJsonObject json = readJson(root / "site" / "export.json");
    EXPECT_EQ(json["scenarios"].toArray().size(), 2);
    EXPECT_TRUE(json["midi"].toBool());
    const std::string font = json["soundFont"].toString().toStdString();
    EXPECT_TRUE(font.starts_with("sf/")) << font;
    // More than 1,048,576 bytes, so that an empty or stub file does not pass for a sound font.
    EXPECT_GT(fs::file_size(root / "site" / font), 1u << 20);
    EXPECT_TRUE(fs::exists(root / "site" / "sf" / "synth.js"));

    int pictures = 0;
    for (const QJsonValue& value : json["files"].toArray()) {
        const std::string path = value.toObject()["path"].toString().toStdString();
        // Folded to lower case, so that .BMP counts as .bmp.
        const std::string extension = foldLatin(fs::path(path).extension().string());
        if (extension != ".bmp" && extension != ".ico" && extension != ".jpg" &&
            extension != ".wmf" && extension != ".emf")
            continue;
        ++pictures;
        const bool metafile = extension == ".wmf" || extension == ".emf";
        // Every picture must have one kind of drawing and not the other: SVG for a metafile, PNG
        // for the rest. A foreground PNG is expected for bitmaps and icons but not for JPEGs.
        EXPECT_EQ(fs::exists(root / "site" / (path + ".svg")), metafile) << path;
        EXPECT_EQ(fs::exists(root / "site" / (path + ".png")), !metafile) << path;
        EXPECT_EQ(fs::exists(root / "site" / (path + ".fg.png")), !metafile && extension != ".jpg")
            << path;
    }
    // One entry for each picture file, so none of the demo's pictures failed to decode.
    EXPECT_EQ(json["pictures"].toObject().size(), pictures);
    // Without a lower bound the test would pass on a demo in which no picture was found, with zero
    // equal to zero.
    EXPECT_GE(pictures, 15);
}

}  // namespace
}  // namespace vkr
