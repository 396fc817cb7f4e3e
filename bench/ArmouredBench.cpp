// A client frame of the armoured enemies in a real OpenGL window (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise), with the data
// set's pictures: 40 saucers (chick and chicken kinds, each wobbling under
// its animated hull and humming), 10 sphere ships on their three exhausts
// and 4 breathing astronauts, ticked and drawn as the client does each
// frame. The server and the client are joined over the emulated localhost;
// the server's frame runs outside the timing and its autofire is off, so
// that every frame does the same work. Counters: the client's tick and its
// drawing in wall microseconds per frame, and the heap allocations of the
// client's frames after the first, in its tick and in its drawing.
//
// Measured (Release, llvmpipe, 8 shared cores under load 3): 3.6 to 4.2 ms
// wall per frame, of which the tick is about 0.08 ms and the rest the
// drawing (mostly the rasteriser's fill waited for by glFinish; about 2 ms
// of this thread's CPU). No allocation in a steady frame: packets, their
// buffers, received call records, emulated datagrams, control records and
// traffic samples are recycled, resources are looked up without building a
// name, and a saucer's hum is asked for again only when a play could start.
// A call of a class the client never received before allocates its record
// once, and a connection's traffic history takes a new sample each second
// of its first ten (wall-clock) seconds.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "JoinedScene.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/SphereShip5.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kArmouredSaucers = 40;
constexpr int kArmouredSphereShips = 10;
constexpr int kArmouredAstronauts = 4;

class ArmouredScene : public JoinedScene {
public:
    int shown = 0;

    ArmouredScene() {
        if (joinAtHighDetail()) build();
    }

    // The enemies made on the server as a wave makes them, held at their
    // places with the autofire off; the client has them after a few frames.
    void build() {
        {
            RoleScope scope(server.get());
            GameController* gs = this->gs();
            GameControllerSetZoomRPC::send(gs, 1.0f, 10.0f);
            OqaBase* layer = gs->getLayer(LAYER_ENEMIES);
            auto place = [&](auto* made, const Vector& at) {
                using T = std::remove_pointer_t<decltype(made)>;
                T* e = createInOrder<T>(
                    made, layer, [](T* m) { m->construct(); },
                    [&](T* m) { NavigatorJumpToRPC::send(m->navigator.get(), at, 0.0f, nullptr); });
                e->minFireSeparation = 0.0;
            };
            // Saucers in five rows of eight over the upper field, the kinds alternating.
            for (int i = 0; i < kArmouredSaucers; ++i) {
                const Vector at(-350.0f + 100.0f * float(i % 8), 210.0f - 45.0f * float(i / 8));
                if (i % 2 == 0)
                    place(new UfoSaucerChick(), at);
                else
                    place(new UfoSaucerRazizor(), at);
            }
            for (int i = 0; i < kArmouredSphereShips; ++i)
                place(new SphereShip5(), Vector(-360.0f + 80.0f * float(i), -60.0f));
            for (int i = 0; i < kArmouredAstronauts; ++i)
                place(new Astronaut(), Vector(-300.0f + 200.0f * float(i), -160.0f));
        }
        THEROLE = nullptr;
        // On the client, tangible and humming; after twelve seconds of play
        // the owner's control history has its full length.
        for (int i = 0; i < 600; ++i) step();
        GameController* gc = this->gc();
        for (BasicLink* l = gc->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next) {
            OqaBase* o = static_cast<OqaBase*>(l);
            shown += dynamic_cast<UfoSaucer*>(o) || dynamic_cast<SphereShip5*>(o) || dynamic_cast<Astronaut*>(o);
        }
        // The driver has seen every kind of draw.
        for (int i = 0; i < 10; ++i) drawClient();
    }
};

void BM_ArmouredClientFrame(benchmark::State& state) {
    ArmouredScene scene;
    const int expected = kArmouredSaucers + kArmouredSphereShips + kArmouredAstronauts;
    if (!scene.ready() || !scene.bJoined || scene.shown != expected) {
        state.SkipWithError("no OpenGL window, no joined client or not every enemy shown");
        return;
    }
    const ClientFrameCost cost = measureClientFrames(state, scene, HeapCount::On);
    state.counters["enemies"] = scene.shown;
    state.counters["tick_allocs"] = static_cast<double>(cost.tickAllocations);
    state.counters["draw_allocs"] = static_cast<double>(cost.drawAllocations);
}
BENCHMARK(BM_ArmouredClientFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
