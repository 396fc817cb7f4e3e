/*
 * Holds the two tables of screen tests and screens, and judges a picture against them. A wait
 * hands its accepted picture to noteAcceptedPicture, which keeps the file, turns the test function
 * into its table name and collects the other tests that hold. What the screen in question is
 * listed with is excused; the rest fails the running test. The label set by AwaitedScreen narrows
 * that judgement to one screen while its scope lasts.
 */
#include "support/ScreenTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/ClosingSceneShots.h"
#include "support/ShotPixels.h"

// The names are the keys by which screenKinds refers to these tests. They are compared as plain
// strings, so a name changed here must change there too, or its screens no longer excuse the test.
// The order here is also the order in which tests are reported.
const std::vector<ScreenTest>& screenTests() {
    static const std::vector<ScreenTest> tests = {
        {"showsStudioLogo", showsStudioLogo},
        {"showsIntroTitle", showsIntroTitle},
        {"showsMenuTitle", showsMenuTitle},
        {"showsNameEntry", showsNameEntry},
        {"showsMainMenu", showsMainMenu},
        {"showsOptionsItems", showsOptionsItems},
        {"showsOptions", showsOptions},
        {"showsGraphics", showsGraphics},
        {"showsAdvanced", showsAdvanced},
        {"showsSound", showsSound},
        {"showsHelp", showsHelp},
        {"showsControls", showsControls},
        {"showsKeyboard", showsKeyboard},
        {"showsKeyMapping", showsKeyMapping},
        {"showsFlags", showsFlags},
        {"showsHallOfFame", showsHallOfFame},
        {"showsHallOfFameOptions", showsHallOfFameOptions},
        {"showsUploadPage", showsUploadPage},
        {"showsCareerHub", showsCareerHub},
        {"showsMedalsOverview", showsMedalsOverview},
        {"showsMedalsPage", showsMedalsPage},
        {"showsStatistics", showsStatistics},
        {"showsUnlockables", showsUnlockables},
        {"showsCustomization", showsCustomization},
        {"showsExhaustHues", showsExhaustHues},
        {"showsFlyMission", showsFlyMission},
        {"showsNetGameSettings", showsNetGameSettings},
        {"showsSoloGame", showsSoloGame},
        {"showsSavedGameOffered", showsSavedGameOffered},
        {"showsGalaxy", showsGalaxy},
        {"showsFirstPointer", showsFirstPointer},
        {"showsStoryScene", showsStoryScene},
        {"showsDevice", showsDevice},
        {"showsFanAtWork", showsFanAtWork},
        {"showsFinale", showsFinale},
        {"showsRematch", showsRematch},
        {"showsSpeedTestExplosion", showsSpeedTestExplosion},
        {"showsRouteMap", showsRouteMap},
        {"showsCaveArrival", showsCaveArrival},
        {"showsMissionOverview", showsMissionOverview},
        {"showsOverviewFooter", showsOverviewFooter},
        {"showsHud", showsHud},
        {"showsGame", showsGame},
        {"showsGameTitle", showsGameTitle},
        {"showsChapterBanner", showsChapterBanner},
        {"showsWaveTitle", showsWaveTitle},
        {"showsGameOver", showsGameOver},
        {"showsWaveFlying", showsWaveFlying},
        {"showsCaveFirstTrigger", showsCaveFirstTrigger},
        {"showsPausePanel", showsPausePanel},
        {"showsEditorLevel", showsEditorLevel},
    };
    return tests;
}

