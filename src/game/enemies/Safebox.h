#pragma once
// An armoured safe drifting along its path while it turns about its centre.
// It never attacks; each frame of "safebox" is a damage stage, each new one
// throwing sparks and scrap. Destroyed, it explodes and the server releases
// one satellite gun of a random kind for every player in the game.
#include "game/enemies/EnemyDamageStage.h"

class Packet;
class Texture;

class Safebox : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    // Its frames are the pictures of the damage stages.
    Texture* frames = nullptr;
    // Radians per second about z; drawn in local_construct.
    float spin = 0.0f;

    // As many damage stages as "safebox" has frames; missing pictures are fatal.
    Safebox();
    ~Safebox() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct();
    // Hit points, the shared spin, the circle.
    void local_construct(ReceivedPacket* from) override;

    // Flies its path, turning at its own rate.
    void tick(double time, double delta) override;
    // The stage's state, then the spin as a half float. A peer's spin that
    // is not finite marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // The stage's frame.
    void showDamageStage() override;
    // Clients: sparks, scrap, a clang and a little camera shake.
    void onDamageStageChanged() override;
    // Clients: a ricochet unless it killed.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points; the server's satellites, one a player; clients: the explosion.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;

    // The turn rate from the two shared draws: a sign draw (0 or 1) and a
    // fraction f of pi: sign x (f - pi/2).
    static float spinFor(int32_t signDraw, float f);
};
