#pragma once
// The table of screen tests: every screen test of the end-to-end suites by
// name, and every screen the program shows with the tests that hold on it
// (any other one must not). The unit suite ShotPixels holds the table to
// the program's own F9 pictures in tests/data/shots/, each file named after
// its screen: <screen>.jpg or <screen>.<anything>.jpg.
//
// A wait of the end-to-end suites that accepts a picture keeps the
// program's JPEG of it as accepted-<n>-<screen test>.jpg in the test's
// output folder, and fails the test when another screen's test holds on it
// too; such a file is copied into tests/data/shots/ under its screen's name
// as it is, once the test that held on it is mended.
#include <string>
#include <type_traits>
#include <vector>

#include "support/EndToEnd.h"

using ScreenTestFunction = bool (*)(const EndToEnd::Picture&);

struct ScreenTest {
    const char* name;
    ScreenTestFunction holds;
};

struct ScreenKind {
    // The file name of its pictures up to the first dot.
    const char* label;
    // The tests that hold on it; every other one does not.
    std::vector<std::string> holding;
};

const std::vector<ScreenTest>& screenTests();
const std::vector<ScreenKind>& screenKinds();

// The table's name of a screen test; "" for one that is not in it.
std::string screenTestName(ScreenTestFunction test);
// The tests of the table that hold on a picture which `accepted` held on,
// though no one screen has them all together with it: those beyond the
// nearest screen `accepted` holds on (the first of the table on a tie). With `screen` (a screen's label)
// only that screen is taken: a broad test (a story scene's, the HUD's)
// awaited for one screen must not pass another's picture.
std::vector<std::string> otherScreensHolding(const EndToEnd::Picture& picture, const std::string& accepted,
                                             const std::string& screen = "");

// The screen the waits in its scope await, by its label: their accepted
// pictures are judged against that screen alone. Scopes nest.
class AwaitedScreen {
public:
    explicit AwaitedScreen(const char* label);
    ~AwaitedScreen();
    AwaitedScreen(const AwaitedScreen&) = delete;
    AwaitedScreen& operator=(const AwaitedScreen&) = delete;
    // The innermost scope's label; "" outside every scope.
    static std::string current();

private:
    std::string before;
};

// The tests of the table that hold on a picture accepted by a wait whose
// test is not in the table, when no screen has them all together with one
// of them: what such a picture shows must still be one screen.
std::vector<std::string> screensHoldingApart(const EndToEnd::Picture& picture);

// A picture a wait accepted: its JPEG kept, named by the test that held
// ("unnamed" for one not in the table), and judged against the whole
// table: when another screen's test holds on it too, the test fails,
// naming them and the kept picture (which tests/data/shots/ takes as it
// is, under its screen's name, once the test that passed it is mended).
void noteAcceptedPicture(EndToEnd& game, const std::string& path, const EndToEnd::Picture& picture,
                         ScreenTestFunction test);
template <class Test>
void noteAcceptedPicture(EndToEnd& game, const std::string& path, const EndToEnd::Picture& picture, const Test& test) {
    if constexpr (std::is_convertible_v<const Test&, ScreenTestFunction>)
        noteAcceptedPicture(game, path, picture, static_cast<ScreenTestFunction>(test));
    else
        noteAcceptedPicture(game, path, picture, ScreenTestFunction{nullptr});
}
