#pragma once
// A Henterprise fight at zoom 2 in the bench window: made on the server as
// its wave makes it once the joined game has run 20 frames. The derived
// scene plays it to the stretch it measures, counts the objects there and
// draws a few frames, so that the driver has seen every kind of draw.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "JoinedScene.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameServer.h"

template <class Boss>
class HenterpriseScene : public JoinedScene {
public:
    Boss* fight = nullptr;
    int objects = 0;

    // stretch names what the scene measures in the skip reason; the scene
    // is busy from busyObjects objects on.
    HenterpriseScene(const char* stretchName, int busyObjects) : stretch(stretchName), minObjects(busyObjects) {}

    bool busy() const { return fight && objects >= minObjects; }
    std::string skipReason() const {
        return "no OpenGL window, no joined client or the fight not at " + std::string(stretch) + " (" +
               std::to_string(objects) + " objects)";
    }

protected:
    // Zoom 2, 20 frames, then the fight made and constructed on the server.
    void startFight() {
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 2.0f, 100.0f);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 20; ++i) step();
        {
            RoleScope scope(server.get());
            fight = createInOrder(new Boss(), gs()->getLayer(LAYER_ENEMIES), [](Boss* b) { b->construct(); });
        }
        THEROLE = nullptr;
    }
    // Adds the objects of the server's layers.
    void countObjects(std::initializer_list<PlayLayer> layers) {
        for (PlayLayer layer : layers)
            for (BasicLink* l = gs()->getLayer(layer)->firstChild; l; l = l->next) ++objects;
    }
    // The driver has seen every kind of draw.
    void warmDrawing() {
        for (int i = 0; i < 5; ++i) drawClient();
    }

private:
    const char* stretch;
    int minObjects;
};

enum class HenterpriseSide { Server, Client };

// One benchmark of a Henterprise scene: skipped with its reason unless it is
// joined and busy, else the side's frames measured and the objects counted.
template <class Scene>
void measureHenterpriseFrames(benchmark::State& state, HenterpriseSide side) {
    Scene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(scene.skipReason().c_str());
        return;
    }
    if (side == HenterpriseSide::Server)
        measureServerFrames(state, scene);
    else
        measureClientFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
