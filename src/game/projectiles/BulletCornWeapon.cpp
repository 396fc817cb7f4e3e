    /*
     * Supplies the streak, without which the base shows nothing, and the damage.
     */
    #include "game/projectiles/BulletCornWeapon.h"

    OQA_IMPLEMENT_HASHED_CLASS(BulletCornWeapon, 0x7d4c266bu, OQA_PARENT(BulletCorn), OQA_LINK_FACTORY(BulletCornWeapon))

    BulletCornWeapon::BulletCornWeapon() {
        setStreakSource(L"bulletCorn:0");
    damage = 400;
}