// A list must hold every test that passes on the screen, the broad ones included, since whatever
// is left out gets reported. With an empty list a screen excuses nothing, and it is considered
// only when awaited by its label. The order decides which screen wins a tie.
const std::vector<ScreenKind>& screenKinds() {
    static const std::vector<ScreenKind> kinds = {
        {"studio-logo", {"showsStudioLogo"}},
        {"intro-title", {"showsIntroTitle"}},
        // Its title logo still a dim brown: no screen's yet.
        {"intro-title-fading-in", {}},
        {"name-entry", {"showsMenuTitle", "showsNameEntry"}},
        {"speed-test-burst", {"showsSpeedTestExplosion"}},
        {"main-menu", {"showsMenuTitle", "showsMainMenu"}},
        {"options", {"showsOptionsItems", "showsOptions"}},
        {"options-german", {"showsOptionsItems"}},
        {"graphics", {"showsGraphics"}},
        {"advanced-options", {"showsAdvanced"}},
        {"sound", {"showsSound"}},
        {"help", {"showsHelp"}},
        {"controls", {"showsControls"}},
        {"keyboard", {"showsKeyboard"}},
        {"key-mapping", {"showsKeyMapping"}},
        {"flags", {"showsFlags"}},
        {"hall-of-fame", {"showsHallOfFame"}},
        {"hall-of-fame-options", {"showsHallOfFameOptions"}},
        {"upload-page", {"showsUploadPage"}},
        {"career-hub", {"showsCareerHub"}},
        {"medals-overview", {"showsMedalsOverview"}},
        {"medals-page", {"showsMedalsPage"}},
        {"statistics", {"showsStatistics"}},
        {"unlockables", {"showsUnlockables"}},
        {"customization", {"showsCustomization"}},
        {"exhaust-hues", {"showsCustomization", "showsExhaustHues"}},
        {"fly-mission", {"showsFlyMission"}},
        {"net-game-settings", {"showsNetGameSettings"}},
        {"solo-game", {"showsSoloGame"}},
        {"solo-game-saved", {"showsSoloGame", "showsSavedGameOffered"}},
        {"story-galaxy", {"showsGalaxy", "showsStoryScene"}},
        {"story-galaxy-zoom", {"showsGalaxy", "showsFirstPointer", "showsStoryScene"}},
        {"story-dinner", {"showsStoryScene"}},
        // The dinner's first seconds, the sun coming in from the right
        // before the subtitle: told by the log alone.
        {"story-dinner-sunrise", {}},
        // The rings that close a story's last scene.
        {"ring-transition", {}},
        {"story-battleship", {"showsStoryScene"}},
        {"story-feathers", {"showsStoryScene"}},
        {"story-charge", {"showsStoryScene"}},
        {"story-device", {"showsStoryScene", "showsDevice"}},
        {"story-fan-at-work", {"showsStoryScene", "showsFanAtWork"}},
        {"story-finale", {"showsStoryScene", "showsFinale"}},
        {"story-rematch", {"showsStoryScene", "showsRematch"}},
        {"story-route-map", {"showsStoryScene", "showsRouteMap"}},
        {"story-cave-arrival", {"showsStoryScene", "showsCaveArrival"}},
        {"mission-overview", {"showsMissionOverview", "showsOverviewFooter"}},
        {"chapter-banner", {"showsHud", "showsGame", "showsGameTitle", "showsChapterBanner"}},
        {"wave-title", {"showsHud", "showsGame", "showsGameTitle", "showsWaveTitle"}},
        {"wave", {"showsHud", "showsGame", "showsWaveFlying"}},
        {"cave", {"showsHud", "showsGame"}},
        // The ship's last explosion over the first wave, its orange smoke
        // over the chicks at the top (no sun, no title logo).
        {"explosion-smoke", {"showsHud", "showsGame"}},
        // "Game Over!" over the first waves' chicks, white birds just above
        // it where a chapter's small line would be.
        {"game-over", {"showsHud", "showsGame", "showsGameTitle", "showsGameOver", "showsWaveFlying"}},
        {"cave-first-trigger", {"showsHud", "showsGame", "showsCaveFirstTrigger"}},
        {"pause-panel", {"showsHud", "showsGame", "showsPausePanel"}},
        {"pause-panel-over-cave", {"showsHud", "showsGame", "showsPausePanel", "showsCaveFirstTrigger"}},
        {"editor-level", {"showsEditorLevel"}},
        {"black", {}},
    };
    return kinds;
}

// Compares function addresses, so a lambda or a wrapper around a listed test counts as not in the
// table.
std::string screenTestName(ScreenTestFunction test) {
    for (const ScreenTest& known : screenTests())
        if (known.holds == test) return known.name;
    return "";
}

