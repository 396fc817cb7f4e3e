#pragma once
// The barriers' tests: a whole local game on the data set's stand-ins, whose
// damage display has the number of frames the test asks for, and barriers
// made on the server in the creation order at a place.
#include <cstdint>

#include "EnemyProbes.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"

struct BarrierRig {
    GameRig rig;

    explicit BarrierRig(int ledFrames = 4) : rig(fullGame()) {
        addFrameTexture(*rig.resources, rig.shipPictures, L"barrier5damageLeds", ledFrames);
        rig.addDataSetStubs(16);
    }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }

    void setPlanet(int32_t planet) {
        for (GameController* gc : {rig.serverController(), rig.clientController()})
            if (gc) gc->setPlanet(planet);
    }

    // Made on the server into the enemy layer, its navigator jumped to `at`
    // facing 0; not stepped.
    template <class T>
    T* make(Enemy* anchor = nullptr, float factor = 1.0f, float scale = 1.0f, float bend = 0.0f,
            float offset = 0.0f, const Vector& at = Vector(0.0f, 100.0f)) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(
                new T(), serverLayer(LAYER_ENEMIES), [&](T* e) { e->construct(anchor, factor, scale, bend, offset); },
                [&](T* e) { NavigatorJumpToRPC::send(e->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }
};
