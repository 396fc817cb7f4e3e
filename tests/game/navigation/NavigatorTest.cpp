#include "game/navigation/Navigator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Oqa.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/NavVelocity.h"
#include "game/navigation/NavVelocityRPCs.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/ExpectFatal.h"
#include "support/RolePair.h"

namespace {

// A drift at (vx, vy) for `seconds`, appended to the navigator.
NavVelocity* appendDrift(Navigator* navigator, float vx, float vy, double seconds) {
    NavVelocity* command =
        NavRig::create<NavVelocity>([&](NavVelocity* c) { NavVelocityConstructRPC::send(c, Vector(vx, vy), false); });
    NavSetDurationRPC::send(command, seconds);
    NavigatorAppendCommandRPC::send(navigator, command);
    return command;
}

}  // namespace

TEST(Navigator, FacingByOrientationMode) {
    struct Case {
        int32_t orientation;
        float facing;
        float getFacing;
    };
    // heading 1 rad, cos(1) = 0.5403023; mode 9 keeps the facing it had (0.25).
    const Case cases[] = {
        {0, 0.0f, 0.0f},
        {1, -0.27015115f, -0.27015115f},
        {2, -0.13507557f, -0.13507557f},
        {3, -0.067537785f, -0.067537785f},
        {4, -0.033768892f, -0.033768892f},
        {5, 1.0f, -0.5707964f},
        {6, 1.0f, 1.0f},
        {7, 4.1415927f, 2.5707963f},
        {9, 0.25f, 0.25f},
    };
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        Navigator navigator;
        navigator.facing = 0.25f;
        navigator.heading = 1.0f;
        navigator.orientation = c.orientation;
        navigator.tick(0.0, 0.125);
        EXPECT_FLOAT_EQ(navigator.facing, c.facing);
        EXPECT_FLOAT_EQ(navigator.getFacing(), c.getFacing);
        EXPECT_FLOAT_EQ(navigator.heading, 1.0f);
    }
}

