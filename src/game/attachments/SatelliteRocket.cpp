/*
 * Fires one rocket per press and shows those left as a rack that moves up after each shot. The
 * base class times the presses and counts the rounds; a shot here restarts the reload value. Each
 * client tick moves that value on and rebuilds the whole rack from it and from the rounds left, so
 * the rack needs no state of its own and follows a replicated count without a further step.
 */
#include "game/attachments/SatelliteRocket.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletRocket.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteRocket, hashClassName(L"SatelliteRocket"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteRocket))

namespace {

constexpr float ROCKET_SPEED = 100.0f;

// One place of the rack: where it slides from and to (satellite frame), its
// size and colour at both ends, and how many rockets must remain to show it.
struct RackPlace {
    float fromX, fromY, toX, toY;
    float scaleFrom, scaleTo;
    uint32_t colourFrom, colourTo;
    int32_t needed;
};
// Each place starts with the position, size and colour in which the place behind it ends. After a
// shot the rockets left therefore appear where they stood and slide forward without a jump.
constexpr RackPlace RACK[3] = {
    {-15.0f, 10.0f, -10.0f, 10.0f, 0.0f, 0.5f, 0x00808080u, 0xff808080u, 3},
    {-10.0f, 10.0f, -5.0f, -10.0f, 0.5f, 0.75f, 0xff808080u, 0xffccccccu, 2},
    {-5.0f, -10.0f, 0.0f, 0.0f, 0.75f, 1.0f, 0xffccccccu, 0xffffffffu, 1},
};

}  // namespace

SatelliteRocket::SatelliteRocket() {
    satelliteKind = KIND_ROCKET;
    ammunition = 3;
    spinUpTime = 0.0;
    // Far longer than a normal hold, so the next rocket takes a new press. If that comes within
    // minShotGap, the rocket leaves when the gap is over, provided the trigger is still held.
    fireInterval = 999.0;
    minShotGap = 3.0;
    // Starts as if reloaded, so a new satellite shows its rack in place.
    reload.setValue(1.0f);
    Skin* rocket = findGameResource<Skin>(L"satelliteRocket:0");
    for (Renderable* r : {&rocketA, &rocketB, &rocketC}) {
        r->pSkin = rocket;
        r->bSkipVisibility = true;
        r->updateVisuals();
    }
}

void SatelliteRocket::local_fire(const Vector& at, float z, float angle) {
    SatelliteWeapon::local_fire(at, z, angle);
    PlayerInfo* owner = playerOwner.get();
    createInOrder(new BulletRocket(), playerBulletLayer(),
                  [&](BulletRocket* b) { b->construct(owner, at, z, angle, ROCKET_SPEED); });
    reload.setValue(0.0f);
    reload.setTarget(1.0f);
    playAt(L"satelliteRocketFire", at, 0.0f, 0.0f);
}

void SatelliteRocket::tick(double time, double delta) {
    SatelliteWeapon::tick(time, delta);
    clientOnly([&] {
        // Moved on before placeRack, which reads the value.
        reload.tick(time, delta);
        placeRack();
    });
}

void SatelliteRocket::placeRack() {
    // The slide waits for half the reload: a value of 0.5 gives 0, 0.75 gives 0.5 and 1 gives 1.
    const float t = std::clamp((reload.value - 0.5f) * 2.0f, 0.0f, 1.0f);
    // Widened to 64 bits so that no pair of 32-bit counts can overflow the subtraction.
    const int64_t remaining = static_cast<int64_t>(ammunition) - roundsFired;
    Renderable* rack[3] = {&rocketA, &rocketB, &rocketC};
    for (int i = 0; i < 3; ++i) {
        const RackPlace& place = RACK[i];
        Renderable* r = rack[i];
        r->position =
            Vector(place.fromX + (place.toX - place.fromX) * t, place.fromY + (place.toY - place.fromY) * t, 0.0f);
        const float s = place.scaleFrom + (place.scaleTo - place.scaleFrom) * t;
        r->scale = Vector(s, s, 1.0f);
        lerpColor(&r->color, place.colourFrom, place.colourTo, t);
        r->postXform = Xform;
        // After one shot 2 rockets remain: rocketA, which needs 3, is hidden, while rocketB and
        // rocketC stay.
        r->bHidden = remaining < place.needed;
        r->updateVisuals();
    }
}

void SatelliteRocket::updateLook() {
    SatelliteWeapon::updateLook();
    clientOnly([&] { placeRack(); });
}

void SatelliteRocket::render() {
    Satellite::render();
    rocketA.render();
    rocketB.render();
    rocketC.render();
}
