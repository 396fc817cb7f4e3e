#pragma once
// A local game for the timed boss beams: an anchor made on the server (a
// probe enemy without circles, so no beam can hit it), targets of the
// players' side, beams created as their firers create them, and the client's
// view of a beam's loop.
#include <functional>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerChannel.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundChannel.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/EnemyProbes.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/effects/LoopingSound.h"
#include "game/projectiles/PlayerSideTarget.h"
#include "support/GameRig.h"

// Targets and beams stand this high in the view, clear of the players' ships
// (which enter the view after about 1.6 s).
constexpr float TIMED_BEAM_TOP = 150.0f;

struct TimedBeamRig {
    GameRig rig{fullGame()};
    ProbeEnemy* anchor = nullptr;

    TimedBeamRig() {
        rig.addDataSetStubs(4);
        anchor = makeEnemyOnServer<ProbeEnemy>(rig, GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMIES), 100);
        rig.step(2);
    }

    OqaBase* layer() const { return GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMY_BULLETS); }

    // Made on the server in the creation order into the enemy-bullet layer,
    // construct called by the hook; the client has it after a frame.
    template <class T>
    T* make(const std::function<void(T*)>& construct, T* object = nullptr) {
        T* made = nullptr;
        rig.onServer([&] {
            made = createInOrder(object ? object : new T(), layer(), [&](T* b) { construct(b); });
            // The server's copy hits harder, so that a hit still hurts once
            // the client's player shares the damage.
            if (made) made->damage = 10;
        });
        rig.step(1);
        return made;
    }

    // A probe of the players' side of radius 10 that no beam kills, standing
    // still (its previous position is where it stands). Its circle reaches
    // the client outside the copy's circle list, so a rig with targets is
    // not in lock step.
    ProbeEnemy* target(const Vector& at, bool bIntangible = false, bool bEnabled = true) {
        ProbeEnemy* e = makePlayerSideTarget(rig, at, bIntangible, bEnabled);
        rig.onServer([&] { EnemySetHitPointsRPC::send(e, 10000000, -1); });
        rig.step(1);
        rig.onServer([&] {
            for (BasicLink* l = e->collisionCircles.firstChild; l; l = l->next)
                static_cast<CollisionCircle*>(static_cast<OqaBase*>(l))->updateWorldPosition();
        });
        return e;
    }

    // The game's zoom on every peer (3 at the start).
    void zoomTo(float zoom) {
        rig.onServer([&] { GameControllerSetZoomRPC::send(GameRig::controllerOf(rig.server), zoom, 10.0f); });
        rig.step(1);
    }

    // Hits the server's probe took.
    static int hits(const ProbeEnemy* e) { return e->damageCalls; }

    bool aliveOnServer(int32_t uid) const { return rig.server->lookupObject(uid) != nullptr; }
    bool aliveOnClient(int32_t uid) const { return rig.client->lookupObject(uid) != nullptr; }
};

// The mixer channel a loop holds, or NULL.
inline MixerChannel* timedBeamChannel(const LoopingSound& loop) {
    return loop.pChannel ? getAudioMixer()->findChannel(loop.pChannel->channelId) : nullptr;
}

// Output frames of a volume ramp of that many seconds.
inline int timedBeamRampFrames(double seconds) {
    return static_cast<int>(seconds * getAudioMixer()->obtained.freq);
}
