// SPDX-License-Identifier: GPL-2.0-or-later
// The manifest of the desktop's answers about media files: what it keeps
// reads back the same, and a text that is no manifest is refused.

#include <gtest/gtest.h>

#include "interpreter/media_manifest.h"
#include "scenario/errors.h"

namespace vkr {
namespace {

namespace fs = std::filesystem;

TEST(MediaManifest, GivesBackEachAnswerForItsUseAndDeviceWithTheAskedPath) {
    MediaManifest written;
    // The tab in the path and the message is also what parts the fields of a line, so writing must
    // escape it and reading must restore it.
    written.note("Маяк/pics/a\tb.bmp", MediaUse::Picture, DeviceType::MidiSequencer,
                 "Не удалось распознать рисунок «pics\\a\tb.bmp».");
    // "{file}" is kept as it stands and filled in when the answer is asked for; the line break
    // inside the message has to survive the one-line form.
    written.note("Маяк/theme.mid", MediaUse::Music, DeviceType::MidiSequencer,
                 "Не удалось воспроизвести файл \"{file}\":\nэто не MIDI-файл.");
    const MediaManifest read = MediaManifest::parse(written.text(), "manifest");

    // Notes are kept by paths relative to the scenaries folder, so the folder given here need not
    // exist or be the one used when they were made.
    const fs::path folder = "/srv/scenaries";
    // Noted with one device and asked with another: for a picture the device makes no difference.
    EXPECT_EQ(read.problemWith(folder / "Маяк/pics/a\tb.bmp", folder, MediaUse::Picture,
                               DeviceType::Automatic),
              "Не удалось распознать рисунок «pics\\a\tb.bmp».");
    // "{file}" becomes the full path that was asked for.
    EXPECT_EQ(
        read.problemWith(folder / "Маяк/theme.mid", folder, MediaUse::Music,
                         DeviceType::MidiSequencer),
        "Не удалось воспроизвести файл \"/srv/scenaries/Маяк/theme.mid\":\nэто не MIDI-файл.");
    // For music the device does count, so an answer for the MIDI sequencer says nothing about the
    // automatic one.
    EXPECT_EQ(
        read.problemWith(folder / "Маяк/theme.mid", folder, MediaUse::Music, DeviceType::Automatic),
        std::nullopt);
    EXPECT_EQ(read.problemWith(folder / "Маяк/theme.mid", folder, MediaUse::Sound,
                               DeviceType::MidiSequencer),
              std::nullopt);
    // The end of the path matches, but it lies outside the given folder, so no answer applies.
    EXPECT_EQ(read.problemWith("/elsewhere/Маяк/theme.mid", folder, MediaUse::Music,
                               DeviceType::MidiSequencer),
              std::nullopt);
}

class BrokenManifest : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenManifest, IsRefusedNamingItsFile) {
    try {
        MediaManifest::parse(GetParam(), "manifest.txt");
        FAIL() << "read as a manifest";
    } catch (const FileError& error) {
        // The message must quote the name passed to parse(), which is how a user learns which file
        // is broken.
        EXPECT_NE(std::string(error.what()).find("\"manifest.txt\""), std::string::npos);
    }
}

// In order: no header, another version in the header, a line without its message, an unknown use,
// an unknown device, an unknown escape "\q", and a backslash with nothing after it. From the third
// on the header is right, so it is the entry that gets refused.
INSTANTIATE_TEST_SUITE_P(Texts, BrokenManifest,
                         ::testing::Values("", "vkr media manifest 2\n",
                                           "vkr media manifest 1\npicture\t-\ta.bmp\n",
                                           "vkr media manifest 1\nvideo\t-\ta.bmp\tx\n",
                                           "vkr media manifest 1\nmusic\tloud\ta.mid\tx\n",
                                           "vkr media manifest 1\nmusic\tmidi\ta.mid\tx\\q\n",
                                           "vkr media manifest 1\nmusic\tmidi\ta.mid\tx\\\n"));

}  // namespace
}  // namespace vkr
