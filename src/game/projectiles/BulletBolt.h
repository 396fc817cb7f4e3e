#pragma once
// The enemies' plain energy shot: an animated sprite that flies straight at
// a constant speed, hurts the first player-side circle it touches and goes
// when the server no longer sees it. It has no owning player, so it counts
// for no statistics. Each kind names its frames; each peer starts the
// animation at its own phase, and the server never animates (its debug skin's
// bounds decide its visibility test).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class Texture;

class BulletBolt : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // The animation's frames, in atlas order; every kind sets them.
    Texture* frames = nullptr;
    // Animation cycles per second.
    float animationRate = 1.0f;
    // 0 to 1; this peer's own.
    float animationPhase = 0.0f;
    // World units per second.
    float speed = 0.0f;
    // Uniform scale, applied after replication.
    float uniformScale = 1.0f;

    // The skin "debugGroup:0" until a client's first tick.
    BulletBolt();
    ~BulletBolt() override = default;

    // Every peer flies. Server: the first live player-side circle hit, then
    // removal once out of sight. Clients: the animation.
    void tick(double time, double delta) override;
    // GameObject's state, speed and scale as halves, the colour packed. A
    // peer's non-finite speed or scale marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // The uniform scale.
    void netPostReplicate() override;

    // Sender of local_construct on every peer. colour is 0xAARRGGBB; z does
    // not travel (0 everywhere).
    void construct(uint32_t colour, const Vector& position, float z, float angle, float newSpeed, float newScale);
    // No owner, place, heading and turn, speed and scale, the colour with red
    // and blue exchanged. A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, uint32_t colour, Vector position, float angle, float newSpeed,
                                 float newScale);

protected:
    // Sets the frames and the rate of the kinds.
    void setFrames(const wchar_t* textureName);

private:
    // The server's hit test, then its removal once out of sight.
    void server_testHits();
    // A client's next frame.
    void animate(double delta);
};
