// The game's background: its four records, the foreground overlays per
// scenery kind, and the client-side animation of each kind.
#include "game/scenery/ContextBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/Global.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Quad.h"
#include "game/controller/GameController.h"
#include "game/level/EditorLevel.h"
#include "game/effects/StormForeground.h"
#include "game/effects/StormRain.h"
#include "game/effects/StormSpark.h"
#include "game/effects/WaterCaustics.h"
#include "game/program/GameGlobal.h"
#include "game/paths/BackdropSkin.h"
#include "game/scenery/ContextBackgroundRPCs.h"
#include "menu/Starfield.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

// Looked up anew through the controller at each call. A role that has no controller yet gives
// null, so callers can assert on the result instead of crashing inside the lookup.
ContextBackground* backgroundOf(NetRole* role) {
    GameController* controller = GameRig::controllerOf(role);
    return controller ? controller->getBackground() : nullptr;
}

// A rig whose client joins after the detail setting is chosen, so that the
// client's background is made at that setting.
struct BackgroundRig : GameRig {
    // The base class is built first, which gives global, and the client joins in the last line.
    // Moving the detail setting below the join would make the client's background with the old
    // setting, and tests of the hyperspace starfield would then see the wrong set of objects.
    // EXPECT is used since a googletest ASSERT cannot return from a constructor.
    explicit BackgroundRig(int detail) : GameRig(Setup{0, true, 0}) {
        global->config.detailLevel = detail;
        EXPECT_TRUE(stepUntilJoined(client));
    }
    ContextBackground* serverBackground() { return backgroundOf(server); }
    ContextBackground* clientBackground() { return backgroundOf(client); }
    GameController* clientGame() { return controllerOf(client); }
    // The background's own tick on the client, n frames of dt seconds.
    void tickClient(ContextBackground* bg, int n, double dt) {
        // Drives tickContents directly instead of stepping the rig, so a test decides exactly how
        // much background time passes. The clock is advanced before the call, so the first of n
        // frames sees time + dt and the last time + n * dt.
        onClient([&] {
            for (int i = 0; i < n; i++) {
                bg->time += dt;
                bg->tickContents(bg->time, dt);
            }
        });
    }
    // The same clock handling as tickClient but run as the server, so that the two can be given
    // equal spans and compared.
    void tickServer(ContextBackground* bg, int n, double dt) {
        onServer([&] {
            for (int i = 0; i < n; i++) {
                bg->time += dt;
                bg->tickContents(bg->time, dt);
            }
        });
    }
};

// A scenery level on the client's controller whose camera sits at y.
struct LevelAt {
    // Owns the level for one scope and lends it to the controller's scenery loader. Declare it
    // after the rig, so that it is destroyed while the controller still exists.
    GameController* controller;
    EditorLevel* level = new EditorLevel();
    LevelAt(GameController* c, float y) : controller(c) {
        // Eye and target move together, so the camera is shifted in height and not tilted.
        level->pCamera->eye.y = y;
        level->pCamera->target.y = y;
        controller->getSceneryLoader().setLevel(level);
    }
    ~LevelAt() {
        // The loader lets go of the level before the delete, or it would keep a dangling pointer.
        // If something else has been loaded meanwhile, that one is left in place.
        if (controller->getSceneryLoader().getLevel() == level) controller->getSceneryLoader().setLevel(nullptr);
        delete level;
    }
};

}  // namespace

// Sends the four records from the server and expects the same state on both peers. What is
// compared are the targets (to) of the eased values, since the values themselves need seconds of
// ticking to arrive there.
TEST(ContextBackground, RecordsReachEveryPeer) {
    BackgroundRig rig(1);
    ASSERT_NE(rig.serverBackground(), nullptr);
    ASSERT_NE(rig.clientBackground(), nullptr);
    rig.onServer([&] {
        SetSceneryTypeRPC::send(rig.serverBackground(), 3);
        SetScrollSpeedRPC::send(rig.serverBackground(), 3000.0f, true);
        SetScrollDirectionRPC::send(rig.serverBackground(), 0.3f);
        rig.serverBackground()->setStarfieldStyle(0);
    });
    rig.step(2);
    for (ContextBackground* bg : {rig.serverBackground(), rig.clientBackground()}) {
        EXPECT_EQ(bg->sceneryKind, 3);
        EXPECT_FLOAT_EQ(bg->scrollSpeed, 3000.0f);
        // The direction travels as an exact float.
        EXPECT_EQ(bg->scrollDirection, 0.3f);
        EXPECT_FLOAT_EQ(bg->hyperspaceAmount.to, 1.0f);
        EXPECT_FLOAT_EQ(bg->starfield->speed.to, 3000.0f);
        EXPECT_FLOAT_EQ(bg->starfield->direction.to, 0.3f);
    }
    // This second starfield exists on a client at detail 1, not on the server, so it is checked
    // apart from the loop over both peers. It must get the same speed and direction as the main
    // one.
    ASSERT_NE(rig.clientBackground()->hyperspaceStarfield, nullptr);
    EXPECT_FLOAT_EQ(rig.clientBackground()->hyperspaceStarfield->speed.to, 3000.0f);
    EXPECT_FLOAT_EQ(rig.clientBackground()->hyperspaceStarfield->direction.to, 0.3f);
}

