#pragma once
// The egg that chickens drop: a bullet that flies straight at a constant
// speed, hurts the first ship it touches and breaks with a splash once it
// falls below the floor. The server decides every ending (off screen, the
// floor, a hit); clients only move their copies and show the splash.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/projectiles/Bullet.h"

class Packet;
class Texture;

class Egg5 : public Bullet {
    OQA_DECLARE_CLASS();

public:
    // Units per second; direction times speed, z always 0.
    Vector velocity;
    // How far below the floor line the egg may fall before it breaks,
    // this peer's own draw in [-16, 0): only the server's copy decides.
    float breakOffset = 0.0f;
    // The frame of "egg" shown: the egg's size and its shooter's kind. It
    // travels in the state, since a joiner gets no construct call.
    int32_t frame = 0;

    // The skin "egg:0".
    Egg5();
    ~Egg5() override = default;

    // Every peer flies; the server removes, breaks and hits.
    void tick(double time, double delta) override;
    // GameObject's state, the velocity's x and y as halves, then the frame
    // (the egg's size and its shooter's kind, which nothing else carries to
    // a joiner). A peer's non-finite velocity or a frame outside "egg"
    // marks the packet malformed.
    void netSerializeState(Packet& packet) override;

    // Sender of local_construct on every peer; position's z travels as 0.
    // The egg's frame pair follows from the scale: each halving above 1.01
    // steps to the next larger pair; bEvenFrames picks the pair's first.
    void construct(bool bEvenFrames, const Vector& where, float z, float angle, float speed, float newScale);
    // A peer's non-finite number is malformed.
    virtual void local_construct(ReceivedPacket* from, bool bEvenFrames, Vector where, float z, float angle,
                                 float speed, float newScale);
    // Clients: the splash and its sound (sent by the server at the floor).
    void breakEgg();
    void local_breakEgg();

    // The frame index and the scale left for a requested scale, with an
    // egg texture of frameCount frames.
    static int frameForScale(float requestedScale, int frameCount, bool bEvenFrames, float* remainingScale);

private:
    // frame of the egg's frames, when it is one and differs from the skin.
    void showFrame(Texture* frames);
    // The server's endings, in this order: off screen, below the floor, a hit.
    void server_tick();
};
