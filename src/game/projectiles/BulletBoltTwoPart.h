#pragma once
// A bolt drawn in two layers: the bolt's own frames behind, a front layer of
// its own frames and colour over it. The front follows the bolt's place,
// turn and scale and animates at the bolt's phase, each layer cycling
// through its own frame count.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"
#include "game/projectiles/BulletBolt.h"

class Packet;
class Texture;

class BulletBoltTwoPart : public BulletBolt {
    OQA_DECLARE_CLASS();

public:
    // The front layer's frames; every kind sets them.
    Texture* frontFrames = nullptr;
    // Drawn over the bolt; never culled on its own.
    Renderable front;

    BulletBoltTwoPart();
    ~BulletBoltTwoPart() override = default;

    // The bolt's tick; then, on clients, the front follows and animates.
    void tick(double time, double delta) override;
    // The bolt, then the front.
    void render() override;
    // The bolt's state, then the front colour packed.
    void netSerializeState(Packet& packet) override;
    // The bolt's, then on clients the front at once.
    void netPostReplicate() override;

    // Sender of the two-colour local_construct on every peer; colours are
    // 0xAARRGGBB; z does not travel (0 everywhere).
    void construct(uint32_t backColour, uint32_t frontColour, const Vector& position, float z, float angle,
                   float newSpeed, float newScale);
    // The bolt's construct with the back colour, then the front colour with
    // red and blue exchanged.
    virtual void local_construct(ReceivedPacket* from, uint32_t backColour, uint32_t frontColour, Vector position,
                                 float angle, float newSpeed, float newScale);
    using BulletBolt::local_construct;

protected:
    // The back and front frames of a kind.
    void setFrames(const wchar_t* backName, const wchar_t* frontName);

private:
    void followAndAnimateFront();
};
