// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/config_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vkr {
namespace {

// Pins the text of config.ini byte for byte, and how options are read from it and merged back into
// a file that already has other content. This constant is what default Options give for an empty
// file: seven keys in fixed order with CRLF line ends. The other tests build on it, so the key
// spellings here must match those of the reader and writer exactly.
constexpr const char* kFreshFile =
    "[config]\r\nplaymusic=1\r\nplaysound=1\r\nvalidatevers=0\r\ntransparendbuttond=0\r\n"
    "fullscreen=0\r\nbitperpixel=32\r\nfreqency=85\r\n";

TEST(ConfigFile, AFreshFileHoldsTheSevenKeysInOrder) {
    EXPECT_EQ(writeConfig("", Options{}), kFreshFile);
}

TEST(ConfigFile, WritesFlagsAsOneOrZeroAndNumbersInDecimal) {
    Options options;
    options.playMusic = 0;
    // Any nonzero flag is written as 1, so 7 does not reach the file.
    options.fullScreen = 7;
    options.bitsPerPixel = 16;
    options.refreshRate = 255;
    EXPECT_EQ(writeConfig("", options),
              "[config]\r\nplaymusic=0\r\nplaysound=1\r\nvalidatevers=0\r\ntransparendbuttond=0\r\n"
              "fullscreen=1\r\nbitperpixel=16\r\nfreqency=255\r\n");
}

TEST(ConfigFile, ReadsBackWhatItWrote) {
    // The values checked below all differ from the defaults, so a reader that ignored the text
    // would fail.
    Options options;
    options.playSound = 0;
    options.validateVersions = 1;
    options.transparentButtons = 1;
    options.bitsPerPixel = 16;
    options.refreshRate = 75;
    Options read;
    readConfig(writeConfig("", options), read);
    EXPECT_EQ(read.playSound, 0);
    EXPECT_EQ(read.validateVersions, 1);
    EXPECT_EQ(read.transparentButtons, 1);
    EXPECT_EQ(read.bitsPerPixel, 16);
    EXPECT_EQ(read.refreshRate, 75);
}

struct ReadCase {
    const char* ini;
    // A pointer to member lets each row name the option it checks, so one test body serves flags
    // and numbers alike.
    uint8_t Options::*option;
    uint8_t expected;
};

class ConfigRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ConfigRead, TakesTheValueOrTheDefault) {
    Options options;
    // No row expects 99, so a reader that left the option untouched when its key is missing or
    // unreadable would fail.
    options.*GetParam().option = 99;  // whatever was there before
    readConfig(GetParam().ini, options);
    EXPECT_EQ(options.*GetParam().option, GetParam().expected) << GetParam().ini;
}

// Numbers may be decimal or hexadecimal: 0x10 gives 16 and 0X4b gives 75. Numbers are cut to a
// byte, so 300 becomes 300 - 256 = 44 and -1 becomes 255. Flags are compared with 0 before any
// such cut: 256 has a low byte of 0 and still reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigRead,
    ::testing::Values(ReadCase{"[config]\nbitperpixel=0x10\n", &Options::bitsPerPixel, 16},
                      ReadCase{"[config]\nfreqency=0X4b\n", &Options::refreshRate, 75},
                      ReadCase{"[config]\nfreqency = 60 \n", &Options::refreshRate, 60},
                      // A number keeps its low byte; a flag is on for any integer but 0.
                      ReadCase{"[config]\nbitperpixel=300\n", &Options::bitsPerPixel, 44},
                      ReadCase{"[config]\nbitperpixel=-1\n", &Options::bitsPerPixel, 255},
                      ReadCase{"[config]\nplaysound=256\n", &Options::playSound, 1},
                      ReadCase{"[config]\nvalidatevers=-7\n", &Options::validateVersions, 1},
                      ReadCase{"[config]\nplaymusic=0x0\n", &Options::playMusic, 0},
                      // No number, no value, no key, no section: the default.
                      ReadCase{"[config]\nfreqency=85hz\n", &Options::refreshRate, 85},
                      ReadCase{"[config]\nbitperpixel=\n", &Options::bitsPerPixel, 32},
                      ReadCase{"[config]\nplaymusic=on\n", &Options::playMusic, 1},
                      ReadCase{"[config]\nplaysound=0\n", &Options::fullScreen, 0},
                      ReadCase{"[other]\nplaymusic=0\n", &Options::playMusic, 1},
                      ReadCase{"", &Options::transparentButtons, 0},
                      // Names match regardless of letter case.
                      ReadCase{"[CONFIG]\r\nPlayMusic=0\r\n", &Options::playMusic, 0},
                      ReadCase{"[Config]\r\nFREQENCY=70\r\n", &Options::refreshRate, 70}));

