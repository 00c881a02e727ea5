// SPDX-License-Identifier: GPL-2.0-or-later
#include "persistence/look_file.h"

#include <gtest/gtest.h>

#include <string>

#include "scenario/text.h"

namespace vkr {
namespace {

// Checks the text form of a SavedLook: colours, caption, font, switches and an optional drawing,
// one key a line. Samples made by knownLook and withDrawing go through writeLookFile and back
// through readLookFile. Other tests hand the reader text directly: an unknown key is passed over,
// but a bad value of a known key makes the whole result std::nullopt.
SavedLook knownLook() {
    SavedLook look;
    look.colors = {{"Memo1 background", 0}, {"Panel1 background", 14668501}};
    look.nextCaption = utf8ToCp1251("Далее >>");
    look.narrationFont = "Times New Roman";
    look.inventoryButtonShown = true;
    look.foregroundBlank = false;
    return look;
}

// Two single pixels break the white, so the drawing is written as four runs: 401 white, one ff,
// one ff000008, and 119897 white, 120300 pixels in all. The second has its top byte set, to show
// that all 32 bits are kept.
SavedLook withDrawing() {
    SavedLook look = knownLook();
    look.drawing = SavedLook::Drawing::Bitmap;
    look.pixels.assign(SavedLook::kDrawingPixels, 0x00FFFFFF);
    look.pixels[401] = 0x000000FF;
    look.pixels[402] = 0xFF000008;
    return look;
}

TEST(LookFile, IsOneKeyALineInUtf8WithTheDrawingInRuns) {
    EXPECT_EQ(writeLookFile(knownLook()),
              "next=Далее >>\r\n"
              "font=Times New Roman\r\n"
              "inventory button=1\r\n"
              "foreground=shown\r\n"
              "colour Memo1 background=0\r\n"
              "colour Panel1 background=14668501\r\n"
              "drawing=none\r\n");
    const std::string drawn = writeLookFile(withDrawing());
    EXPECT_NE(drawn.find("drawing=bitmap\r\npixels=401*ffffff 1*ff 1*ff000008 119897*ffffff\r\n"),
              std::string::npos)
        << drawn;
}

TEST(LookFile, ReadsBackWhatItWrote) {
    for (const SavedLook& look : {SavedLook{}, knownLook(), withDrawing()})
        EXPECT_EQ(readLookFile(writeLookFile(look)), look);
}

TEST(LookFile, PassesOverKeysItDoesNotKnow) {
    // Neither the unknown key nor the line without "=" stops the reading: the last line still
    // counts, though it ends in LF alone.
    const auto read = readLookFile("shade=dark\r\nno equals sign\r\ninventory button=1\n");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->inventoryButtonShown);
    EXPECT_EQ(read->colors.size(), 0u);
}

class DamagedLook : public ::testing::TestWithParam<const char*> {};

// A value of a known key that does not read, or a drawing that is not a
// whole bitmap: the file is no look at all.
TEST_P(DamagedLook, ReadsAsNone) {
    EXPECT_EQ(readLookFile(GetParam()), std::nullopt);
}

// A drawing needs exactly 120300 pixels: the cases give one too few, one too many, a run of no
// pixels before a full count, a colour of nine hex digits, which does not fit 32 bits, and a run
// without its "*". 4294967296 is 2^32, one more than a 32-bit colour can be.
INSTANTIATE_TEST_SUITE_P(Files, DamagedLook,
                         ::testing::Values("inventory button=yes\r\n", "foreground=half\r\n",
                                           "colour Memo1 text=red\r\n",
                                           "colour Memo1 text=4294967296\r\n",
                                           "drawing=bitmap\r\npixels=120299*ffffff\r\n",
                                           "drawing=bitmap\r\npixels=120300*ffffff 1*0\r\n",
                                           "drawing=bitmap\r\npixels=0*ffffff 120300*ffffff\r\n",
                                           "drawing=bitmap\r\npixels=120300*fffffffff\r\n",
                                           "drawing=bitmap\r\npixels=120300ffffff\r\n",
                                           "drawing=picture\r\n"));

}  // namespace
}  // namespace vkr