TEST(Navigator, LoopModes) {
    // Drifts of 0.25 s at 8 units/s, frames of 0.125 s.
    struct Case {
        const char* name;
        int32_t loopMode;
        bool bJump;
        int commands;
        int frames;
        // After the frames.
        Vector position;
        int32_t loopModeAfter;
        // Commands (the jump's static first) still alive.
        int alive;
    };
    const Case cases[] = {
        // Runs once: the last command stays as the previous one and goes on
        // drifting.
        {"0", 0, false, 2, 12, Vector(2.0f, 10.0f), 0, 1},
        // One command restarts where it stands: a steady drift.
        {"1, single", 1, false, 1, 9, Vector(9.0f, 0.0f), 1, 1},
        // The jump's static is dropped, the two drifts repeat.
        {"2", 2, true, 2, 12, Vector(6.0f, 6.0f), 1, 2},
        // Counted down past every command; nothing loops.
        {"-1", -1, false, 3, 14, Vector(4.0f, 2.0f), -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        Navigator* navigator = nullptr;
        std::vector<int32_t> commandUIDs;
        rig.onBoth([&] {
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            if (c.bJump) NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
            std::vector<int32_t> made;
            if (c.bJump) made.push_back(n->previousCommand->objectUID);
            for (int i = 0; i < c.commands; ++i)
                made.push_back((i % 2 == 0 ? appendDrift(n, 8.0f, 0.0f, 0.25) : appendDrift(n, 0.0f, 8.0f, 0.25))
                                   ->objectUID);
            NavigatorSetLoopModeRPC::send(n, c.loopMode);
            if (onServerNow()) {
                navigator = n;
                commandUIDs = made;
            }
        });
        rig.watch(navigator);
        for (int i = 0; i < c.frames; ++i) rig.frame(0.125);
        Navigator* client = rig.twin(navigator);
        for (Navigator* n : {navigator, client}) {
            EXPECT_EQ(n->position, c.position);
            EXPECT_EQ(n->loopMode, c.loopModeAfter);
        }
        for (NetRole* role : {static_cast<NetRole*>(rig.pair.server), static_cast<NetRole*>(rig.pair.client)}) {
            int alive = 0;
            for (int32_t uid : commandUIDs) alive += role->lookupObject(uid) != nullptr;
            EXPECT_EQ(alive, c.alive);
        }
    }
}

TEST(Navigator, BlendsJumpsAndClears) {
    // Frames of 0.125 s; statics travel as half floats, so their values are
    // exact halves.
    struct Case {
        const char* name;
        std::function<void(Navigator*)> build;
        int frames;
        // Run by the server's own code after the frames, then three more.
        bool bClearAfter;
        Vector position;
        float heading;
        bool bPrevious;
        bool bCurrent;
    };
    auto staticAt = [](Navigator* n, Vector p, float angle, bool bBlend) {
        NavStatic* s = NavRig::create<NavStatic>([&](NavStatic* c) { NavStaticConstructRPC::send(c, p, angle); });
        if (bBlend) NavSetInfluenceRPC::send(s, 1, 4.0f);
        NavigatorAppendCommandRPC::send(n, s);
    };
    auto jumpThenBlend = [staticAt](Navigator* n) {
        NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
        staticAt(n, Vector(100.0f, 0.0f), 1.0f, true);
    };
    const Case cases[] = {
        // With no previous command a blend kind is applied without blending.
        {"a blended first command", [staticAt](Navigator* n) { staticAt(n, Vector(10.0f, 20.0f), 0.5f, true); }, 1,
         false, Vector(10.0f, 20.0f), 0.5f, false, true},
        // Rate 4: halfway after 0.125 s, there after 1 / rate s.
        {"jump, then a blend: half", jumpThenBlend, 1, false, Vector(50.0f, 0.0f), 0.5f, true, true},
        {"jump, then a blend: done", jumpThenBlend, 2, false, Vector(100.0f, 0.0f), 1.0f, true, true},
        {"jump, then a blend: cleared midway", jumpThenBlend, 1, true, Vector(50.0f, 0.0f), 0.5f, false, false},
        // Loop mode 1 puts the jump's endless static back in the queue: the
        // owner parks on it once the drift is done.
        {"jump, loop mode 1: parked",
         [](Navigator* n) {
             NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
             appendDrift(n, 8.0f, 0.0f, 0.25);
             NavigatorSetLoopModeRPC::send(n, 1);
         },
         6, false, Vector(0.0f, 0.0f), 0.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavRig rig;
        Navigator* navigator = nullptr;
        rig.onBoth([&] {
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            c.build(n);
            if (onServerNow()) navigator = n;
        });
        rig.watch(navigator);
        for (int i = 0; i < c.frames; ++i) rig.frame(0.125);
        if (c.bClearAfter) {
            rig.onServer([&] { NavigatorClearCommandsRPC::send(navigator); });
            for (int i = 0; i < 3; ++i) rig.frame(0.125);
        }
        for (Navigator* n : {navigator, rig.twin(navigator)}) {
            EXPECT_EQ(n->position, c.position);
            EXPECT_FLOAT_EQ(n->heading, c.heading);
            EXPECT_EQ(static_cast<bool>(n->previousCommand), c.bPrevious);
            EXPECT_EQ(static_cast<bool>(n->currentCommand), c.bCurrent);
        }
    }
}

// A drift faces the way it moves: the angle of its velocity from +x.
TEST(NavVelocity, FacesAlongItsVelocity) {
    struct Case {
        float vx, vy;
        float heading;
    };
    const Case cases[] = {
        {8.0f, 0.0f, 0.0f},
        {0.0f, 8.0f, 1.5707964f},
        {-8.0f, 0.0f, 3.1415927f},
        {3.0f, -4.0f, -0.92729522f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vy);
        NavRig rig;
        Navigator* navigator = nullptr;
        NavVelocity* drift = nullptr;
        rig.onBoth([&] {
            Navigator* n = NavRig::create<Navigator>([](Navigator*) {});
            NavigatorJumpToRPC::send(n, Vector(), 0.0f, nullptr);
            NavVelocity* d = appendDrift(n, c.vx, c.vy, 10.0);
            if (onServerNow()) {
                navigator = n;
                drift = d;
            }
        });
        rig.watch(navigator);
        rig.frame(0.125);
        rig.frame(0.125);
        for (Navigator* n : {navigator, rig.twin(navigator)}) EXPECT_FLOAT_EQ(n->heading, c.heading);
        EXPECT_FLOAT_EQ(drift->targetAngle, c.heading);
        EXPECT_FLOAT_EQ(rig.twin(drift)->targetAngle, c.heading);
    }
}

TEST(Navigator, JumpWithoutRoleIsFatal) {
    Oqa engine{Oqa::BareTag{}};
    Navigator navigator;
    EXPECT_FATAL(NavigatorJumpToRPC::send(&navigator, Vector(), 0.0f, nullptr), "Assertion failed\\.");
}