// Runs the same kind changes at both detail settings: kind 2 puts one WaterCaustics into the
// foreground, kind 4 one StormForeground and kind 5 nothing. At detail 0 the foreground stays
// empty throughout.
TEST(ContextBackground, SameKindKeepsTheForegroundAnotherRebuildsIt) {
    struct Case {
        int detail;
        bool overlays;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.detail);
        BackgroundRig rig(c.detail);
        Context* foreground = rig.clientGame()->getForeground();
        Context* serverForeground = GameRig::controllerOf(rig.server)->getForeground();
        auto setKind = [&](int kind) {
            rig.onServer([&] { SetSceneryTypeRPC::send(rig.serverBackground(), kind); });
            rig.step(2);
        };

        setKind(2);
        ASSERT_EQ(foreground->getChildCount(), c.overlays ? 1u : 0u);
        // Kept to compare identity after the repeated kind: an equal count alone would also pass
        // if the overlay had been deleted and made again. At detail 0 it is null and must stay
        // null.
        BasicLink* caustics = foreground->firstChild;
        if (c.overlays) {
            EXPECT_NE(dynamic_cast<WaterCaustics*>(caustics), nullptr);
        }

        // The same kind again keeps what is there.
        setKind(2);
        EXPECT_EQ(foreground->getChildCount(), c.overlays ? 1u : 0u);
        EXPECT_EQ(foreground->firstChild, caustics);

        // Another kind empties the foreground first.
        ObjectRef<OqaBase> watch(nullptr);
        if (caustics) watch.set(static_cast<OqaBase*>(caustics));
        setKind(4);
        EXPECT_EQ(watch.get(), nullptr);
        ASSERT_EQ(foreground->getChildCount(), c.overlays ? 1u : 0u);
        if (c.overlays) {
            EXPECT_NE(dynamic_cast<StormForeground*>(foreground->firstChild), nullptr);
        }
        setKind(5);
        EXPECT_EQ(foreground->getChildCount(), 0u);
        // The server never makes overlays.
        EXPECT_EQ(serverForeground->getChildCount(), 0u);
    }
}

// The fade takes 4 s in either direction and drives the alpha of the second starfield. The server
// has no such starfield even at detail 1.
TEST(ContextBackground, HyperspaceStarfieldFadesInOnHighDetailClients) {
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    ASSERT_NE(bg->hyperspaceStarfield, nullptr);
    EXPECT_EQ(bg->hyperspaceStarfield->color >> 24, 0u);
    EXPECT_EQ(rig.serverBackground()->hyperspaceStarfield, nullptr);
    rig.onClient([&] {
        bg->local_setSceneryType(1);
        bg->local_setScrollSpeed(true, 3000.0f);
    });
    rig.tickClient(bg, 20, 0.1);
    // After 20 x 0.1 = 2 s the fade is half way: 0.5 x 255 = 127.5, cut to 127.
    EXPECT_EQ(bg->hyperspaceStarfield->color >> 24, 127u);
    // One frame more than the remaining 2 s, so that the sum of many 0.1 steps surely passes the
    // end of the fade in spite of rounding. The 41 frames further down do the same for the whole 4
    // s.
    rig.tickClient(bg, 21, 0.1);
    EXPECT_EQ(bg->hyperspaceStarfield->color >> 24, 255u);
    EXPECT_FLOAT_EQ(bg->starfield->speed.value, 3000.0f);
    EXPECT_FLOAT_EQ(bg->hyperspaceStarfield->speed.value, 3000.0f);
    // The next wave's speed turns hyperspace off again.
    rig.onClient([&] { bg->local_setScrollSpeed(false, 100.0f); });
    rig.tickClient(bg, 41, 0.1);
    EXPECT_EQ(bg->hyperspaceStarfield->color >> 24, 0u);
}