// safeSound has no key in the file. Reading therefore must not reset it to a default, as it does
// for options whose key is missing, and writing must not add a line for it.
TEST(ConfigFile, LeavesSafeSoundAlone) {
    Options options;
    options.safeSound = 1;
    readConfig(kFreshFile, options);
    EXPECT_EQ(options.safeSound, 1);
    EXPECT_EQ(writeConfig("", options), kFreshFile);
}

TEST(ConfigFile, ReplacesValuesInPlaceAndAddsMissingKeysAtTheEndOfTheSection) {
    // The section "other" has a playmusic of its own, which must stay 7. The real section has two
    // of the seven keys, in another order and letter case, followed by a blank line and a comment.
    const std::string existing =
        "; options\r\n"
        "[other]\r\nA=b\r\nplaymusic=7\r\n"
        "[CONFIG]\r\nfreqency=60\r\nPlayMusic = 0\r\nkeep=me\r\n\r\n; the last\r\n"
        "[last]\r\nx=1\r\n";
    Options options;
    options.playMusic = 1;
    const std::string written = writeConfig(existing, options);
    // The two present keys keep their place and the case of their names, though the spaces around
    // "=" go. The five missing ones follow "keep=me", the last entry, so the blank line and
    // comment stay below them.
    EXPECT_EQ(written,
              "; options\r\n"
              "[other]\r\nA=b\r\nplaymusic=7\r\n"
              "[CONFIG]\r\nfreqency=85\r\nPlayMusic=1\r\nkeep=me\r\nplaysound=1\r\n"
              "validatevers=0\r\ntransparendbuttond=0\r\nfullscreen=0\r\nbitperpixel=32\r\n"
              "\r\n; the last\r\n"
              "[last]\r\nx=1\r\n");
    // Writing the same options again must change nothing, or the file would grow with each save.
    EXPECT_EQ(writeConfig(written, options), written);
}

TEST(ConfigFile, KeepsCommentsAfterTheLastEntryAndAddsTheSectionAtTheEnd) {
    // Existing LF line ends stay as they are; only the added section uses CRLF.
    EXPECT_EQ(writeConfig("[a]\nx=1\n; written by hand\n", Options{}),
              std::string("[a]\nx=1\n; written by hand\n") + kFreshFile);
    // A last line without a line end gets one first, otherwise "[config]" would become part of the
    // comment.
    EXPECT_EQ(writeConfig("; only a comment", Options{}),
              std::string("; only a comment\r\n") + kFreshFile);
}

// Each file holds the seven keys already, so a rewrite owns only their lines:
// every other line, whatever it holds, comes back byte for byte.
struct KeptCase {
    const char* name;
    // These are std::string rather than const char* because some rows contain NUL bytes.
    std::string before;  // lines above the section "config"
    std::string inside;  // lines inside it, after the seven keys
    std::string after;   // lines below it
};

class ConfigKeeps : public ::testing::TestWithParam<KeptCase> {};

TEST_P(ConfigKeeps, EveryLineItDoesNotOwn) {
    const std::string file = GetParam().before + kFreshFile + GetParam().inside + GetParam().after;
    EXPECT_EQ(writeConfig(file, Options{}), file);
    Options changed;
    changed.refreshRate = 60;
    std::string expected = file;
    // Only the first match is replaced, 11 characters for 11. No row has this text in its
    // "before", so the match is the line from kFreshFile.
    expected.replace(expected.find("freqency=85"), 11, "freqency=60");
    EXPECT_EQ(writeConfig(file, changed), expected);
}

