// What a hostile or broken host sends about a wave must not stop or poison a
// client: a wave start outside the campaign, a negative variant, a second
// build and a wave state with a view or music no client can use end the
// client's game as malformed. (A zone marker's halves cannot carry a value
// that is not finite; the handler's own check is the program's.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/math/Vector.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/session/GameClient.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

TEST(WaveFromAHost, RefusedCallsEndTheClientsGame) {
    struct Case {
        const char* name;
        // Queues the calls on the server without running them there.
        std::function<void(Wave*, GameController*)> send;
        bool bRefused;
    };
    const Case cases[] = {
        {"variant 0", [](Wave* w, GameController*) { WaveSetVariantRPC(w, 0).queue(); }, false},
        {"variant 7", [](Wave* w, GameController*) { WaveSetVariantRPC(w, 7).queue(); }, false},
        {"variant -1", [](Wave* w, GameController*) { WaveSetVariantRPC(w, -1).queue(); }, true},
        {"one build", [](Wave* w, GameController*) { WaveCreateWaveRPC(w).queue(); }, false},
        {"a second build",
         [](Wave* w, GameController*) {
             WaveCreateWaveRPC(w).queue();
             WaveCreateWaveRPC(w).queue();
         },
         true},
        {"a marker", [](Wave* w, GameController*) { WaveShowZoneMarkerRPC(w, Vector(12.7f, -3.9f), 200.0f, true).queue(); },
         false},
        // Halves carry no infinity or NaN: the largest values arrive clamped.
        {"a marker far out",
         [](Wave* w, GameController*) { WaveShowZoneMarkerRPC(w, Vector(1e9f, -1e9f), 1e9f, false).queue(); }, false},
        {"a wave start at 119",
         [](Wave*, GameController* gc) {
             GameControllerSetWaveRPC(gc, 119).queue();
             GotoStateRPC(gc, 5, 0.0).queue();
         },
         false},
        {"a wave start at 120",
         [](Wave*, GameController* gc) {
             GameControllerSetWaveRPC(gc, 120).queue();
             GotoStateRPC(gc, 5, 0.0).queue();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig(GameRig::joinByHand());
        rig.addDataSetStubs();
        GameController* gc = rig.serverController();
        Wave* wave = nullptr;
        RolePair::as(rig.server, [&] { wave = gc->createWaveObject(nullptr); });
        ASSERT_TRUE(rig.join());
        RolePair::as(rig.server, [&] { c.send(wave, gc); });
        EXPECT_EQ(rig.deliverToClient(), !c.bRefused);
        EXPECT_EQ(rig.client->exitReason, c.bRefused ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        // The client's copy keeps a usable variant.
        const Wave* copy = rig.twinOnClient(wave);
        ASSERT_NE(copy, nullptr);
        EXPECT_GE(copy->variant, 0);
    }
}

TEST(WaveFromAHost, AWaveStateWithAnUnusableViewOrMusicIsMalformed) {
    struct Case {
        const char* name;
        float zoom;
        float scrollAngle;
        int32_t music;
        int32_t variant;
        bool bTaken;
    };
    const Case cases[] = {
        {"usable", 1.25f, 3.1415927f, 8, 3, true},    {"zoom NaN", kNaN, 1.5707964f, 0, 0, false},
        {"infinite angle", 1.0f, kInfinity, 0, 0, false}, {"music 9", 1.0f, 1.5707964f, 9, 0, false},
        {"music -1", 1.0f, 1.5707964f, -1, 0, false}, {"variant -1", 1.0f, 1.5707964f, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig(GameRig::joinByHand());
        GameController* gc = rig.serverController();
        Wave* wave = nullptr;
        RolePair::as(rig.server, [&] { wave = gc->createWaveObject(nullptr); });
        wave->zoom = c.zoom;
        wave->scrollAngle = c.scrollAngle;
        wave->music = c.music;
        wave->variant = c.variant;
        EXPECT_EQ(rig.join(), c.bTaken);
        EXPECT_EQ(rig.client->exitReason, c.bTaken ? NetRole::EXIT_NONE : NetRole::EXIT_MALFORMED);
        if (!c.bTaken) continue;
        const Wave* copy = rig.twinOnClient(wave);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->zoom, 1.25f);
        EXPECT_EQ(copy->scrollAngle, 3.1415927f);
        EXPECT_EQ(copy->music, 8);
        EXPECT_EQ(copy->variant, 3);
    }
}

TEST(WaveFromAHost, ThisProgramsOwnMistakesAreFatal) {
    GameRig rig(GameRig::joinByHand());
    // The first wave's birds find their pictures.
    rig.addDataSetStubs();
    GameController* gc = rig.serverController();
    RolePair::as(rig.server, [&] {
        gc->setWaveIndex(120);
        EXPECT_FATAL(gc->createWaveObject(nullptr), "Unknown wave\\.");
        gc->setWaveIndex(0);
        Wave* wave = gc->createWaveObject(nullptr);
        wave->createWaveOnce(nullptr);
        EXPECT_FATAL(wave->createWaveOnce(nullptr), "Assertion failed\\.");
        EXPECT_FATAL(wave->local_showZoneMarker(nullptr, true, Vector(kNaN, 0.0f), 10.0f), "Assertion failed\\.");
    });
}
