#pragma once
// A tumbling lump of ice thrown across the play field: it falls, spins,
// breaks on the scenery's terrain and splits into two smaller rocks when
// shot. Sizes 2 (large), 1 (medium) and 0 (small, which does not split).
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/enemies/Enemy.h"

class Packet;
class Texture;

class IceRock : public Enemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LARGE = 2;
    // Pictures (and circle sets) of the "iceRocks" texture.
    static constexpr int32_t SHAPES = 5;
    // Downwards, units per second squared.
    static constexpr float GRAVITY = 64.0f;
    // Slower impacts vanish without breaking.
    static constexpr float BREAK_SPEED = 50.0f;

    bool bDropsCoin = true;
    int32_t shape = 0;
    int32_t chunkSize = LARGE;
    Vector velocity;
    Texture* pRockTexture = nullptr;
    // Radians per second about z.
    float spin = 0.0f;

    // The rock pictures; a gift and an atom, each at 1 in 60.
    IceRock();
    ~IceRock() override = default;

    // Sends the set-up to every peer and runs it here: the depth travels as 0.
    void construct(int32_t newChunkSize, const Vector& where, float speed, float newHeading);
    // Picture, place, turn, spin and scale from the shared generator in that
    // order, 10 hit points and the circles of the picture. A peer's size
    // outside 0-2 or non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, int32_t newChunkSize, Vector where, float depth, float speed,
                                 float newHeading);
    // A new, unregistered rock of this kind.
    virtual IceRock* createChunk();
    // Every peer: the chunks of a terrain impact; clients: its sound and shake.
    void local_bounce(ReceivedPacket* from, Vector where, Vector impactVelocity, float normalAngle);

    // Falls and turns; the server breaks it on the terrain and removes it
    // once it has left the field moving away.
    void tick(double time, double delta) override;
    // Points and drops; the server's coin and two chunks; clients' sparks and crack.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Enemy's state, velocity (x, y halves), chunk size and shape (varints),
    // spin (half). A peer's size or shape out of range is malformed.
    void netSerializeState(Packet& packet) override;
    // Circles listed; points by wave and size; the picture of the shape.
    void netPostReplicate() override;

    // Per chunk size 0-2: scale (times the zoom), base points, the death
    // split's and the bounce's half angles.
    static float scaleOf(int32_t size);
    static int32_t basePointsOf(int32_t size);
    static float deathHalfAngleOf(int32_t size);
    static float bounceHalfSpreadOf(int32_t size);

private:
    // Server: the first terrain under p that is used for collisions.
    void server_checkTerrain(const Vector& p);
    // Every peer: a chunk of the next size down, into the enemy layer.
    void makeChunk(const Vector& where, float speed, float newHeading);
};
