#pragma once
// Bullet kinds for tests: a hyper-gun shot that notes its stop and hit calls
// on every peer, and a plain bullet.
#include <cstdint>
#include <vector>

#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletHyperGun1.h"

class CountingHyperShot : public BulletHyperGun1 {
    OQA_DECLARE_CLASS();

public:
    // 's' stop, 'h' hit, by the side it ran on; kept past the bullet's deletion.
    struct Call {
        bool bOnServer;
        int32_t uid;
        char kind;
        float value;
    };
    static std::vector<Call> calls;
    static int count(int32_t uid, bool bOnServer, char kind);

    void local_stopAt(float distance) override;
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};

// The base as it is, a kind that neither moves nor tests.
class ProbeShot : public Bullet {
    OQA_DECLARE_CLASS();
};
