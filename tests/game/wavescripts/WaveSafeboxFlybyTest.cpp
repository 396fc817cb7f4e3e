// The satellite fly-by wave at its eight campaign slots: a swaying 13 x 3
// formation fills from beyond the edges, barriers in every fourth column and
// the variant's birds elsewhere, while a safe crosses the top of the field
// in 20 s; the first time two tips tell about satellites.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "fx/TextLabel.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5B1.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/Safebox.h"
#include "game/program/GameGlobal.h"
#include "game/hud/ContextHud.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/Navigator.h"
#include "game/session/MyRootObject.h"
#include "game/hud/TextDisplay.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"
#include "platform/WideText.h"
#include "support/RolePair.h"
#include "support/WaveHarness.h"
#include "support/WaveTree.h"

namespace {

// Three tests look at one wave class from different sides: the layout of each variant, the tips
// around it, and the build driven by hand-sent calls. findFlyby serves them all by turning one
// peer's enemy layer into a map from knot to enemy. The birds and barriers sit inside groups, one
// per knot, while the formation and the safe are direct children of the layer. Groups without an
// enemy end once frames run, so the number of groups found depends on when the tree is read.
struct FlybyBuilt {
    HelperGrid* formation = nullptr;
    std::vector<GroupFirstN*> groups;
    // Per knot (column, row): its enemy, NULL where the knot is empty.
    std::map<std::pair<int32_t, int32_t>, Enemy*> knots;
    Safebox* safe = nullptr;
    // Enemies by registered class name.
    std::map<std::string, int> kinds;
};

// Groups are opened together with their reserve, so an enemy is found whether or not it has been
// released. A group with no glued enemy is counted in groups but adds no entry to knots, so a
// lookup should use find and treat a missing key as an empty knot.
FlybyBuilt findFlyby(GameController* gc) {
    FlybyBuilt b;
    for (OqaBase* child : WaveTree::children(gc->getLayer(LAYER_ENEMIES))) {
        if (auto* g = dynamic_cast<HelperGrid*>(child)) b.formation = g;
        if (auto* s = dynamic_cast<Safebox*>(child)) b.safe = s;
        auto* group = dynamic_cast<GroupFirstN*>(child);
        if (!group) continue;
        b.groups.push_back(group);
        for (OqaBase* m : WaveTree::members(group, group->pReserve.get())) {
            auto* e = dynamic_cast<Enemy*>(m);
            const auto* glue = e ? WaveTree::command<NavGlueToGrid>(e->navigator.get()) : nullptr;
            if (!glue) continue;
            b.knots[{glue->knotX, glue->knotY}] = e;
            // Counted by the registered class name, which is what the expected tables use as their
            // key.
            ++b.kinds[wideToUtf8(e->getRuntimeClass()->name)];
        }
    }
    return b;
}

// The words the client's tip line shows.
std::wstring flybyTipLine(GameController* gc) {
    // Without a HUD or without the line the result is an empty string. Each label adds its text
    // and a space, so callers search for a phrase and do not compare the whole line.
    TextDisplay* line = gc->getHud() ? gc->getHud()->getMessageLine(9) : nullptr;
    std::wstring text;
    for (BasicLink* l = line ? line->firstChild : nullptr; l; l = l->next)
        if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(l))) text += label->text + L" ";
    return text;
}

}  // namespace

