#pragma once
// A wide red beam streak made by class ID only: tested 32 units wide at
// three times its picture's size, no damage type; its hit always shows a
// large slow flash, whatever the detail setting.
#include "game/projectiles/BulletFast.h"

class BulletThickLaserRed : public BulletFast {
    OQA_DECLARE_CLASS();

public:
    BulletThickLaserRed();
    ~BulletThickLaserRed() override = default;

    // The hit, then its flash on a presenting client.
    void local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector position) override;
};
