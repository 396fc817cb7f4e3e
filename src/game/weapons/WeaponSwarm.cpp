#include "game/weapons/WeaponSwarm.h"

#include <functional>

#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletSwarm0.h"
#include "game/projectiles/BulletSwarm1.h"
#include "game/weapons/WeaponSwarmRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(WeaponSwarm, 0xd1d97a74u, OQA_PARENT(Weapon), OQA_LINK_FACTORY(WeaponSwarm))

void WeaponSwarm::netSerializeState(Packet& packet) {
    Weapon::netSerializeState(packet);
    packet.doDoubleAsFloat(&fireInterval);
    packet.doDoubleAsFloat(&firstShotDelay);
}

void WeaponSwarm::local_setPowerLevel(int32_t level) {
    Weapon::local_setPowerLevel(level);
    // Single precision, as the values are tabled; the interval widened after.
    const float x = levelFraction(powerLevel);
    fireInterval = 0.25f - 0.201f * x;
    heatPerShot = 0.1f - 0.07f * x;
}

void WeaponSwarm::local_fire(const Vector& position, float angle) {
    const int32_t level = powerLevel;
    OqaBase* layer = playerBulletLayer();
    NetRole* role = NetRole::getCurrent();
    // Nothing is made at a negative level.
    if (level >= 0 && layer && role) {
        for (int i = 0; i < 4; ++i) {
            // From the right (y -20) to the left (y +20), 20 behind the centre.
            const Vector at = muzzlePoint(position, angle, -20.0f, static_cast<float>(i) / 3.0f * 40.0f - 20.0f);
            // The three far knots, drawn in order; the first lies on the launch point.
            auto place = [&](BulletSwarm* m) {
                m->construct(ownerInfo(), at, position.z, angle, MISSILE_SPEED);
            };
            auto knots = [&](BulletSwarm* m) {
                const Vector control(75.0f, 0.0f, 0.0f);
                m->setPath(Vector(0.0f, 0.0f, 0.0f), control);
                for (float ahead : {200.0f, 400.0f, 600.0f}) {
                    const float q = role->netRandom.getF(200.0f) - 100.0f;
                    m->setPath(Vector(ahead, q, 0.0f), control);
                }
            };
            if (level >= 20)
                createInOrder(new BulletSwarm1(), layer, [&](BulletSwarm1* m) { place(m); },
                              std::function<void(BulletSwarm1*)>([&](BulletSwarm1* m) { knots(m); }));
            else
                createInOrder(new BulletSwarm0(), layer, [&](BulletSwarm0* m) { place(m); },
                              std::function<void(BulletSwarm0*)>([&](BulletSwarm0* m) { knots(m); }));
        }
    }
    // Every shot kicks and sounds, whatever the level.
    kickBack(-16.0f, 4.0f);
    // A pitch between d - 0.05 and d + 0.05, the bounds added in double.
    const float d = levelPitchOffset(level);
    if (Sound* sound = findSoundResource(L"swarmWeaponSound"))
        playSoundAt(sound, position, static_cast<float>(static_cast<double>(d) - 0.05),
                    static_cast<float>(static_cast<double>(d) + 0.05));
}
