#pragma once
// The ice rocks', jellyfish's and thunders' tests: a whole local game on the
// data set's stand-ins with five rock pictures, makers that build these
// enemies on the server in the creation order, a scenery level of terrain
// for the server, and a ship-side probe with one listed circle.
#include <cstdint>
#include <memory>
#include <vector>

#include "HazardRig.h"
#include "game/enemies/IceRock.h"
#include "game/enemies/Jellyfish.h"
#include "game/enemies/Thunder.h"

class EditorLevel;
class EditorTerrain;

struct IceRig {
    GameRig rig;
    // The server's scenery level while a test sets one.
    std::unique_ptr<EditorLevel> level;

    IceRig();
    ~IceRig();

    GameController* server() const { return rig.serverController(); }
    OqaBase* serverLayer(PlayLayer which) const { return server()->getLayer(static_cast<PlayLayer>(which)); }
    // Both peers' wave within the planet.
    void setWaveInPlanet(int32_t wave);

    // A rock of class T made and constructed on the server; not stepped.
    template <class T = IceRock>
    T* rock(int32_t size, const Vector& at, float speed, float heading) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(new T(), serverLayer(LAYER_ENEMIES),
                                    [&](T* r) { r->construct(size, at, speed, heading); });
        });
        return made;
    }
    // A jellyfish of class T at the place; not stepped.
    template <class T = Jellyfish>
    T* jellyfish(const Vector& at) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder<T>(
                new T(), serverLayer(LAYER_ENEMIES), [](T* j) { j->construct(); },
                [&](T* j) { NavigatorJumpToRPC::send(j->navigator.get(), at, 0.0f, nullptr); });
        });
        return made;
    }
    // A thunder set up by the boss's two knots (straight from a to b); not stepped.
    Thunder* thunder(const Vector& a, const Vector& b);

    // The server's scenery level gets a terrain of 64 columns 32 apart,
    // edges at +1000 and -1000 about the origin, every upper normal n.
    EditorTerrain* addTerrain(const Vector& normal);

    // The server's level goes, terrain and all.
    void dropLevel();
    // On the server, every enemy and collectible is deleted; two frames pass.
    void clearEnemiesAndCollectibles();

    // A probe with one listed circle at the place, on the server; not stepped.
    HitProbe* probe(float x, float y, float radius);
    // A shot of the server's first player, to hit with.
    GameObject* shooter();

    // Live children of class T of a layer on a role.
    template <class T>
    static std::vector<T*> liveIn(NetRole* role, PlayLayer which) {
        std::vector<T*> found;
        for (BasicLink* link = GameRig::controllerOf(role)->getLayer(static_cast<PlayLayer>(which))->firstChild; link;
             link = link->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(link)); t && !t->bDestroyRequested)
                found.push_back(t);
        return found;
    }
    // Plays started of the named stub sound.
    int starts(const wchar_t* sound) { return rig.soundStarts(rig.addSound(sound)); }
};
