// A window the window manager resizes (it is not resizable) takes its size
// back, larger or smaller, so that the picture fills it again and an F9
// picture is the whole frame.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/EndToEnd.h"
#include "support/EndToEndSteps.h"

namespace {

struct ForcedSize {
    int width;
    int height;
};

void PrintTo(const ForcedSize& size, std::ostream* os) { *os << size.width << " x " << size.height; }

class WindowEndToEnd : public ::testing::TestWithParam<ForcedSize> {};

// Whether the window is back at its own size within the limit.
bool windowBackToItsSize(EndToEnd& game, double seconds, std::string* seen) {
    const auto begin = std::chrono::steady_clock::now();
    for (;;) {
        int w = 0;
        int h = 0;
        if (game.windowSize(&w, &h)) {
            *seen = std::to_string(w) + " x " + std::to_string(h);
            if (w == EndToEnd::WINDOW_WIDTH && h == EndToEnd::WINDOW_HEIGHT) return true;
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() >= seconds) return false;
        // Each look asks the X server: a frame is drawn between two.
        if (!game.waitForFrame()) return false;
    }
}

}  // namespace

TEST_P(WindowEndToEnd, AWindowResizedFromOutsideTakesItsSizeBack) {
    const ForcedSize forced = GetParam();
    EndToEnd game;
    startToFirstMenu(game);
    if (::testing::Test::HasFatalFailure()) return;

    // Resized while the program is held still, so that it cannot take its
    // size back before the new size is read: the resize took effect.
    const pid_t program = game.programProcess();
    ASSERT_EQ(kill(program, SIGSTOP), 0);
    const bool bResized = game.resizeWindow(forced.width, forced.height);
    int resizedWidth = 0;
    int resizedHeight = 0;
    const bool bRead = bResized && game.windowSize(&resizedWidth, &resizedHeight);
    ASSERT_EQ(kill(program, SIGCONT), 0);
    ASSERT_TRUE(bRead) << game.report();
    EXPECT_EQ(resizedWidth, forced.width);
    EXPECT_EQ(resizedHeight, forced.height);

    // Going on, the program takes its size back.
    std::string seen;
    EXPECT_TRUE(windowBackToItsSize(game, 60.0, &seen)) << "the window is " << seen << "\n" << game.report();

    // The next picture is the window's whole frame.
    const std::string shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    const EndToEnd::Picture picture = EndToEnd::readPicture(shot);
    EXPECT_EQ(picture.width, EndToEnd::WINDOW_WIDTH) << game.describePicture(shot);
    EXPECT_EQ(picture.height, EndToEnd::WINDOW_HEIGHT) << game.describePicture(shot);
    EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();
}

INSTANTIATE_TEST_SUITE_P(Window, WindowEndToEnd, ::testing::Values(ForcedSize{1000, 600}, ForcedSize{640, 400}),
                         [](const ::testing::TestParamInfo<ForcedSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