// The hyperspace amount must still run up to 1 without the second starfield, because code that
// asks how far hyperspace has come reads the amount and not the picture.
TEST(ContextBackground, LowDetailJumpShowsOnlyTheFasterStarfield) {
    BackgroundRig rig(0);
    ContextBackground* bg = rig.clientBackground();
    EXPECT_EQ(bg->hyperspaceStarfield, nullptr);
    rig.onClient([&] {
        bg->local_setSceneryType(1);
        bg->local_setScrollSpeed(true, 3000.0f);
    });
    rig.tickClient(bg, 41, 0.1);
    EXPECT_FLOAT_EQ(bg->starfield->speed.value, 3000.0f);
    EXPECT_FLOAT_EQ(bg->hyperspaceAmount.value, 1.0f);
}

// Follows the storm clock through the first flash, a pause in another kind and the second flash.
// Frames of 0.25 s add up exactly in binary, which is why the clock can be compared at 10.0 and
// 12.25.
TEST(ContextBackground, ThunderAfterTenSecondsThenEveryFiveToThirty) {
    BackgroundRig rig(1);
    Sound* thunder = rig.addSound(L"thunder1");
    ContextBackground* bg = rig.clientBackground();
    bg->stormFlashLayer = std::make_unique<Renderable>();
    // The wait until the next thunder is drawn at random. A fixed seed gives the same wait in each
    // run, while the checks still accept the whole range of 5 to 30 s.
    seedProgramRandom(12345);
    rig.onClient([&] { bg->local_setSceneryType(4); });

    // Nothing up to 10 s of storm.
    rig.tickClient(bg, 40, 0.25);
    // A clock of exactly 10.0 does not flash yet: the time has to be passed, not just reached. The
    // next frame, at 10.25, is the first that does.
    EXPECT_DOUBLE_EQ(bg->thunderClock, 10.0);
    EXPECT_EQ(rig.soundStarts(thunder), 0);
    EXPECT_EQ(bg->stormFlashLayer->color >> 24, 0u);

    // The first flash, with its thunder.
    rig.tickClient(bg, 1, 0.25);
    EXPECT_EQ(rig.soundStarts(thunder), 1);
    EXPECT_GT(bg->stormFlashLayer->color >> 24, 0u);
    EXPECT_GE(bg->nextThunderTime, 10.25 + 5.0);
    EXPECT_LE(bg->nextThunderTime, 10.25 + 30.0);
    // It fades out within 2 s.
    rig.tickClient(bg, 8, 0.25);
    EXPECT_EQ(bg->stormFlashLayer->color >> 24, 0u);

    // A return to the storm continues the same clock.
    rig.onClient([&] { bg->local_setSceneryType(1); });
    // These 10 s are spent in open space and must not count. The clock stood at 10.25 after the
    // flash and gained 8 x 0.25 = 2 s while it faded, hence 12.25 on the return.
    rig.tickClient(bg, 40, 0.25);
    rig.onClient([&] { bg->local_setSceneryType(4); });
    EXPECT_DOUBLE_EQ(bg->thunderClock, 12.25);

    // The next one comes on the first frame past its time.
    const double next = bg->nextThunderTime;
    // The number of frames that still end before the flash. With next at 20.1 and the clock at
    // 12.25, 7.85 / 0.25 = 31.4 rounds up to 32, less one is 31: the clock then stands at 20.0,
    // and one more frame takes it to 20.25, past the time.
    const int before = static_cast<int>(std::ceil((next - bg->thunderClock) / 0.25)) - 1;
    rig.tickClient(bg, before, 0.25);
    EXPECT_EQ(rig.soundStarts(thunder), 1);
    rig.tickClient(bg, 1, 0.25);
    EXPECT_EQ(rig.soundStarts(thunder), 2);
}