TEST(WaveSafeboxFlyby, EachSlotBuildsItsVariantsRowAroundTheSameFormationAndSafe) {
    // Columns 0, 4, 8 and 12 give 4 x 3 = 12 barriers and leave 27 knots. Of these, 15 have an odd
    // column plus row (6 + 3 + 6 over the three rows) and 12 an even one. One sample of each in
    // row 0 shows which kind took which set.
    struct Case {
        int32_t index, variant;
        // The enemies on the knots by class.
        std::map<std::string, int> kinds;
        // The kinds at knot (1, 0) (c + r odd) and (2, 0) (even); "" for none.
        std::string odd, even;
    };
    // Barrier5B1 _a6f0d84f, Barrier5B2 _a6f0d850, Chick _04f73d02,
    // Razizor _1fba92f5, RazizorPilot _d688ca5d, RazizorMetal _d6506f88.
    const Case cases[] = {
        {4, 0, {{"_a6f0d84f", 12}}, "", ""},
        {14, 1, {{"_a6f0d84f", 12}, {"_04f73d02", 15}}, "_04f73d02", ""},
        {24, 2, {{"_a6f0d84f", 12}, {"_04f73d02", 27}}, "_04f73d02", "_04f73d02"},
        {44, 3, {{"_a6f0d84f", 12}, {"_1fba92f5", 15}, {"_04f73d02", 12}}, "_1fba92f5", "_04f73d02"},
        {64, 4, {{"_a6f0d850", 12}, {"_1fba92f5", 27}}, "_1fba92f5", "_1fba92f5"},
        {84, 5, {{"_a6f0d850", 12}, {"_d688ca5d", 15}, {"_1fba92f5", 12}}, "_d688ca5d", "_1fba92f5"},
        {94, 6, {{"_a6f0d850", 12}, {"_d688ca5d", 27}}, "_d688ca5d", "_d688ca5d"},
        {114, 7, {{"_a6f0d850", 12}, {"_d6506f88", 15}, {"_d688ca5d", 12}}, "_d6506f88", "_d688ca5d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each slot gets a new harness, so nothing carries over from the wave before.
        WaveHarness wave(c.index);
        ASSERT_TRUE(wave.build());
        for (Wave* w : {wave.serverWave(), wave.clientWave()}) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->getRuntimeClass()->classID, 0x8b5effa1u);
            EXPECT_EQ(w->variant, c.variant);
            EXPECT_EQ(w->introLine2, 1499);
            EXPECT_FALSE(w->bCleanSweep);
        }
        for (GameController* gc : {wave.serverController(), wave.clientController()}) {
            const FlybyBuilt b = findFlyby(gc);
            ASSERT_NE(b.formation, nullptr);
            EXPECT_EQ(b.formation->knotsX, 13);
            EXPECT_EQ(b.formation->knotsY, 3);
            EXPECT_EQ(b.formation->gridWidth, 600.0f);
            EXPECT_EQ(b.formation->gridHeight, 200.0f);
            EXPECT_TRUE(b.formation->bColumnMajorHeadings);
            // The empty groups have ended.
            EXPECT_EQ(b.groups.size(), b.knots.size());
            // One enemy at a time per group; as the groups match the knots in number, each knot is
            // supplied by a group of its own.
            for (GroupFirstN* g : b.groups) EXPECT_EQ(g->numberN, 1);
            EXPECT_EQ(b.kinds, c.kinds);
            for (const auto& [knot, e] : b.knots) {
                SCOPED_TRACE(testing::Message() << "knot " << knot.first << ", " << knot.second);
                EXPECT_EQ(e->navigator->orientation, 1);
                const auto* glue = WaveTree::command<NavGlueToGrid>(e->navigator.get());
                EXPECT_EQ(glue->pGrid.get(), b.formation);
                EXPECT_FALSE(glue->bUseLocalCoordinates);
                EXPECT_EQ(glue->influenceInterpolation, 6);
                EXPECT_EQ(glue->influenceRate, 0.5f);
                // Barriers need not be shot: they leave by themselves at the wave's end. The birds
                // do not, so they have to be destroyed.
                const bool bBarrier = knot.first % 4 == 0;
                EXPECT_EQ(e->bLeavesAtWaveEnd, bBarrier);
                if (const auto* r = dynamic_cast<const Razizor*>(e)) {
                    // Rows 0, 1 and 2 give frames 40, 42 and 44. Pilots and armoured chickens
                    // derive from Razizor, so they are checked here too, while chicks are not.
                    EXPECT_EQ(r->bodyFrame, 40 + 2 * knot.second);
                    EXPECT_EQ(r->lookMode, 2);
                }
            }
            // Gives an empty string for a knot without an enemy, which matches the "" in the table
            // for variants 0 and 1.
            const auto kindAt = [&](int32_t column) {
                const auto it = b.knots.find({column, 0});
                return it == b.knots.end() ? std::string() : wideToUtf8(it->second->getRuntimeClass()->name);
            };
            EXPECT_EQ(kindAt(1), c.odd);
            EXPECT_EQ(kindAt(2), c.even);
            // The safe's 20 s flight over three knots, then its removal.
            ASSERT_NE(b.safe, nullptr);
            const auto* flight = WaveTree::command<NavGotoBezier>(b.safe->navigator.get());
            ASSERT_NE(flight, nullptr);
            EXPECT_TRUE(flight->bTimeBased);
            // A twentieth of the path per second makes the 20 s flight.
            EXPECT_EQ(flight->speed, 0.05f);
            EXPECT_EQ(flight->curveEasing, 12);
            ASSERT_EQ(flight->path.getSegmentCount(), 2);
            // Each row is the knot's x and y, then its control's x and y. The middle knot is the
            // lowest point of the flight, which the tips test measures as it is flown.
            const float expected[3][4] = {{-400, 312, 100, -25}, {0, 144, 100, 0}, {400, 312, 100, 25}};
            for (int32_t k = 0; k < 3; ++k) {
                Vector at, control;
                flight->path.getKnot(k, &at, &control);
                EXPECT_EQ(at.x, expected[k][0]);
                EXPECT_EQ(at.y, expected[k][1]);
                EXPECT_EQ(control.x, expected[k][2]);
                EXPECT_EQ(control.y, expected[k][3]);
            }
            EXPECT_NE(WaveTree::command<NavKill>(b.safe->navigator.get()), nullptr);
        }
        // Rows at 150 s, 50 s and -50 s with s = 1 - 0.5 sin(pi c / 12),
        // swayed 15, 0 and -15 sideways at the start (the entries are read then).
        const FlybyBuilt b = findFlyby(wave.serverController());
        // For knot (6, 0) the sine is 1, so s = 0.5 and y = 150 x 0.5 = 75, with x = 0 + 15. For
        // (0, 0) the sine is 0, so y stays 150 and x = -300 + 15 = -285.
        struct Knot {
            int32_t column, row;
            float x, y;
            // The entry: where the line from (0, -60) through the knot
            // leaves the field widened by 50.
            float entryX, entryY;
        };
        const Knot knots[] = {
            {6, 0, 15, 75, 38.889f, 290},
            {0, 0, -285, 150, -450, 271.579f},
            {0, 2, -315, -50, -450, -45.714f},
            {12, 1, 300, 50, 450, 105},
        };
        for (const Knot& k : knots) {
            SCOPED_TRACE(testing::Message() << "knot " << k.column << ", " << k.row);
            const Vector at = b.formation->getKnotPosition(k.column, k.row, nullptr, true);
            // One frame of sway since the build.
            EXPECT_NEAR(at.x, k.x, 0.5f);
            // The sway is sideways only, so y is held to a far tighter tolerance than x.
            EXPECT_NEAR(at.y, k.y, 1e-3f);
            const auto it = b.knots.find({k.column, k.row});
            // Variants 0 and 1 leave knot (6, 0) empty. Its position is still checked, but there
            // is no enemy whose entry could be read.
            if (it == b.knots.end()) continue;
            // For knot (6, 0) the line from (0, -60) has the direction (15, 135). It meets y = 290
            // after 350 / 135 = 2.593 times that, at x = 38.889. Knot (0, 0) reaches the side
            // first: x = -450 at y = 271.579.
            const auto* jump = WaveTree::command<NavStatic>(it->second->navigator.get());
            ASSERT_NE(jump, nullptr);
            EXPECT_NEAR(jump->targetPosition.x, k.entryX, 2e-3f);
            EXPECT_NEAR(jump->targetPosition.y, k.entryY, 2e-3f);
            // The expected angle is half of pi.
            EXPECT_FLOAT_EQ(jump->targetAngle, 1.5707964f);
        }
        ASSERT_TRUE(wave.killUntilEnd());
        EXPECT_FALSE(wave.bCleanSweepPaid);
        EXPECT_TRUE(WaveHarness::countLayers(*wave.server).empty());
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveSafeboxFlyby, TipsShowTheFirstTimeInALocalGameWithTipsOnTheEndOneForAMousePlayer) {
    // Each case changes one condition for the tips: the input mode, the tips setting, the game
    // type or the variant. inputMode is 1 for the mouse and 2 for touch. The two flags at the end
    // are the tips expected after the build and after the wave.
    struct Case {
        const char* what;
        int32_t gameType;
        bool bTips;
        int32_t index;
        int inputMode;
        // Shot down, or left to fly its 20 s and be removed.
        bool bShootSafe;
        bool bBuildTip, bEndTip;
    };
    const Case cases[] = {
        {"mouse, the safe flies by", 0, true, 4, 1, false, true, true},
        {"touch, the safe shot", 0, true, 4, 2, true, true, false},
        {"tips off", 0, false, 4, 1, true, false, false},
        {"a LAN game", 2, true, 4, 1, true, false, false},
        {"variant 1", 0, true, 14, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveHarness wave(c.index);
        // Game type, tips setting and input mode are set before build(), because the first tip is
        // read right after it.
        wave.server->gameType = c.gameType;
        wave.client->gameType = c.gameType;
        wave.global->config.bTutorialHints = c.bTips;
        wave.screen.input->inputMode = c.inputMode;
        ASSERT_TRUE(wave.build());
        GameController* seen = wave.clientController();
        // Kept as a copy, since the line is read again at the end of the wave for the other tip.
        const std::wstring atBuild = flybyTipLine(seen);
        EXPECT_EQ(atBuild.find(L"Destroy containers to release satellite weapons.") != std::wstring::npos, c.bBuildTip)
            << wideToUtf8(atBuild);
        // Where no tip is due the line must be entirely empty, not merely lack this phrase.
        if (!c.bBuildTip) {
            EXPECT_EQ(atBuild, L"");
        }
        Safebox* safe = findFlyby(wave.serverController()).safe;
        ASSERT_NE(safe, nullptr);
        if (c.bShootSafe) {
            // The damage is dealt on the server; the step after it lets the client show the
            // satellite too.
            wave.onServer([&] { safe->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector()); });
            wave.step();
            // One satellite for every player, on every peer.
            for (GameController* gc : {wave.serverController(), seen}) {
                const size_t satellites = WaveTree::children(gc->getLayer(LAYER_SATELLITES)).size();
                EXPECT_EQ(satellites, static_cast<size_t>(GameRig::rootOf(wave.server)->countPlayers()));
                EXPECT_EQ(satellites, 1u);
            }
            ASSERT_TRUE(wave.killUntilEnd());
        } else {
            // Unshot, the safe dips to (0, 144) half way, is removed after
            // its 20 s, and the barriers leave 2 s later.
            Vector lowest(0.0f, 1e9f, 0.0f);
            // 600 frames are 12 s, past the low point at 10 s but well before the removal at 20 s,
            // so the safe may be read in every pass.
            for (int i = 0; i < 600; ++i) {
                WaveHarness::shelterShips(wave.serverController());
                wave.step();
                // The starting height of 1e9 makes the first frame replace it. The whole position
                // is kept, so x can be checked at the lowest point as well.
                if (safe->position.y < lowest.y) lowest = safe->position;
            }
            EXPECT_NEAR(lowest.y, 144.0f, 0.5f);
            EXPECT_NEAR(lowest.x, 0.0f, 8.0f);
            // Its frame counts start after the 600 already played. The safe should thus go near
            // frame 400, 1000 in all or 20 s, and the wave end some 100 frames later.
            const WaveHarness::Departure d = wave.watchDeparture("_ded4ece8", 800);
            ASSERT_GE(d.gone, 0);
            ASSERT_GE(d.ended, 0);
            EXPECT_NEAR((600 + d.gone) * GameRig::FRAME, 20.0, 0.1);
            EXPECT_NEAR((d.ended - d.gone) * GameRig::FRAME, 2.0, 0.1);
            // A safe that was not shot leaves no satellite behind.
            EXPECT_TRUE(WaveTree::children(wave.serverController()->getLayer(LAYER_SATELLITES)).empty());
            wave.step(2);
        }
        // Compared with >= because the controller may already be in a later state than the wave's
        // end.
        EXPECT_GE(wave.serverController()->state, GC_WAVEEND);
        const std::wstring atEnd = flybyTipLine(seen);
        // The closing tip depends on the mouse, not on the safe: it is expected in the case where
        // the safe flew by unharmed and not in the touch case where it was shot.
        EXPECT_EQ(atEnd.find(L"automatically fire") != std::wstring::npos, c.bEndTip) << wideToUtf8(atEnd);
        EXPECT_TRUE(wave.bTreesAgreed) << wave.firstDisagreement;
    }
}

