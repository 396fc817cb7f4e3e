#pragma once
// The saucers' tests: a whole local game on the data set's stand-ins (every
// picture 16 frames, the hull as many as the test asks for), saucers and wrecks made on the
// server in the creation order at a place, and hits from a plain shooter.
#include <cstdint>
#include <vector>

#include "EnemyProbes.h"
#include "engine/audio/Sound.h"
#include "engine/core/object/OqaBasePointer.h"
#include "fx/SoundGroup.h"
#include "game/controller/GameController.h"
#include "game/enemies/UfoSaucer.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/GameRig.h"
#include "support/ShipPictures.h"

struct SaucerRig {
    GameRig rig;

    // The hull ("ufoSaucer") with hullFrames frames, every other picture 16.
    explicit SaucerRig(int hullFrames = 16, const GameRig::Setup& setup = fullGame()) : rig(setup) {
        addFrameTexture(*rig.resources, rig.shipPictures, L"ufoSaucer", hullFrames);
        rig.addDataSetStubs(16);
    }

    OqaBase* layer(NetRole* role, PlayLayer which) const {
        return GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which));
    }
    OqaBase* serverLayer(PlayLayer which) const { return layer(rig.server, which); }

    void setPlanet(int32_t planet) {
        for (GameController* gc : {rig.serverController(), rig.clientController()})
            if (gc) gc->setPlanet(planet);
    }

    // A saucer kind made on the server into the enemy layer, its navigator
    // jumped to `at` facing `facing`; not stepped.
    template <class T>
    T* make(const Vector& at = Vector(0.0f, 100.0f), float facing = 0.0f) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(
                new T(), serverLayer(LAYER_ENEMIES), [](T* e) { e->construct(); },
                [&](T* e) { NavigatorJumpToRPC::send(e->navigator.get(), at, facing, nullptr); });
        });
        return made;
    }

    // A wreck made on the server straight into the enemy layer.
    UfoSaucerWreck* wreck(const Vector& at, float angle, const Vector& velocity) {
        UfoSaucerWreck* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<UfoSaucerWreck>(new UfoSaucerWreck(), serverLayer(LAYER_ENEMIES),
                                                 [&](UfoSaucerWreck* w) { w->construct(at, 0.0f, angle, velocity, 0.0f); });
        });
        return made;
    }

    // A plain object on every peer, owned by nobody.
    GameObject* shooter() {
        GameObject* made = nullptr;
        rig.onServer([&] { made = createInOrder(new GameObject(), rig.serverController(), [](GameObject*) {}); });
        return made;
    }

    // A hit of that many points (damage type 1, uncapped) at the enemy's centre.
    void hit(Enemy* e, GameObject* by, int32_t amount) {
        rig.onServer([&] { e->takeDamage(nullptr, by, amount, 1, false, nullptr, e->position); });
    }

    // Children of a layer on a role that are of class T.
    template <class T>
    std::vector<T*> childrenOf(NetRole* role, PlayLayer which) const {
        std::vector<T*> found;
        for (BasicLink* link = layer(role, which)->firstChild; link; link = link->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link))) found.push_back(t);
        return found;
    }

    // Plays started of every sound in a group.
    int groupStarts(const wchar_t* name) const {
        int n = 0;
        SoundGroup* group = findSoundGroupResource(name);
        for (BasicLink* link = group ? group->sounds.firstChild : nullptr; link; link = link->next)
            if (auto* s = dynamic_cast<Sound*>(static_cast<OqaBasePointer*>(link)->pObject.get()))
                n += rig.soundStarts(s);
        return n;
    }
};
