/*
 * Takes its position, and in all orientation modes but one its facing, from the navigator, which
 * is ticked first so that the copy is this tick's value. Without a navigator nothing here moves
 * it.
 */
#include "game/enemies/DummyEnemy.h"

#include "engine/core/DebugFlags.h"
#include "engine/core/Oqa.h"
#include "game/navigation/Navigator.h"

OQA_IMPLEMENT_HASHED_CLASS(DummyEnemy, 0x051088ccu, OQA_PARENT(Enemy), OQA_LINK_FACTORY(DummyEnemy))

namespace {

// The navigator mode in which the owner keeps its own rotation.
constexpr int32_t DUMMY_KEEPS_ROTATION = 6;

}  // namespace

DummyEnemy::DummyEnemy() {
    bCountedInStatistics = false;
    bBlocksWaveEnd = false;
    // OQA is tested first because the engine object may be absent.
    if (OQA && (OQA->debugLevel & DEBUG_GAME_HELPERS)) color = 0xffff00ffu;
}

void DummyEnemy::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        position = nav->position;
        updateVisuals();
        if (nav->orientation != DUMMY_KEEPS_ROTATION) {
            rotation.z = nav->getFacing();
            updateVisuals();
        }
    }
    Enemy::tick(time, delta);
}
