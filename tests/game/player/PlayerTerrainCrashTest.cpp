// The ship against a scenery level's terrain: it crashes where a live
// terrain the level collides with holds it, nowhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/controller/GameController.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/player/PlayerObject.h"
#include "support/ShipGame.h"

namespace {

struct TerrainCase {
    const char* name;
    bool bUseForCollisions;
    bool bGoing;
    // Both edges of every column (the ship flies inside the field, within
    // 240 units of the origin).
    float top;
    float bottom;
    bool bCrashes;
};

}  // namespace

TEST(PlayerShip, TerrainCrashOnlyInsideALiveSolidTerrain) {
    const TerrainCase cases[] = {
        {"a solid terrain around the ship", true, false, 1000.0f, -1000.0f, true},
        {"a terrain the level does not collide with", false, false, 1000.0f, -1000.0f, false},
        {"a terrain that is going", true, true, 1000.0f, -1000.0f, false},
        {"a band above the field", true, false, 1000.0f, 900.0f, false},
    };
    for (const TerrainCase& c : cases) {
        ShipGame game;
        game.intoPlayUnshielded();
        GameController* server = game.controllers()[0];
        auto level = std::make_unique<EditorLevel>();
        level->local_buildLevelStructure();
        auto* terrain = new EditorTerrain();
        terrain->local_resizeTerrain(64, 32);
        for (int32_t i = 0; i < terrain->segments; ++i) terrain->setHeights(i, c.top, c.bottom);
        terrain->bUseForCollisions = c.bUseForCollisions;
        terrain->bDestroyRequested = c.bGoing;
        level->terrainList->appendChild(terrain);
        server->getSceneryLoader().setLevel(level.get());
        game.onServer([&] { game.serverShip()->checkTerrainCollisions(); });
        EXPECT_EQ(game.serverShip()->state, c.bCrashes ? PlayerObject::STATE_DEAD : PlayerObject::STATE_PLAYING)
            << c.name;
        server->getSceneryLoader().setLevel(nullptr);
    }
}
