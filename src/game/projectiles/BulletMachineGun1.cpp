    /*
     * Sets the streak and the damage; the flash size repeats the base default of 1.0.
     */
    #include "game/projectiles/BulletMachineGun1.h"

    OQA_IMPLEMENT_HASHED_CLASS(BulletMachineGun1, hashClassName(L"BulletMachineGun1"), OQA_PARENT(BulletMachineGun), OQA_LINK_FACTORY(BulletMachineGun1))

    BulletMachineGun1::BulletMachineGun1() {
        setStreakSource(L"bulletMachineGun:1");
    damage = 100;
    flareSize = 1.0f;
}
