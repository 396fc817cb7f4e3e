#pragma once
// What chicks drop: a bullet that flies straight at a constant speed, hurts
// the first player-side circle it touches (8 units of reach, whatever its
// scale) and goes when the server no longer sees it. Each client animates
// its own copy, one cycle a second; the server keeps the debug skin, whose
// bounds decide its visibility test.
#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class Texture;

class BulletDroppings : public Bullet {
    OQA_DECLARE_CLASS();

public:
    Texture* frames = nullptr;
    // World units per second.
    float speed = 0.0f;
    // 0 to 1; this peer's own.
    float animationPhase = 0.0f;

    // The frames "bulletDroppings"; the skin "debugGroup:0".
    BulletDroppings();
    ~BulletDroppings() override = default;

    void tick(double time, double delta) override;
    // GameObject's state, then the speed as a half. A peer's non-finite
    // speed marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // Clients show the frame of their own phase at once: a copy made by a
    // join while the game is paused is drawn before it ever ticks.
    void netPostReplicate() override;

    // Sender of local_construct on every peer; z does not travel (0 everywhere).
    void construct(const Vector& where, float z, float angle, float newSpeed, float newScale);
    // No owner, place, heading and turn, speed, and the scale at once. A
    // peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed, float newScale);

private:
    void server_testHits();
    void animate(double delta);
};
