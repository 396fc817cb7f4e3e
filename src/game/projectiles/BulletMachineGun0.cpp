    /*
     * Sets the streak, the damage and a hit flash three quarters of the base size.
     */
    #include "game/projectiles/BulletMachineGun0.h"

    OQA_IMPLEMENT_HASHED_CLASS(BulletMachineGun0, hashClassName(L"BulletMachineGun0"), OQA_PARENT(BulletMachineGun), OQA_LINK_FACTORY(BulletMachineGun0))

    BulletMachineGun0::BulletMachineGun0() {
        setStreakSource(L"bulletMachineGun:0");
    damage = 70;
    flareSize = 0.75f;
}