// The tint is grey and falls in a straight line from 255 at y 240 to 128 at y -1200, held at both
// ends. At -480, half way, 255 - 0.5 x 127 = 191.5 is cut to 191, which is 0xBF.
TEST(ContextBackground, WaterTintDarkensWithDepth) {
    struct Case {
        float y;
        uint32_t colour;
    };
    const Case cases[] = {
        {1000.0f, 0xFFFFFFFFu}, {240.0f, 0xFFFFFFFFu}, {-480.0f, 0xFFBFBFBFu},
        {-1200.0f, 0xFF808080u}, {-3000.0f, 0xFF808080u},
    };
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    bg->waterOverlay = std::make_unique<Renderable>();
    rig.onClient([&] { bg->local_setSceneryType(2); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Made anew for each case and dropped at the end of the pass, so no case sees the camera
        // of the one before.
        LevelAt level(rig.clientGame(), c.y);
        rig.tickClient(bg, 1, 0.02);
        EXPECT_EQ(bg->waterOverlay->color, c.colour);
    }
}

TEST(ContextBackground, EarthBackdropSlidesBetweenItsEdges) {
    struct Case {
        float y;
        // The backdrop's centre on the 480-high screen.
        float centre;
    };
    // A 1000-high backdrop: its top edge at the screen's top (240) for y >=
    // 720, its bottom edge at the screen's bottom (-240) for y <= -720.
    const Case cases[] = {{2000.0f, -260.0f}, {720.0f, -260.0f}, {0.0f, 0.0f}, {-720.0f, 260.0f}, {-2000.0f, 260.0f}};
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    // Put in place before kind 5 is chosen. The kind keeps a backdrop that is already there, so
    // the 1000-high skin is the one measured; with the 1440-high sky that is otherwise made, the
    // expected centres would be different.
    bg->earthBackdrop = std::make_unique<Renderable>();
    bg->earthBackdrop->pSkin = rig.addQuad(L"testEarthBackdrop", 800.0f, 1000.0f);
    rig.onClient([&] { bg->local_setSceneryType(5); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        LevelAt level(rig.clientGame(), c.y);
        rig.tickClient(bg, 1, 0.02);
        EXPECT_FLOAT_EQ(bg->earthBackdrop->position.y, c.centre);
        EXPECT_FLOAT_EQ(bg->earthBackdrop->position.x, 0.0f);
    }
}

// The limit is strict: a camera at exactly -432 gives no sparks. At detail 0 there are none
// however high the camera stands.
TEST(ContextBackground, SparksRiseOnlyAboveMinus432AtHighDetail) {
    struct Case {
        int detail;
        float y;
        bool sparks;
    };
    const Case cases[] = {
        {1, 720.0f, true}, {1, -400.0f, true}, {1, -432.0f, false}, {1, -1000.0f, false}, {0, 720.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.detail << " " << c.y);
        BackgroundRig rig(c.detail);
        // Whether a second spark follows the first within the 0.2 s hangs
        // on the draws: the same ones in every run.
        seedProgramRandom(432);
        ContextBackground* bg = rig.clientBackground();
        rig.onClient([&] { bg->local_setSceneryType(5); });
        LevelAt level(rig.clientGame(), c.y);
        // Ten frames of 0.02 s are 0.2 s, which with this seed is long enough for a first spark in
        // both cases that expect one.
        rig.tickClient(bg, 10, 0.02);
        EXPECT_EQ(bg->sparks.getChildCount() > 0, c.sparks);
        // The colour checked below holds for the camera at 720, so the other heights stop at the
        // count. The detail 0 case also gets past this line, but its list is empty and the loop
        // does nothing.
        if (c.y != 720.0f) continue;
        for (BasicLink* link = bg->sparks.firstChild; link; link = link->next) {
            auto* spark = dynamic_cast<StormSpark*>(link);
            ASSERT_NE(spark, nullptr);
            // At the top: red, half transparent; anywhere on the 800 x 480 screen; straight up.
            EXPECT_EQ(spark->color, 0x80FF0000u);
            EXPECT_LE(std::fabs(spark->origin[0]), 400.0f);
            EXPECT_LE(std::fabs(spark->origin[1]), 240.0f);
            EXPECT_GE(spark->length, 100.0f);
            EXPECT_LE(spark->length, 800.0f);
            EXPECT_FLOAT_EQ(spark->angle, 1.5707964f);
            EXPECT_DOUBLE_EQ(spark->rate, 4.0);
        }
    }
}

// Chooses each kind over the network and checks which layers the client then owns, what they are
// made of, and that they survive a change of kind.
TEST(ContextBackground, ClientsMakeEachKindsBackdropOnce) {
    using Stops = std::vector<BackdropSkin::Stop>;
    struct Case {
        int32_t kind;
        int detail;
        // The sea, the earth's sky: none when empty.
        Stops water;
        Stops earth;
        // Rain streaks on the storm's sky; -1: no storm layer.
        int rain;
    };
    const Stops sea = {{0.0f, 0xFFF0C46Au}, {0.45f, 0xFFC07A24u}, {1.0f, 0xFF5A2A0Bu}};
    const Stops sky = {
        {0.0f, 0xFF1A0B05u}, {0.3f, 0xFF6A2A10u}, {0.65f, 0xFFFFA73Fu}, {0.9f, 0xFFFFE3BFu}, {1.0f, 0xFFA0D9FFu},
    };
    const Case cases[] = {
        {1, 1, {}, {}, -1}, {2, 1, sea, {}, -1}, {2, 0, sea, {}, -1}, {3, 1, {}, {}, -1},
        {4, 1, {}, {}, 200}, {4, 0, {}, {}, 100}, {5, 1, {}, sky, -1}, {5, 0, {}, sky, -1},
    };
    // A failed ASSERT in here leaves the lambda and not the test, so the checks after the call
    // still run. It guards the uses of the skin and the indexing of the stops, which would
    // otherwise read past the shorter list.
    auto expectStops = [](const Renderable* r, float height, const Stops& stops) {
        ASSERT_NE(r, nullptr);
        const auto* skin = dynamic_cast<const BackdropSkin*>(r->pSkin);
        ASSERT_NE(skin, nullptr);
        EXPECT_TRUE(r->bOwnsSkin);
        EXPECT_TRUE(r->bSkipVisibility);
        EXPECT_FLOAT_EQ(skin->size.width, 800.0f);
        EXPECT_FLOAT_EQ(skin->size.height, height);
        ASSERT_EQ(skin->stops.size(), stops.size());
        for (size_t i = 0; i < stops.size(); ++i) {
            EXPECT_FLOAT_EQ(skin->stops[i].fromTop, stops[i].fromTop) << i;
            EXPECT_EQ(skin->stops[i].colour, stops[i].colour) << i;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.detail);
        BackgroundRig rig(c.detail);
        ContextBackground* bg = rig.clientBackground();
        rig.onServer([&] { SetSceneryTypeRPC::send(rig.serverBackground(), c.kind); });
        rig.step(2);
        ASSERT_EQ(bg->sceneryKind, c.kind);

        EXPECT_EQ(bg->waterOverlay != nullptr, !c.water.empty());
        if (!c.water.empty()) {
            expectStops(bg->waterOverlay.get(), 480.0f, c.water);
            EXPECT_EQ(bg->waterOverlay->color, 0xFFFFFFFFu);
        }
        EXPECT_EQ(bg->earthBackdrop != nullptr, !c.earth.empty());
        // Three screens high.
        if (!c.earth.empty()) expectStops(bg->earthBackdrop.get(), 1440.0f, c.earth);
        EXPECT_EQ(bg->stormLayer != nullptr, c.rain >= 0);
        // The flash layer is made at both detail settings, although at detail 0 it is not drawn.
        // The streaks are what the setting halves, from 200 to 100.
        EXPECT_EQ(bg->stormFlashLayer != nullptr, c.rain >= 0);
        if (c.rain >= 0) {
            auto* rain = dynamic_cast<StormRain*>(bg->stormLayer.get());
            ASSERT_NE(rain, nullptr);
            EXPECT_EQ(rain->streaks.size(), static_cast<size_t>(c.rain));
            EXPECT_FLOAT_EQ(rain->width, 800.0f);
            EXPECT_FLOAT_EQ(rain->height, 480.0f);
            // The lightning's light, dark until the first flash.
            expectStops(bg->stormFlashLayer.get(), 480.0f, {{0.0f, 0xB0FFF4EAu}, {1.0f, 0xB0FFF4EAu}});
            EXPECT_EQ(bg->stormFlashLayer->color, 0x00FFFFFFu);
        }

        // The server shows nothing and makes none.
        ContextBackground* server = rig.serverBackground();
        EXPECT_EQ(server->waterOverlay, nullptr);
        EXPECT_EQ(server->stormLayer, nullptr);
        EXPECT_EQ(server->stormFlashLayer, nullptr);
        EXPECT_EQ(server->earthBackdrop, nullptr);

        // Another kind and back again: the same backdrops.
        const Renderable* made[] = {bg->waterOverlay.get(), bg->stormLayer.get(), bg->stormFlashLayer.get(),
                                    bg->earthBackdrop.get()};
        // The detour has to be a different kind, since choosing the same one again changes
        // nothing. Kinds 1 and 3 make no layers of their own, so whatever is found afterwards
        // comes from the kind under test.
        rig.onServer([&] { SetSceneryTypeRPC::send(rig.serverBackground(), c.kind == 1 ? 3 : 1); });
        rig.step(2);
        rig.onServer([&] { SetSceneryTypeRPC::send(rig.serverBackground(), c.kind); });
        rig.step(2);
        EXPECT_EQ(bg->waterOverlay.get(), made[0]);
        EXPECT_EQ(bg->stormLayer.get(), made[1]);
        EXPECT_EQ(bg->stormFlashLayer.get(), made[2]);
        EXPECT_EQ(bg->earthBackdrop.get(), made[3]);
    }
}

// The same two camera rules as above, this time on the layers the background makes itself. The
// sky's centre is -(height / 2 - 240) x y / 720 with y held within 720 either way: for 1440 high
// and y 240 that is -480 / 3 = -160. The tint at y 0 is 255 - 127 / 6 = 233.8, cut to 233 or 0xE9.
TEST(ContextBackground, MadeBackdropsFollowTheLevelCamera) {
    struct Case {
        float y;
        uint32_t seaTint;
        // The centre of the 1440-high sky on the 480-high screen.
        float skyCentre;
    };
    // The sea: white down to y 240, mid-grey from -1200. The sky: its top edge
    // at the screen's top (240) from 720 up, its bottom edge at the bottom
    // (-240) from -720 down.
    const Case cases[] = {
        {1000.0f, 0xFFFFFFFFu, -480.0f}, {720.0f, 0xFFFFFFFFu, -480.0f}, {240.0f, 0xFFFFFFFFu, -160.0f},
        {0.0f, 0xFFE9E9E9u, 0.0f},       {-360.0f, 0xFFCACACAu, 240.0f}, {-720.0f, 0xFFAAAAAAu, 480.0f},
        {-1200.0f, 0xFF808080u, 480.0f}, {-3000.0f, 0xFF808080u, 480.0f},
    };
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    // Passing through both kinds once makes both layers. The sea outlives the change to kind 5, so
    // the loop can switch between them without making anything new.
    rig.onClient([&] {
        bg->local_setSceneryType(2);
        bg->local_setSceneryType(5);
    });
    ASSERT_NE(bg->waterOverlay, nullptr);
    ASSERT_NE(bg->earthBackdrop, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        LevelAt level(rig.clientGame(), c.y);
        // The kind is chosen before the tick so that the layer under test is the one being shown
        // while the background is animated.
        rig.onClient([&] { bg->local_setSceneryType(2); });
        rig.tickClient(bg, 1, 0.02);
        EXPECT_EQ(bg->waterOverlay->color, c.seaTint);
        rig.onClient([&] { bg->local_setSceneryType(5); });
        rig.tickClient(bg, 1, 0.02);
        EXPECT_FLOAT_EQ(bg->earthBackdrop->position.y, c.skyCentre);
        EXPECT_FLOAT_EQ(bg->earthBackdrop->position.x, 0.0f);
    }
}

// Uses the layers the storm makes itself, so it covers the rain's movement and the flash on the
// real light layer.
TEST(ContextBackground, TheStormsRainFallsAndItsLightFlashes) {
    BackgroundRig rig(1);
    Sound* thunder = rig.addSound(L"thunder1");
    ContextBackground* bg = rig.clientBackground();
    rig.onClient([&] { bg->local_setSceneryType(4); });
    auto* rain = dynamic_cast<StormRain*>(bg->stormLayer.get());
    ASSERT_NE(rain, nullptr);
    // A streak in the middle falls 9.782 in 0.01 s at 1000 px/s.
    rain->streaks[0] = {0.0f, 0.0f, 1000.0f, 30.0f};
    // At 1000 px/s a streak moves 10 px in 0.01 s along a slanted path, about 12 degrees off the
    // vertical: 9.782 down and 2.0768 to the left, and the squares of the two add up to 100.
    rig.tickClient(bg, 1, 0.01);
    EXPECT_NEAR(rain->streaks[0].y, -9.782f, 1e-3);
    EXPECT_NEAR(rain->streaks[0].x, -2.0768f, 1e-3);

    // The first lightning after 10 s of storm lights the flash layer.
    rig.tickClient(bg, 39, 0.25);
    EXPECT_EQ(bg->stormFlashLayer->color, 0x00FFFFFFu);
    rig.tickClient(bg, 1, 0.25);
    EXPECT_EQ(rig.soundStarts(thunder), 1);
    EXPECT_GT(bg->stormFlashLayer->color >> 24, 0u);
    // The flash is carried by the alpha alone; the colour part stays white while it lights up and
    // fades.
    EXPECT_EQ(bg->stormFlashLayer->color & 0xFFFFFFu, 0xFFFFFFu);
}

// Gives the server more time than a client would need for each effect, and expects the animated
// values still at their start. The records themselves are applied there, so only the movement may
// be missing.
TEST(ContextBackground, NothingIsAnimatedOnTheServer) {
    BackgroundRig rig(1);
    ContextBackground* bg = rig.serverBackground();
    rig.onServer([&] {
        bg->local_setSceneryType(1);
        bg->local_setScrollSpeed(true, 100.0f);
    });
    // 5 s, longer than the 4 s in which a client reaches the full speed and hyperspace amount.
    rig.tickServer(bg, 50, 0.1);
    EXPECT_FLOAT_EQ(bg->starfield->speed.value, 0.0f);
    EXPECT_FLOAT_EQ(bg->starfield->offsetY, 0.0f);
    EXPECT_FLOAT_EQ(bg->hyperspaceAmount.value, 0.0f);

    rig.onServer([&] { bg->local_setSceneryType(4); });
    // 15 s of storm, well past the 10 s after which a client has its first thunder.
    rig.tickServer(bg, 150, 0.1);
    EXPECT_DOUBLE_EQ(bg->thunderClock, 0.0);

    GameController* game = GameRig::controllerOf(rig.server);
    // At y 0 the camera is above the -432 limit and the detail is 1, so a client would have sparks
    // here. Their absence is thus due to the role and not to the height.
    LevelAt level(game, 0.0f);
    rig.onServer([&] { bg->local_setSceneryType(5); });
    rig.tickServer(bg, 50, 0.02);
    EXPECT_EQ(bg->sparks.getChildCount(), 0u);
}

// A client that joins after the records were sent must get them with the background itself. It
// starts easing to them from its own values instead of jumping there.
TEST(ContextBackground, AJoiningClientEasesToTheReplicatedSpeedAndDirection) {
    BackgroundRig rig(1);
    rig.onServer([&] {
        SetScrollSpeedRPC::send(rig.serverBackground(), 200.0f, false);
        SetScrollDirectionRPC::send(rig.serverBackground(), 0.0f);
    });
    rig.step(2);
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    ContextBackground* bg = backgroundOf(late);
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->scrollSpeed, 200.0f);
    EXPECT_FLOAT_EQ(bg->scrollDirection, 0.0f);
    EXPECT_FLOAT_EQ(bg->starfield->speed.to, 200.0f);
    EXPECT_FLOAT_EQ(bg->starfield->direction.to, 0.0f);
    // Half of the way from 0 in 2 s of open space.
    rig.onClient([&] { bg->local_setSceneryType(1); }, late);
    // Read after the join and before the ticks, because the check is on the gain. The ease to 200
    // takes 4 s, so 20 x 0.1 = 2 s add 200 x 2 / 4 = 100 wherever it has started from, as long as
    // the end is not reached.
    const float speed = bg->starfield->speed.value;
    rig.onClient(
        [&] {
            for (int i = 0; i < 20; i++) bg->tickContents(bg->time, 0.1);
        },
        late);
    EXPECT_NEAR(bg->starfield->speed.value, speed + 100.0f, 1.0f);
}

// With several backgrounds unlocked the lowest index wins: 1 and 3 together give starfieldQV2.
// With none unlocked the picture is starfieldQV5.
TEST(ContextBackground, StarfieldPictureFollowsTheBackgroundUnlockables) {
    struct Case {
        bool unlocked[4];
        const wchar_t* skin;
    };
    const Case cases[] = {
        {{false, false, false, false}, L"starfieldQV5:0"},
        {{true, true, false, false}, L"starfieldQV1:0"},
        {{false, false, true, false}, L"starfieldQV3:0"},
        {{false, true, false, true}, L"starfieldQV2:0"},
        {{false, false, false, true}, L"starfieldQV4:0"},
    };
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // All four are set in each case, as the rig is shared and an unlock left over from the
        // case before would decide the picture.
        for (int i = 0; i < 4; i++) rig.clientGame()->setUnlockable(i, c.unlocked[i]);
        // The picture is chosen when the style is applied, so the style has to be set again after
        // the unlockables change.
        rig.onClient([&] { bg->local_setStarfieldStyle(0); });
        EXPECT_EQ(bg->starfield->pSkin, rig.resources->find(c.skin, false));
    }
    // Another style from the server is logged and ignored by a client.
    rig.onClient([&] { bg->local_setStarfieldStyle(3); });
    // The picture of the last case must still be there: an unknown style is dropped before it
    // touches the skin.
    EXPECT_EQ(bg->starfield->pSkin, rig.resources->find(L"starfieldQV4:0", false));
    EXPECT_NE(rig.readLog().find("Ignoring starfield style 3 from the server."), std::string::npos);
}

