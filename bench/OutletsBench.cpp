// The server's outlet shots of one frame: four uzis (nine outlets each) and
// four lightning guns (three beams each), all at power level 20, shooting
// from ships at the bottom of the field into 500 on-screen enemy circles.
// Every outlet walks the whole circle list once per shot. Bound: under 1 ms
// a frame in an optimised build.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGame.h"

#include "engine/core/Oqa.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/session/GameServer.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponLightning.h"
#include "game/weapons/WeaponUzi.h"

namespace {

constexpr int kOutletCircles = 500;
constexpr int GUNS_EACH = 4;

// 500 enemy circles of radius 10 on a 25 x 20 grid over the upper field,
// and eight ships along the bottom facing up, each with its gun at level 20.
class OutletField {
public:
    BenchGame game;
    std::vector<Weapon*> weapons;

    OutletField() {
        GameController* controller = game.controller;
        for (int i = 0; i < kOutletCircles; ++i) {
            GameObject* enemy = game.add(10.0f, -384.0f + static_cast<float>(i % 25) * 32.0f,
                                         230.0f - static_cast<float>(i / 25) * 12.0f);
            enemy->registerCollisionCircles(controller->getEnemyCircles());
        }
        for (int i = 0; i < 2 * GUNS_EACH; ++i) {
            auto* record = registerInOrder(new PlayerInfo(), controller);
            auto* ship = createInOrder(new PlayerObject(), controller, [](PlayerObject*) {});
            GameObjectSetPositionRPC::send(ship, Vector(-350.0f + static_cast<float>(i) * 100.0f, -200.0f));
            ship->heading = 1.5707964f;
            record->pPlayerObject.set(ship);
            Weapon* weapon = Weapon::createByType(i < GUNS_EACH ? WeaponUzi::TYPE : WeaponLightning::TYPE);
            registerInOrder(weapon, controller);
            weapon->local_setPlayerOwner(record);
            weapon->local_setPowerLevel(20);
            weapons.push_back(weapon);
        }
        game.server->clearOutgoing();
    }
    OutletField(const OutletField&) = delete;
    OutletField& operator=(const OutletField&) = delete;

    // Every gun's shot: its outlets' server shots, hit or miss.
    void frame() {
        ++game.engine.frameCount;
        for (Weapon* weapon : weapons) weapon->fire();
        game.server->clearOutgoing();
    }
};

void BM_OutletsServerFrame(benchmark::State& state) {
    OutletField field;
    int outlets = 0;
    for (Weapon* weapon : field.weapons)
        for (BasicLink* l = weapon->firstChild; l; l = l->next) ++outlets;
    if (outlets != GUNS_EACH * 9 + GUNS_EACH * 3) state.SkipWithError("the guns did not build their outlets");
    for (auto _ : state) field.frame();
    state.counters["outlets"] = outlets;
    state.counters["outlet x circle"] = benchmark::Counter(
        outlets * kOutletCircles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OutletsServerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