TEST(WaveSafeboxFlybyFromAHost, EveryKnotGetsAGroupAndAVariantAboveSevenBuildsTheToughestRow) {
    struct Case {
        int32_t variant;
        // Knots left empty, and the enemies on the others by class.
        int empty;
        std::map<std::string, int> kinds;
    };
    // Variant 0 fills just the 12 barrier knots. Variant 12 goes beyond the slots' highest, 7:
    // where 7 still mixes 15 armoured chickens with 12 pilots, all 27 are armoured here.
    const Case cases[] = {
        {0, 27, {{"_a6f0d84f", 12}}},
        {12, 0, {{"_a6f0d850", 12}, {"_d6506f88", 27}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // Works without the wave harness, so the wave can exist on the server before the client
        // joins, and the test itself decides which calls are sent.
        GameRig rig(GameRig::joinByHand());
        rig.addDataSetStubs();
        GameController* gc = rig.serverController();
        Wave* wave = nullptr;
        RolePair::as(rig.server, [&] {
            // Slot 4 serves to get a wave of this class; the variant it brings is replaced by the
            // call queued below.
            gc->setWaveIndex(4);
            wave = gc->createWaveObject(nullptr);
        });
        ASSERT_EQ(wave->getRuntimeClass()->classID, 0x8b5effa1u);
        ASSERT_TRUE(rig.join());
        RolePair::as(rig.server, [&] {
            // The variant must be queued ahead of the build, which reads it to choose the enemies.
            WaveSetVariantRPC(wave, c.variant).queue();
            WaveCreateWaveRPC(wave).queue();
        });
        EXPECT_TRUE(rig.deliverToClient());
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
        // Read before the client's first frame, while the empty groups stand.
        const FlybyBuilt b = findFlyby(rig.clientController());
        // One group for each of the 13 x 3 knots, whether or not it holds an enemy.
        EXPECT_EQ(b.groups.size(), 39u);
        int empty = 0;
        // A group counts as empty when it has neither a released member nor one in reserve: 39 -
        // 12 = 27 for variant 0, none for variant 12.
        for (GroupFirstN* g : b.groups) empty += WaveTree::members(g, g->pReserve.get()).empty() ? 1 : 0;
        EXPECT_EQ(empty, c.empty);
        EXPECT_EQ(b.kinds, c.kinds);
        EXPECT_NE(b.safe, nullptr);
        // The server runs on for five frames to show that it also stays in the game after the
        // calls it sent.
        for (int i = 0; i < 5; ++i) rig.tickServerRoot();
        EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
    }
}
