// The swarm gun at its strongest in one frame: four ships at the bottom of
// the field have each fired ten level-20 volleys (160 missiles, their noses
// 0 to 135 units out, all below the enemies), and 300 ion shots fly up the
// lanes between the columns of 300 enemy circles of radius 12, which have
// had a frame where they stand (their circles sweep from there, as standing
// enemies' do). On the server every missile tests its chord and every ion
// shot its point against the circles the grid gives, and all miss; on a
// client the missiles lay their ribbons along their paths and flicker their
// flares. A zero frame time keeps the shots in place, so every frame does
// the same work; in one case the enemies also step half a unit each frame,
// so the grid builds again every frame. Bound: the server's tick under 1 ms
// in an optimised build.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchGame.h"

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletIon.h"
#include "game/projectiles/BulletSwarm1.h"
#include "game/session/GameServer.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSwarm.h"

namespace {

constexpr int kSwarmCircles = 300;
constexpr int IONS = 300;
constexpr int SHIPS = 4;
constexpr int VOLLEYS = 10;

// What to tick: both kinds, the missiles only or the ion shots only.
enum Mix { BOTH = 0, MISSILES = 1, IONS_ONLY = 2 };

class SwarmField {
public:
    BenchGame game;
    // Copied into the ribbons, the flares and the ion shots.
    Quad ribbonPicture;
    Quad flarePicture;
    Quad ionPicture;
    Sound gunSound{L"swarmWeaponSound", 0, 1};
    std::vector<BulletSwarm*> missiles;
    std::vector<BulletIon*> ions;
    std::vector<GameObject*> enemies;

    SwarmField() {
        GameController* controller = game.controller;
        // A 20 x 15 grid 40 units apart, from y 200 down to -24.
        for (int i = 0; i < kSwarmCircles; ++i) {
            GameObject* enemy = game.add(12.0f, -380.0f + static_cast<float>(i % 20) * 40.0f,
                                         200.0f - static_cast<float>(i / 20) * 16.0f);
            enemy->registerCollisionCircles(controller->getEnemyCircles());
            enemies.push_back(enemy);
        }

        std::vector<Weapon*> weapons;
        for (int i = 0; i < SHIPS; ++i) {
            auto* record = registerInOrder(new PlayerInfo(), controller);
            auto* ship = createInOrder(new PlayerObject(), controller, [](PlayerObject*) {});
            GameObjectSetPositionRPC::send(ship, Vector(-300.0f + static_cast<float>(i) * 200.0f, -230.0f));
            ship->heading = HALF_PI;
            record->pPlayerObject.set(ship);
            Weapon* weapon = Weapon::createByType(WeaponSwarm::TYPE);
            registerInOrder(weapon, controller);
            weapon->local_setPlayerOwner(record);
            weapon->local_setPowerLevel(20);
            weapons.push_back(weapon);
        }
        // The shots' pictures and the gun's sound, the only resources here,
        // given after the ships (which look up theirs only with a resource
        // manager).
        game.engine.pResourceManager = new ResourceManager();
        ribbonPicture.setSize(16.0f, 8.0f);
        flarePicture.setSize(16.0f, 16.0f);
        ionPicture.setSize(8.0f, 8.0f);
        game.engine.pResourceManager->addResource(L"bulletSwarm:1", &ribbonPicture);
        game.engine.pResourceManager->addResource(L"flareMy:1", &flarePicture);
        game.engine.pResourceManager->addResource(L"bulletIon:0", &ionPicture);
        game.engine.pResourceManager->addResource(L"swarmWeaponSound", &gunSound);
        // The bare controller has no layers: the guns' one is given here.
        auto* layer = new OqaBase();
        controller->appendChild(layer);
        controller->setLayer(LAYER_PLAYER_BULLETS, layer);
        for (int volley = 0; volley < VOLLEYS; ++volley) {
            for (Weapon* weapon : weapons) weapon->fire();
            // Each volley 15 units further out than the last.
            for (BasicLink* l = layer->firstChild; l; l = l->next) {
                auto* m = dynamic_cast<BulletSwarm*>(static_cast<OqaBase*>(l));
                if (m && m->travelled == 0.0f) {
                    m->travelled = static_cast<float>(VOLLEYS - volley) * 15.0f - 15.0f + 0.5f;
                    missiles.push_back(m);
                }
            }
        }
        // Up the lanes between the columns, 20 units from the nearest
        // centres: out of reach (12 + 6).
        for (int i = 0; i < IONS; ++i) {
            auto* ion = createInOrder(new BulletIon(), layer, [&](BulletIon* b) {
                b->construct(nullptr,
                             Vector(-360.0f + static_cast<float>(i % 20) * 40.0f,
                                    -220.0f + static_cast<float>(i / 20) * 28.0f),
                             0.0f, HALF_PI);
            });
            ions.push_back(ion);
        }
        game.server->clearOutgoing();
        // The enemies' first frame where they stand: their circles no longer
        // sweep from where they were made.
        ++game.engine.frameCount;
        for (GameObject* enemy : enemies) enemy->updateVisuals();
    }
    SwarmField(const SwarmField&) = delete;
    SwarmField& operator=(const SwarmField&) = delete;