// Gathers the other tests that hold, then subtracts each candidate screen's list and keeps the
// shortest remainder. Say showsMenuTitle was accepted and showsNameEntry and showsSound hold too:
// "name-entry" leaves showsSound, "main-menu" leaves both, so showsSound alone is returned.
std::vector<std::string> otherScreensHolding(const EndToEnd::Picture& picture, const std::string& accepted,
                                             const std::string& screen) {
    std::vector<std::string> holding;
    for (const ScreenTest& test : screenTests())
        if (test.name != accepted && test.holds(picture)) holding.push_back(test.name);
    // Those of them that one screen does not have.
    auto beyond = [&](const std::vector<std::string>& expected) {
        // Works one way only: a test the screen lists but which did not hold is not reported.
        std::vector<std::string> others;
        for (const std::string& name : holding)
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
        return others;
    };
    // Starting from the full list means that a label or a test name found in no screen excuses
    // nothing.
    std::vector<std::string> fewest = holding;
    for (const ScreenKind& kind : screenKinds()) {
        // Without a label, any screen that lists the accepted test may explain the picture. With
        // one, only the label counts: awaiting "main-menu", a showsNameEntry that holds beside
        // showsMenuTitle is reported, though "name-entry" would have excused it.
        const bool bCandidate = screen.empty() ? std::find(kind.holding.begin(), kind.holding.end(), accepted) !=
                                                     kind.holding.end()
                                               : kind.label == screen;
        if (!bCandidate) continue;
        std::vector<std::string> others = beyond(kind.holding);
        // Strictly fewer, so the earlier screen stays on a tie.
        if (others.size() < fewest.size()) fewest = std::move(others);
    }
    return fewest;
}

namespace {
// One label for the whole process, shared by all scopes. It lives inside a function so that it is
// built on first use, whichever source file asks first.
std::string& awaitedScreenLabel() {
    static std::string label;
    return label;
}
}  // namespace

// The outer label is copied in the initializer, before the body overwrites it.
AwaitedScreen::AwaitedScreen(const char* label) : before(awaitedScreenLabel()) { awaitedScreenLabel() = label; }

// Scopes must end in the reverse order of their making, as local variables do; otherwise an outer
// label would be put back over the wrong one.
AwaitedScreen::~AwaitedScreen() { awaitedScreenLabel() = before; }

std::string AwaitedScreen::current() { return awaitedScreenLabel(); }

// Tries each test that holds as if it had been the accepted one, and is satisfied once a single
// screen covers all the others. showsMenuTitle with showsNameEntry gives an empty list thanks to
// "name-entry"; showsMenuTitle with showsSound share no screen, so both are returned.
std::vector<std::string> screensHoldingApart(const EndToEnd::Picture& picture) {
    std::vector<std::string> holding;
    for (const ScreenTest& test : screenTests())
        if (test.holds(picture)) holding.push_back(test.name);
    // No label is passed, so an awaited screen plays no part here. A test that holds alone has no
    // others and ends the search at once; with no test holding, the empty list is returned below.
    for (const std::string& name : holding)
        if (otherScreensHolding(picture, name).empty()) return {};
    return holding;
}

// The picture is kept before it is judged, whatever the outcome, because the failure text names
// the kept file.
void noteAcceptedPicture(EndToEnd& game, const std::string& path, const EndToEnd::Picture& picture,
                         ScreenTestFunction test) {
    // Both a null test and a function outside the table end up as an empty name, and are treated
    // alike from here on.
    const std::string name = test ? screenTestName(test) : "";
    const std::string kept = game.keepAcceptedPicture(path, name.empty() ? "unnamed" : name);
    const std::string screen = AwaitedScreen::current();
    // Only a named test is judged against the awaited screen; an unnamed one needs just some
    // screen that fits.
    const std::vector<std::string> others =
        name.empty() ? screensHoldingApart(picture) : otherScreensHolding(picture, name, screen);
    if (others.empty()) return;
    std::string list;
    for (const std::string& other : others) list += " " + other;
    // ADD_FAILURE does not return, so the test is marked as failed but goes on. The awaited label
    // is mentioned only when it was used in the judgement.
    ADD_FAILURE() << "Screen table: beside " << (name.empty() ? "an unnamed wait's test" : name)
                  << (screen.empty() || name.empty() ? "" : " (awaiting " + screen + ")") << "," << list
                  << " also held on " << kept << " (" << game.describePicture(path) << ")";
}
