#pragma once
// Where a freed flier wanders, as each peer draws it: per frame, the far
// knot of its running curved leg, gathered on the server ([0]) and the
// client ([1]) while the ships stay sheltered.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/Navigator.h"
#include "support/GameRig.h"
#include "support/WaveHarness.h"

using WanderTargets = std::set<std::pair<float, float>>;

// Fails fatally (wrap it in ASSERT_NO_FATAL_FAILURE) when a peer loses the flier.
template <class T>
void gatherWanderTargets(WaveHarness& wave, int32_t uid, int frames, WanderTargets (&targets)[2]) {
    NetRole* roles[2] = {wave.server, wave.client};
    for (int frame = 0; frame < frames; ++frame) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        for (int r = 0; r < 2; ++r) {
            const auto* flier = GameRig::twin<T>(roles[r], uid);
            ASSERT_NE(flier, nullptr);
            const auto* leg = dynamic_cast<const NavGotoBezierCustom*>(flier->navigator->currentCommand.get());
            if (!leg || leg->path.getSegmentCount() < 1) continue;
            Vector end, control;
            leg->path.getKnot(1, &end, &control);
            targets[r].insert({end.x, end.y});
        }
    }
}

// Every target within [left, right) x [bottom, top).
inline void expectWanderTargetsWithin(const WanderTargets& targets, float left, float right, float bottom, float top) {
    for (const auto& [x, y] : targets) {
        EXPECT_GE(x, left);
        EXPECT_LT(x, right);
        EXPECT_GE(y, bottom);
        EXPECT_LT(y, top);
    }
}