    void frame(Mix mix) {
        ++game.engine.frameCount;
        if (mix != IONS_ONLY)
            for (BulletSwarm* m : missiles) m->tick(0.0, 0.0);
        if (mix != MISSILES)
            for (BulletIon* ion : ions) ion->tick(0.0, 0.0);
    }

    // Every enemy steps half a unit sideways, one way then back (the ion
    // shots stay out of reach), as moving enemies do.
    void moveEnemies() {
        const float step = (game.engine.frameCount & 1) ? 0.5f : -0.5f;
        for (GameObject* enemy : enemies) {
            enemy->position.x += step;
            enemy->updateVisuals();
        }
    }

    // A missile that hit, an ion shot gone or hit: the frames differ.
    bool anyChanged() const {
        for (const BulletSwarm* m : missiles)
            if (m->bStopped || m->bDestroyRequested) return true;
        for (const BulletIon* ion : ions)
            if (ion->bDestroyRequested) return true;
        return false;
    }
};

// The second argument 1: the enemies move each frame too, and their moves
// and the grid's builds count in the tick.
void BM_SwarmServerTick(benchmark::State& state) {
    const auto mix = static_cast<Mix>(state.range(0));
    const bool bMoving = state.range(1) != 0;
    SwarmField field;
    if (field.missiles.size() != static_cast<size_t>(SHIPS * VOLLEYS * 4))
        state.SkipWithError("the guns did not make their missiles");
    const int32_t builds = field.game.controller->getEnemyCircleGrid()->getBuildCount();
    for (auto _ : state) {
        if (bMoving) field.moveEnemies();
        field.frame(mix);
    }
    if (field.anyChanged()) state.SkipWithError("a shot hit or left");
    state.counters["builds"] = field.game.controller->getEnemyCircleGrid()->getBuildCount() - builds;
    const int missiles = mix == IONS_ONLY ? 0 : static_cast<int>(field.missiles.size());
    const int ions = mix == MISSILES ? 0 : IONS;
    state.counters["missiles"] = missiles;
    state.counters["ions"] = ions;
    state.counters["bullet x circle"] = benchmark::Counter(
        (missiles + ions) * kSwarmCircles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (mix == MISSILES)
        state.counters["per missile"] =
            benchmark::Counter(missiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(mix == BOTH ? "missiles and ions" : mix == MISSILES ? "missiles" : "ions") +
                   (bMoving ? ", enemies moving" : ""));
}
BENCHMARK(BM_SwarmServerTick)
    ->Args({BOTH, 0})
    ->Args({MISSILES, 0})
    ->Args({IONS_ONLY, 0})
    ->Args({BOTH, 1})
    ->Unit(benchmark::kMicrosecond);

// The same frame where the role is a client: flight, ribbon layout and flare.
void BM_SwarmClientTick(benchmark::State& state) {
    const auto mix = static_cast<Mix>(state.range(0));
    SwarmField field;
    field.game.server->bServer = false;
    for (auto _ : state) field.frame(mix);
    field.game.server->bServer = true;
    const int missiles = mix == IONS_ONLY ? 0 : static_cast<int>(field.missiles.size());
    state.counters["missiles"] = missiles;
    if (mix == MISSILES)
        state.counters["per missile"] =
            benchmark::Counter(missiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(mix == BOTH ? "missiles and ions" : "missiles");
}
BENCHMARK(BM_SwarmClientTick)->Arg(BOTH)->Arg(MISSILES)->Unit(benchmark::kMicrosecond);

}  // namespace
