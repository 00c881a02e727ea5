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

TEST(Zoom, StepsInAndOutStopAtTheEnds) {
    EXPECT_EQ(zoomIn(1, 1), 1.5);
    EXPECT_EQ(zoomIn(2, 1), 3);
    EXPECT_EQ(zoomIn(3, 1), 3);
    EXPECT_EQ(zoomOut(1.5, 1), 1);
    EXPECT_EQ(zoomOut(1, 1), 1);
}

// From the zoom that fits the screen, to the step next to its factor.
TEST(Zoom, FromTheFittingZoomGoesToTheNeighbouringStep) {
    EXPECT_EQ(zoomIn(kFitZoom, 2.4), 3);
    EXPECT_EQ(zoomOut(kFitZoom, 2.4), 2);
    EXPECT_EQ(zoomOut(kFitZoom, 2), 1.5);
}

}  // namespace
}  // namespace vkr