// The sending side is strict where the receiving side is lenient: the same kind of bad style that
// a client just logs stops the sender. The text is that of the failed condition, so another fatal
// error would not pass.
TEST(ContextBackgroundDeathTest, SenderAssertsTheDefaultStyle) {
    BackgroundRig rig(0);
    EXPECT_FATAL(rig.onServer([&] { rig.serverBackground()->setStarfieldStyle(1); }), "style==STARFIELD_DEFAULT");
}

// Kinds 0 and 1 recede by (1 + zoom) / 2, half as much as the zoom itself: zoom 3 gives 2 and zoom
// 2 gives 1.5. The other kinds keep a factor of 1.
TEST(ContextBackground, ZoomRecedesOnlyTheOpenSpaceBackground) {
    struct Case {
        int32_t kind;
        float zoom;
        float factor;
    };
    const Case cases[] = {
        {0, 3.0f, 2.0f}, {1, 3.0f, 2.0f}, {1, 1.0f, 1.0f}, {1, 2.0f, 1.5f},
        {2, 3.0f, 1.0f}, {3, 3.0f, 1.0f}, {4, 3.0f, 1.0f}, {5, 3.0f, 1.0f},
    };
    BackgroundRig rig(0);
    ContextBackground* bg = rig.clientBackground();
    for (const Case& c : cases) {
        // Written directly, without a record or a tick, since the factor is worked out from the
        // kind and the zoom at the moment of the call.
        bg->sceneryKind = c.kind;
        EXPECT_FLOAT_EQ(bg->getZoomDepthFactor(c.zoom), c.factor) << c.kind << " " << c.zoom;
    }
}

