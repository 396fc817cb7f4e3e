#pragma once
// The tests of the armoured enemies that take no construct arguments: a
// whole local game on the data set's stand-ins, enemies made on the server in
// the creation order at a place, and counts of what reached a layer or the
// speakers.
#include <cstdint>

#include "EnemyProbes.h"
#include "engine/audio/Sound.h"
#include "engine/core/object/OqaBasePointer.h"
#include "fx/SoundGroup.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"

struct ArmouredRig {
    GameRig rig;

    // safeboxFrames: the stand-in "safebox" frames, one damage stage each.
    explicit ArmouredRig(int safeboxFrames = 4, int32_t gameType = 0) : rig(fullGame(gameType)) {
        addFrameTexture(*rig.resources, rig.shipPictures, L"safebox", safeboxFrames);
        rig.addDataSetStubs(16);
    }

    OqaBase* serverLayer(PlayLayer which) const {
        return rig.serverController()->getLayer(static_cast<PlayLayer>(which));
    }
    OqaBase* clientLayer(PlayLayer which) const {
        return rig.clientController()->getLayer(static_cast<PlayLayer>(which));
    }

    void setPlanet(int32_t planet) {
        for (GameController* gc : {rig.serverController(), rig.clientController()})
            if (gc) gc->setPlanet(planet);
    }

    // Made on the server into the enemy layer, its navigator jumped to `at`
    // facing 0; not stepped.
    template <class T>
    T* make(const Vector& at = Vector(0.0f, 100.0f)) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(
                new T(), serverLayer(LAYER_ENEMIES), [](T* e) { e->construct(); },
                [&](T* e) { NavigatorJumpToRPC::send(e->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }

    // A hit by nothing on the server at a point.
    void hit(Enemy* e, int32_t amount, const Vector& at, int32_t type = 0, bool bCapped = false) {
        rig.onServer([&] { e->takeDamage(nullptr, nullptr, amount, type, bCapped, nullptr, at); });
    }

    // Children of a layer of that class.
    template <class T>
    static int countIn(OqaBase* layer) {
        int n = 0;
        for (BasicLink* link = layer ? layer->firstChild : nullptr; link; link = link->next)
            if (dynamic_cast<T*>(static_cast<OqaBase*>(link))) ++n;
        return n;
    }

    // Starts of every member of a sound group.
    int groupStarts(const wchar_t* name) const {
        SoundGroup* group = findSoundGroupResource(name);
        int n = 0;
        if (!group) return 0;
        for (BasicLink* link = group->sounds.firstChild; link; link = link->next)
            n += rig.soundStarts(static_cast<Sound*>(static_cast<OqaBasePointer*>(link)->pObject.get()));
        return n;
    }
};
