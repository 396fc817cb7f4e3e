    /*
     * Replaces the parent's damage 70 and height 0.5; everything else is inherited.
     */
    #include "game/projectiles/BulletGatlingC.h"

    OQA_IMPLEMENT_HASHED_CLASS(BulletGatlingC, 0x9edbca61u, OQA_PARENT(BulletGatling), OQA_LINK_FACTORY(BulletGatlingC))

    BulletGatlingC::BulletGatlingC() {
        damage = 120;
    heightFactor = 1.0f;
}
