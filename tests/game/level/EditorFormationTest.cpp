// A formation from a level: a trigger spawns a waving grid and a delay
// group of twelve chicks that fly in along a path and glue to the grid's
// knots in spiral order. Every peer, a late joiner too, keeps the same
// objects, knots and chicks; the grid's end takes its chicks with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "EnemySpawnRig.h"
#include "FormationLevel.h"
#include "game/enemies/Chick.h"
#include "game/enemies/HelperGrid.h"
#include "game/level/A99Object.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/Navigator.h"

namespace {

HelperGrid* formationGridOn(EnemySpawnRig& rig, NetRole* role) {
    A99Object* editor = rig.editorOn<A99Object>(role, FORM_GRID);
    return editor ? dynamic_cast<HelperGrid*>(editor->runtime_getSpawnedObject(0)) : nullptr;
}

// The chicks of the role by UID.
std::vector<std::pair<int32_t, Chick*>> formationChicks(const NetRole* role) {
    std::vector<std::pair<int32_t, Chick*>> chicks;
    for (const auto& entry : role->objectMap)
        if (auto* chick = dynamic_cast<Chick*>(entry.second)) chicks.emplace_back(entry.first, chick);
    return chicks;
}

// The server and the peer hold the same objects, and knots and chicks bit
// for bit, or within the tolerance.
testing::AssertionResult formationAlike(const NetRole* server, const NetRole* peer, HelperGrid* serverGrid,
                                        float tolerance) {
    testing::AssertionResult maps = RolePair::sameObjectMaps(*server, *peer);
    if (!maps) return maps;
    auto* peerGrid = dynamic_cast<HelperGrid*>(peer->lookupObject(serverGrid->objectUID));
    if (!peerGrid) return testing::AssertionFailure() << "no grid";
    const std::vector<Vertex>& a = serverGrid->meshSkin->knots;
    const std::vector<Vertex>& b = peerGrid->meshSkin->knots;
    if (a.size() != b.size()) return testing::AssertionFailure() << "knot counts differ";
    for (size_t k = 0; k < a.size(); ++k) {
        const bool bSame = tolerance == 0.0f
                               ? std::memcmp(&a[k], &b[k], sizeof(Vertex)) == 0
                               : std::fabs(a[k].x - b[k].x) <= tolerance && std::fabs(a[k].y - b[k].y) <= tolerance;
        if (!bSame) return testing::AssertionFailure() << "knot " << k << " differs";
    }
    for (const auto& [uid, chick] : formationChicks(server)) {
        auto* twin = dynamic_cast<Chick*>(peer->lookupObject(uid));
        if (!twin) return testing::AssertionFailure() << "no chick " << uid;
        const bool bSame = tolerance == 0.0f ? std::memcmp(&twin->position, &chick->position, sizeof(Vector)) == 0
                                             : std::fabs(twin->position.x - chick->position.x) <= tolerance &&
                                                   std::fabs(twin->position.y - chick->position.y) <= tolerance;
        if (!bSame)
            return testing::AssertionFailure()
                   << "chick " << uid << " at " << twin->position.x << ", " << twin->position.y << " instead of "
                   << chick->position.x << ", " << chick->position.y;
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(EditorFormation, ChicksFlyInAndGlueInSpiralOrderAlikeOnEveryPeer) {
    struct Case {
        const char* name;
        // Frame at which a client joins, -1: none.
        int joinAt;
        // A join rounds the server's own values to what the joiner reads
        // (half floats), so from then on every client is that close.
        float tolerance;
    };
    const Case cases[] = {{"two peers, bit for bit", -1, 0.0f}, {"a client joins while they fly in", 60, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySpawnRig rig(buildFormationLevel);
        rig.fire(FORM_TRIGGER);
        HelperGrid* grid = formationGridOn(rig, rig.game.server);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->postEffectWaveLocal_bEnable);
        // Every frame until the last chick has flown in.
        GameClient* late = nullptr;
        for (int f = 0; f < 150; ++f) {
            rig.game.frame(1);
            if (f == c.joinAt) late = rig.game.joinLateClient();
            const float tolerance = late ? c.tolerance : 0.0f;
            ASSERT_TRUE(formationAlike(rig.game.server, rig.game.client, grid, tolerance)) << "frame " << f;
            if (late) {
                ASSERT_TRUE(formationAlike(rig.game.server, late, grid, tolerance)) << "late, frame " << f;
            }
        }
        std::vector<NetRole*> peers = {rig.game.client};
        if (c.joinAt >= 0) {
            ASSERT_NE(late, nullptr);
            peers.push_back(late);
        }
        // Twelve chicks, each held on its knot of the spiral, on the waving grid.
        const std::pair<int32_t, int32_t> spiral[12] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                                        {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}, {2, 1}};
        EXPECT_EQ(formationChicks(rig.game.server).size(), 12u);
        A99Object* glue = rig.editorOn<A99Object>(rig.game.server, FORM_GLUE);
        for (int32_t s = 0; s < 12; ++s) {
            SCOPED_TRACE(s);
            auto* command = dynamic_cast<NavGlueToGrid*>(glue->runtime_getSpawnedObject(s));
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->knotX, spiral[s].first);
            EXPECT_EQ(command->knotY, spiral[s].second);
            EXPECT_EQ(command->pGrid.get(), grid);
            auto* chick = dynamic_cast<Chick*>(command->getOwner());
            ASSERT_NE(chick, nullptr);
            const Vector knot = grid->getKnotPosition(command->knotX, command->knotY, nullptr, false);
            EXPECT_NEAR(chick->position.x, knot.x, 1.0f);
            EXPECT_NEAR(chick->position.y, knot.y, 1.0f);
        }

        // The server deletes the grid: its chicks go at the server's next tick.
        rig.game.onServer([&] { rig.game.server->netDeleteObject(grid); });
        rig.game.frame(1);
        for (const auto& entry : formationChicks(rig.game.server)) EXPECT_TRUE(entry.second->bDestroyRequested);
        rig.game.frame(2);
        EXPECT_EQ(formationChicks(rig.game.server).size(), 0u);
        for (NetRole* peer : peers) {
            EXPECT_EQ(formationChicks(peer).size(), 0u);
            EXPECT_TRUE(RolePair::sameObjectMaps(*rig.game.server, *peer));
        }
    }
}
