// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "interpreter/window_modes.h"

namespace vkr {
namespace {

struct FirstZoomCase {
    int screenHeight;
    double zoom;
};

class FirstZoom : public testing::TestWithParam<FirstZoomCase> {};

// The game window, 424 pixels high with its frame, takes at most half the screen.
TEST_P(FirstZoom, IsTheLargestStepAtWhichTheGameWindowTakesHalfTheScreen) {
    EXPECT_EQ(firstZoom(424, GetParam().screenHeight), GetParam().zoom);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstZoom,
                         testing::Values(FirstZoomCase{600, 1}, FirstZoomCase{1080, 1},
                                         FirstZoomCase{1272, 1.5}, FirstZoomCase{1440, 1.5},
                                         FirstZoomCase{1696, 2}, FirstZoomCase{2160, 2},
                                         FirstZoomCase{2544, 3}, FirstZoomCase{4320, 3}));

TEST(Zoom, TheFittingFactorIsTheFramedGameWindowsFitAndNeverBelowOne) {
    EXPECT_EQ(fittingZoom(1224, 2000), 3);    // the width decides
    EXPECT_EQ(fittingZoom(4000, 1060), 2.5);  // the height decides
    EXPECT_EQ(fittingZoom(300, 300), 1);
}

// On a screen where every step fits (a fitting factor of 5).
TEST(Zoom, StepsInAndOutStopAtTheEnds) {
    EXPECT_EQ(zoomIn(1, 5), 1.5);
    EXPECT_EQ(zoomIn(2, 5), 3);
    EXPECT_EQ(zoomIn(3, 5), 3);
    EXPECT_EQ(zoomOut(1.5, 5), 1);
    EXPECT_EQ(zoomOut(1, 5), 1);
}

// From the zoom that fits the screen, to the step next to its factor.
TEST(Zoom, FromTheFittingZoomGoesToTheNeighbouringStep) {
    EXPECT_EQ(zoomIn(kFitZoom, 3.4), kFitZoom);  // no larger step fits
    EXPECT_EQ(zoomOut(kFitZoom, 2.4), 2);
    EXPECT_EQ(zoomOut(kFitZoom, 2), 1.5);
}

struct FitCase {
    double fitting;     // 2.47: 1920 x 1050 free; 1.81: 1366 x 768; 5.09: 3840 x 2160
    double inFromOne;   // zoomIn from 1.5
    double inFromTwo;   // zoomIn from 2
    double savedThree;  // the factor that a setting of 3 gives
};

class ZoomOnAScreen : public testing::TestWithParam<FitCase> {};

// A step at which the windows would not fit the screen is never gone to,
// and a setting made on a larger screen takes the largest step that fits.
TEST_P(ZoomOnAScreen, GoesOnlyToStepsThatFit) {
    const FitCase& c = GetParam();
    EXPECT_EQ(zoomIn(1.5, c.fitting), c.inFromOne);
    EXPECT_EQ(zoomIn(2, c.fitting), c.inFromTwo);
    EXPECT_EQ(zoomFactor(3, c.fitting), c.savedThree);
    EXPECT_EQ(zoomFactor(kFitZoom, c.fitting), c.fitting);
    EXPECT_TRUE(zoomFits(1, c.fitting));
    EXPECT_EQ(zoomFits(3, c.fitting), c.savedThree == 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoomOnAScreen,
                         testing::Values(FitCase{2.47, 2, 2, 2}, FitCase{1.81, 1.5, 2, 1.5},
                                         FitCase{5.09, 2, 3, 3}, FitCase{1, 1.5, 2, 1}));

}  // namespace
}  // namespace vkr
