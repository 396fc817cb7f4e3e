    /*
     * Raises the parent's damage and streak height, keeping its streak source and damage type.
     */
    #include "game/projectiles/BulletGatlingB.h"

    OQA_IMPLEMENT_HASHED_CLASS(BulletGatlingB, 0x9edbca60u, OQA_PARENT(BulletGatling), OQA_LINK_FACTORY(BulletGatlingB))

    BulletGatlingB::BulletGatlingB() {
        damage = 90;
    heightFactor = 0.85f;
}
