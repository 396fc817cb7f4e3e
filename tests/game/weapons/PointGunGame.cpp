/*
 * Fires a ship's gun in a game with a server and a client and turns the resulting bullets into
 * text or a comparison that tests can check. A shot is found by counting the server's bullets
 * before firing and taking those past that count afterwards. Its pattern is measured from the
 * position and heading rounded through half floats, read before the gun fires. Copies on another
 * peer are matched to the server's bullets by object UID and compared bit for bit.
 */
#include "PointGunGame.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <typeinfo>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/BulletIon.h"
#include "game/weapons/Weapon.h"

namespace {

float pointGunHalf(float v) { return Packet::halfToFloat(Packet::floatToHalf(v)); }

// The registered name of a bullet's class, without its hashed form.
std::string bulletClassName(const Bullet* b) {
    // Dereferencing gives the bullet's actual class, not Bullet: "9BulletIon" becomes "BulletIon",
    // and a name without leading digits stays whole.
    const std::string name = typeid(*b).name();
    // Itanium names are "<length><name>".
    size_t i = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    return name.substr(i);
}

}  // namespace

PointGunGame::PointGunGame() {
    addDataSetStubs();
    intoPlayUnshielded();
}

void PointGunGame::install(int32_t type, int32_t level) {
    serverDoes([&] { PlayerObjectInstallWeaponRPC::send(serverShip(), type, level); });
}

Weapon* PointGunGame::serverGun() const { return serverShip()->primaryWeapon.get(); }

Weapon* PointGunGame::clientGun(GameClient* which) const {
    // With no client given, the game's own client is searched for the twin of the server's gun.
    return twin<Weapon>(which ? which : client, serverGun()->objectUID);
}

std::vector<Bullet*> PointGunGame::bulletsOn(NetRole* role) {
    std::vector<Bullet*> out;
    for (BasicLink* l = controllerOf(role)->getLayer(LAYER_PLAYER_BULLETS)->firstChild; l; l = l->next)
        if (auto* b = dynamic_cast<Bullet*>(static_cast<OqaBase*>(l)); b && !b->bDestroyRequested) out.push_back(b);
    return out;
}

std::vector<Bullet*> PointGunGame::fireOnServer() {
    // The slice below relies on new bullets joining the end of the layer and on no older one
    // leaving it while the gun fires; a shot that makes none gives an empty list.
    const size_t before = bulletsOn(server).size();
    onServer([&] { serverGun()->fire(); });
    std::vector<Bullet*> all = bulletsOn(server);
    return std::vector<Bullet*>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
}

std::vector<Bullet*> PointGunGame::fireExactly(const Vector& position, float angle) {
    const size_t before = bulletsOn(server).size();
    auto runOn = [&](NetRole* role, Weapon* gun) {
        // Both flags are raised so that local_fire runs its server and client parts in one call,
        // then put back so later frames see the role as it was.
        const bool bSavedServer = role->bExecutesOnServer, bSavedClient = role->bExecutesOnClient;
        role->bExecutesOnServer = true;
        role->bExecutesOnClient = true;
        gun->local_fire(position, angle);
        role->bExecutesOnServer = bSavedServer;
        role->bExecutesOnClient = bSavedClient;
    };
    onServer([&] { runOn(server, serverGun()); });
    onClient([&] { runOn(client, clientGun()); });
    std::vector<Bullet*> all = bulletsOn(server);
    return std::vector<Bullet*>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
}

Vector PointGunGame::firePosition() const {
    return Vector(pointGunHalf(serverShip()->position.x), pointGunHalf(serverShip()->position.y), 0.0f);
}

float PointGunGame::fireAngle() const { return pointGunHalf(serverShip()->heading); }

std::string PointGunGame::describe(const std::vector<Bullet*>& shots, const Vector& at, float angle) {
    std::ostringstream out;
    for (const Bullet* b : shots) {
        // Rotating by minus the angle makes x the distance ahead and y the distance to the left.
        // Facing up (pi/2), a bullet 10 above and 5 left of the start has dx = -5 and dy = 10,
        // which gives 10 and 5.
        const float dx = b->position.x - at.x, dy = b->position.y - at.y;
        // Back into the ship's frame.
        const float lx = dx * std::cos(angle) + dy * std::sin(angle);
        const float ly = -dx * std::sin(angle) + dy * std::cos(angle);
        // A heading pi/32 past the ship's gives 2.
        const long turn = std::lround((b->heading - angle) / (PI / 64.0f));
        out << (out.tellp() > 0 ? "; " : "") << bulletClassName(b) << " " << std::lround(lx) << " "
            << std::lround(ly) << " " << turn;
    }
    return out.str();
}

testing::AssertionResult PointGunGame::bulletsAlikeOn(NetRole* role) const {
    return bulletsAlikeOn(role, bulletsOn(server));
}

// Checks one way only: extra bullets on the role go unnoticed, and an empty list succeeds.
testing::AssertionResult PointGunGame::bulletsAlikeOn(NetRole* role, const std::vector<Bullet*>& onServer) {
    for (Bullet* a : onServer) {
        auto* b = twin<Bullet>(role, a->objectUID);
        if (!b) return testing::AssertionFailure() << "no twin of bullet " << a->objectUID;
        if (typeid(*a) != typeid(*b)) return testing::AssertionFailure() << "bullet " << a->objectUID << "'s class";
        const float mine[] = {a->position.x, a->position.y, a->position.z, a->heading};
        const float theirs[] = {b->position.x, b->position.y, b->position.z, b->heading};
        if (std::memcmp(mine, theirs, sizeof mine) != 0)
            return testing::AssertionFailure() << "bullet " << a->objectUID << " at " << a->position.x << ", "
                                               << a->position.y << " vs " << b->position.x << ", " << b->position.y;
        auto* ionA = dynamic_cast<BulletIon*>(a);
        auto* ionB = dynamic_cast<BulletIon*>(b);
        // The class check above means ionB is set whenever ionA is.
        if (ionA && std::memcmp(&ionA->speed, &ionB->speed, sizeof(float)) != 0)
            return testing::AssertionFailure() << "ion bullet " << a->objectUID << "'s speed";
    }
    return testing::AssertionSuccess();
}

std::string PointGunGame::fireAndDescribe() {
    const Vector at = firePosition();
    const float angle = fireAngle();
    return describe(fireOnServer(), at, angle);
}