// The rows with NUL bytes give their length explicitly, since a string built from a plain literal
// would end at the first NUL. The count must be adjusted whenever such a literal is edited. The
// names become parts of test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigKeeps,
    ::testing::Values(
        KeptCase{"SpacesAroundTheEqualsSignElsewhere", "[other]\r\nName = Value\r\n", "", ""},
        KeptCase{"DuplicateKeys", "[other]\r\nk=1\r\nk=2\r\n", "playmusic=0\r\n",
                 "[more]\r\nk=3\r\nK=4\r\n"},
        KeptCase{"ALineWithoutEquals", "[other]\r\njust words\r\n", "no value here\r\n", ""},
        KeptCase{"ALeadingCommentWithoutBlankLines", "; my settings\r\n", "", ""},
        KeptCase{"BlankLinesAndLfOnlyLines", "\n\n[other]\nx=1\n\n", "\r\n", "\n[z]\ny=2"},
        KeptCase{"EverythingAfterANulByte", std::string("; a\0b\r\n", 7),
                 std::string("x=\0\r\n", 5), std::string("[z]\r\n\0tail", 10)},
        KeptCase{"ALoneCr", "; note\rplaymusic=0\r\n", "", "[z]\ra=b\r\n"},
        KeptCase{"ASectionLineWithoutItsBracket", "[other\r\nkey=1\r\n", "", "[also\r\n"},
        KeptCase{"ALaterSectionConfig", "", "", "[config]\r\nplaymusic=0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first section "config" and the first of each key in it are what the
// options are read from and written to.
TEST(ConfigFile, ReadsAndWritesTheFirstOfDuplicates) {
    const std::string file =
        "[config]\r\nplaymusic=0\r\nplaymusic=1\r\n[Config]\r\nplaysound=0\r\n";
    Options read;
    readConfig(file, read);
    EXPECT_EQ(read.playMusic, 0);
    // The 0 stands in the second section, which is not read, so playSound takes its default of 1.
    EXPECT_EQ(read.playSound, 1);
    Options options;
    options.playMusic = 1;
    options.playSound = 0;
    const std::string written = writeConfig(file, options);
    // The first playmusic changes from 0 to 1 while its duplicate keeps its own 1. A playsound
    // line is added to the first section even though the second has one, and the second comes back
    // unchanged.
    EXPECT_EQ(written,
              "[config]\r\nplaymusic=1\r\nplaymusic=1\r\nplaysound=0\r\nvalidatevers=0\r\n"
              "transparendbuttond=0\r\nfullscreen=0\r\nbitperpixel=32\r\nfreqency=85\r\n"
              "[Config]\r\nplaysound=0\r\n");
}

struct HoldsCase {
    const char* name;
    const char* file;
    bool holdsOptions;
};

class ConfigHolds : public ::testing::TestWithParam<HoldsCase> {};

// A file that holds only the program's own section, as the zoom keys write
// it before the options are ever applied, is for the options no file: they
// and the options window stay as they are.
TEST_P(ConfigHolds, TheOptionsOnlyWhenSomethingStandsOutsideThePlayersSection) {
    EXPECT_EQ(holdsOptions(GetParam().file), GetParam().holdsOptions);
}

// The answer is false just when a player section is there and nothing but blank lines, which may
// hold spaces or tabs, stands outside it. A comment above it or a bare "[config]" header is enough
// for true. Files without a player section give true as well, even when empty or blank.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigHolds,
    ::testing::Values(HoldsCase{"PlayerOnly", "[player]\r\nscale=2\r\n", false},
                      HoldsCase{"PlayerAfterBlankLines", "\r\n \t\r\n[Player]\r\nspeech=1", false},
                      HoldsCase{"PlayerThenConfig", "[player]\r\nscale=2\r\n[config]\r\n", true},
                      HoldsCase{"ConfigThenPlayer", "[config]\r\n[player]\r\nscale=2\r\n", true},
                      HoldsCase{"ALineBeforePlayer", "; mine\r\n[player]\r\n", true},
                      HoldsCase{"AnotherSection", "[player]\r\n[other]\r\n", true},
                      HoldsCase{"Empty", "", true}, HoldsCase{"Blank", "\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vkr
