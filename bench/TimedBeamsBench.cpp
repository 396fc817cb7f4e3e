// A client frame of a boss fight's timed beams at high detail in a real
// OpenGL window (SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise), with the data set's pictures: 3 force fields, 8 tapered beams
// (two of them sweeping) and 2 electric arcs, all fully on, ticked and drawn
// as the client does each frame (the rings rebuilt, the strips reshaped, the
// arcs wobbling). The server and the client are joined over the emulated
// localhost; the server's frame runs outside the timing. Each run measures
// the same second (50 frames of 0.02 s), so that the sweeping beams and the
// arcs stand where they stood in every run when the rasteriser's work is
// counted after it. Bound: under 2 ms in an optimised build. Counters: the
// client's tick and its drawing, each in wall microseconds per frame.
#include <benchmark/benchmark.h>

#include "JoinedScene.h"
#include "PixelCounters.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletElectricityArcVariantBeam2b.h"
#include "game/projectiles/BulletForceFieldBlue.h"
#include "game/projectiles/BulletForceFieldElectro.h"
#include "game/projectiles/BulletForceFieldGold.h"
#include "game/projectiles/BulletTaperBlue.h"
#include "game/projectiles/BulletTaperGold.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/BulletTaperRings.h"
#include "game/projectiles/BulletTaperVariantElectro.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

// The frames of a run: one second.
constexpr int kBeamsFrames = 50;
// A life of 100 s: the beams stay fully on through every run.
constexpr double kBeamsBenchLifeRate = 0.01;
constexpr double kBeamsBenchFade = 0.01;

class TimedBeamsScene : public JoinedScene {
public:
    int beams = 0;

    TimedBeamsScene() {
        if (joinAtHighDetail()) fire();
    }

    // The beams made on the server as their firers make them, anchored to
    // the controller; the client has them after a few frames. At zoom 1.
    void fire() {
        {
            RoleScope scope(server.get());
            GameController* gs = this->gs();
            GameControllerSetZoomRPC::send(gs, 1.0f, 10.0f);
            OqaBase* layer = gs->getLayer(LAYER_ENEMY_BULLETS);
            const double r = kBeamsBenchLifeRate, f = kBeamsBenchFade;
            auto field = [&](BulletForceField* b, float x, float radius) {
                createInOrder(b, layer, [&](BulletForceField* m) { m->construct(gs, Vector(x, 0.0f), 0.0f, radius, r, f); });
            };
            field(new BulletForceFieldBlue(), -200.0f, 300.0f);
            field(new BulletForceFieldGold(), 0.0f, 400.0f);
            field(new BulletForceFieldElectro(), 200.0f, 310.0f);
            for (int k = 0; k < 8; ++k) {
                const Vector at(-350.0f + 100.0f * float(k), 200.0f);
                const float down = -PI / 2 + 0.1f * float(k - 4);
                auto taper = [&](BulletTaper* b) {
                    createInOrder(b, layer, [&](BulletTaper* m) { m->construct(gs, at, 0.0f, down, PI / 16, r, f); });
                };
                switch (k % 4) {
                    case 0: taper(new BulletTaperBlue()); break;
                    case 1: taper(new BulletTaperGold()); break;
                    case 2: taper(new BulletTaperPink()); break;
                    default: {
                        auto* sweeping = new BulletTaperVariantElectro();
                        createInOrder(sweeping, layer, [&](BulletTaperVariantElectro* m) {
                            m->construct(gs, at, 0.0f, down, down + 2 * PI / 5, PI / 16, r, f);
                        });
                    }
                }
            }
            createInOrder(new BulletElectricityArcBeam1(), layer, [&](BulletElectricityArcBeam1* m) {
                m->construct(gs, Vector(-380.0f, 100.0f), 0.0f, 0.0f, r, f);
            });
            createInOrder(new BulletElectricityArcVariantBeam2b(), layer, [&](BulletElectricityArcVariantBeam2b* m) {
                m->construct(gs, Vector(380.0f, -100.0f), 0.0f, PI, PI + 1.0f, r, f);
            });
        }
        THEROLE = nullptr;
        // Fully on and on the client.
        for (int i = 0; i < 20; ++i) step();
        GameController* gc = this->gc();
        for (BasicLink* l = gc->getLayer(LAYER_ENEMY_BULLETS)->firstChild; l; l = l->next) {
            OqaBase* o = static_cast<OqaBase*>(l);
            beams += dynamic_cast<BulletForceField*>(o) || dynamic_cast<BulletTaper*>(o) ||
                     dynamic_cast<BulletElectricityArc*>(o);
        }
        // The driver has seen every kind of draw.
        for (int i = 0; i < 10; ++i) drawClient();
    }
};

void BM_TimedBeamsClientFrame(benchmark::State& state) {
    TimedBeamsScene scene;
    if (!scene.ready() || !scene.bJoined || scene.beams != 13) {
        state.SkipWithError("no OpenGL window, no joined client or not all 13 beams shown");
        return;
    }
    // Wall microseconds of the client's tick and of its drawing (the
    // rasteriser's fill included), per frame.
    measureClientFrames(state, scene);
    state.counters["beams"] = scene.beams;
    countPixelScreens(state, *scene.graphics, [&] { scene.drawClient(); });
}
BENCHMARK(BM_TimedBeamsClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBeamsFrames);

}  // namespace
