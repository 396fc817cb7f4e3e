#pragma once
// A game of SatelliteGame (pictures stubbed with 8 frames) whose ship is in
// play at the centre, with satellite guns docked and the owner's alternate
// fire held or let go frame by frame, as its records carry it to the server.
#include <string>
#include <vector>

#include "SatelliteRig.h"
#include "game/attachments/SatelliteMicrogun.h"

// A microgun that logs the handlers its remote calls run, on its own peer.
class TriggerLogMicrogun : public SatelliteMicrogun {
    OQA_DECLARE_CLASS();

public:
    std::vector<std::string> log;

    void local_fire(const Vector& at, float z, float angle) override;
    void local_onTriggerPressed() override;
    void local_onTriggerReleased() override;
    void local_startFiring() override;
    void local_stopFiring() override;
};

class SatelliteGunGame : public SatelliteGame {
public:
    // The owner holds the alternate fire in the frames that follow.
    bool bHolding = false;

    explicit SatelliteGunGame(int frames = 8);

    // Dropped next to the ship and docked into the dock; the client has it.
    template <class T>
    T* mount(int dockIndex, T* gun = new T()) {
        T* made = drop(Vector(40.0f * static_cast<float>(dockIndex) - 100.0f, 60.0f, 0.0f), Vector(0, 0, 0), gun);
        dock(dockIndex, made);
        return made;
    }
    // n frames, the alternate fire latched in each while bHolding.
    void frames(int n);
    // The live children of the role's player-bullet layer that are T.
    template <class T>
    std::vector<T*> shots(NetRole* role) const {
        std::vector<T*> found;
        OqaBase* layer = controllerOf(role)->getLayer(LAYER_PLAYER_BULLETS);
        for (BasicLink* l = layer->firstChild; l; l = l->next)
            if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && isLive(l)) found.push_back(t);
        return found;
    }
};
