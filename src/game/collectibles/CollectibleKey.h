#pragma once
// The key: a falling pick-up over a glow, worth 11,111 points. On the
// machine of the player who takes it, while that player is still in the
// game, it adds one to the current profile's keys, the currency of the
// unlockables.
#include <memory>

#include "game/collectibles/CollectibleGravityBounce.h"

class GodCorona;
class Texture;

class CollectibleKey : public CollectibleGravityBounce {
    OQA_DECLARE_CLASS();

public:
    Texture* keyFrames = nullptr;
    // The key animation's phase in [0, 1); differs between peers.
    float phase = 0.0f;
    // Drawn behind the key; owned, not a child. NULL without resources.
    std::unique_ptr<GodCorona> glow;

    // Worth 11,111 points; the first key frame, the glow, a random phase.
    CollectibleKey();
    ~CollectibleKey() override;

    // The falling tick; clients then move the glow's ripples and animate
    // the key through all of its frames.
    void tick(double time, double delta) override;
    // The glow at the key's position, then the key.
    void render() override;
    // The profile's key, the bonus and the sound for the collector's player.
    void local_collect(CollisionCircle* collector) override;

    // Sender of the construct record in CollectibleKeyRPCs.h.
    void construct(const Vector& where);
    // The falling base's construct, taking a position: the shared random
    // throw, the position, one key more spawned.
    void local_construct(Vector where) override;
};
