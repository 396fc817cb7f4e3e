#pragma once
// The submarine's torpedo: it flies straight at a constant speed; the server
// hurts the first player-side circle it touches and removes it on a hit or
// out of sight. Clients turn its propeller (every frame of its texture but
// the last, the hull) and, at high detail, trail air bubbles behind it.
#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"
#include "game/projectiles/Bullet.h"

class Packet;
class Texture;

class BulletTorpedo : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // The propeller's frames, then the hull.
    Texture* frames = nullptr;
    // Seconds since the last bubble.
    double bubbleTimer = 0.0;
    // Seconds until the next bubble.
    double bubbleInterval = 0.1;
    // Drawn over the hull, in the hull skin's coordinates.
    Renderable propeller;
    // 0 to 1, eight cycles a second; this peer's own.
    float animationPhase = 0.0f;
    // World units per second.
    float speed = 0.0f;

    // The frames "torpedo"; the hull (the last frame) as its skin.
    BulletTorpedo();
    ~BulletTorpedo() override = default;

    // Every peer flies. Server: the first live circle touched, removal out of
    // sight. Clients: the propeller and the bubbles.
    void tick(double time, double delta) override;
    // The hull, then the propeller.
    void render() override;
    // GameObject's state, then the speed as a half. A peer's non-finite
    // speed marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // Clients turn the propeller to their own phase at once: a copy made by
    // a join while the game is paused is drawn before it ever ticks.
    void netPostReplicate() override;

    // Sender of local_construct on every peer; z does not travel.
    void construct(const Vector& where, float z, float angle, float newSpeed);
    // No owner, place, heading and turn, speed. A peer's non-finite number
    // is malformed.
    virtual void local_construct(ReceivedPacket* from, Vector where, float angle, float newSpeed);

private:
    void turnPropeller(double delta);
    void trailBubbles(double delta);
};