// Counts what render draws for each kind. There is no tick between setting the flash and drawing,
// so its alpha is still the one from the case.
TEST(ContextBackground, EachKindDrawsItsOwnPicture) {
    struct Case {
        int32_t kind;
        int detail;
        uint32_t flashAlpha;
        // Renderables drawn besides the starfield tiles.
        int drawn;
        bool stars;
    };
    const Case cases[] = {
        {0, 1, 0xFF, 0, false},
        {1, 1, 0xFF, 0, true},
        {2, 1, 0xFF, 1, false},  // the water overlay
        {3, 1, 0xFF, 0, false},
        {4, 1, 0xFF, 2, false},  // storm layer and flash
        {4, 1, 0x00, 1, false},  // an invisible flash is skipped
        {4, 0, 0xFF, 1, false},  // no flash at low detail
        {5, 1, 0xFF, 1, false},  // the earth backdrop (no sparks yet)
    };
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    // Fills all four layers in advance, so that a kind drawing a layer that belongs to another
    // would show up as a higher count.
    for (auto* slot : {&bg->waterOverlay, &bg->stormLayer, &bg->stormFlashLayer, &bg->earthBackdrop}) {
        *slot = std::make_unique<Renderable>();
        (*slot)->bSkipVisibility = true;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.detail << " " << c.flashAlpha);
        // Changed on a client that has already joined: the setting is looked at again when
        // drawing, which is how one rig can serve both details.
        rig.global->config.detailLevel = c.detail;
        bg->stormFlashLayer->color = c.flashAlpha << 24 | 0xFFFFFFu;
        rig.onClient([&] {
            bg->local_setSceneryType(c.kind);
            // The counter runs on from earlier drawing, so the difference across the call is what
            // counts. The number of star tiles is left open and has just a lower bound.
            const int before = OQA->renderablesDrawn;
            bg->render();
            const int drawn = OQA->renderablesDrawn - before;
            if (c.stars)
                EXPECT_GT(drawn, 100);
            else
                EXPECT_EQ(drawn, c.drawn);
        });
    }
}

