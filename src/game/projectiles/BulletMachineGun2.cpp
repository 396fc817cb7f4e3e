    /*
     * Sets the streak, the damage and a hit flash a quarter larger than the base size.
     */
    #include "game/projectiles/BulletMachineGun2.h"

    OQA_IMPLEMENT_HASHED_CLASS(BulletMachineGun2, hashClassName(L"BulletMachineGun2"), OQA_PARENT(BulletMachineGun), OQA_LINK_FACTORY(BulletMachineGun2))

    BulletMachineGun2::BulletMachineGun2() {
        setStreakSource(L"bulletMachineGun:2");
    damage = 150;
    flareSize = 1.25f;
}