// The static questions are answered for whichever game is current. Outside onClient there is none
// here, and they must fall back to null, false and 0 instead of failing.
TEST(ContextBackground, CurrentGameAnswersHyperspaceAndUnderwater) {
    BackgroundRig rig(1);
    ContextBackground* bg = rig.clientBackground();
    EXPECT_EQ(ContextBackground::getCurrent(), nullptr);
    EXPECT_FALSE(ContextBackground::isUnderwater());
    EXPECT_FLOAT_EQ(ContextBackground::getHyperspaceVisibility(), 0.0f);
    rig.onClient([&] {
        EXPECT_EQ(ContextBackground::getCurrent(), bg);
        bg->local_setSceneryType(1);
        bg->local_setScrollSpeed(true, 3000.0f);
        EXPECT_FALSE(ContextBackground::isUnderwater());
    });
    rig.tickClient(bg, 10, 0.1);
    // Asked inside onClient again, since the client's game is current only there. 10 x 0.1 = 1 s
    // of the 4 s fade gives 0.25.
    rig.onClient([&] {
        EXPECT_NEAR(ContextBackground::getHyperspaceVisibility(), 0.25f, 1e-4);
        bg->local_setSceneryType(2);
        EXPECT_TRUE(ContextBackground::isUnderwater());
    });
}
