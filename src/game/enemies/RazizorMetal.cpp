/*
 * Gives the chicken its tougher numbers and replaces its egg with a single aimed bolt. The attack
 * position is checked first, then the server alone goes on to pick a ship and build the bolt, so
 * that pick needs no shared draw. The zap is played separately from the shot, and is heard even
 * when no ship or field was found.
 */
#include "game/enemies/RazizorMetal.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/RazizorMetalRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletBolt4.h"

OQA_IMPLEMENT_HASHED_CLASS(RazizorMetal, 0xd6506f88u, OQA_PARENT(Razizor), OQA_LINK_FACTORY(RazizorMetal))

RazizorMetal::RazizorMetal() {
    // Scaled by planet like the plain kind's: planet 3 gives 150 + 3 x 150 = 600 hit points
    // against 400.
    hitPointsBase = 150;
    hitPointsPerPlanet = 150;
    pointsBase = 2000;
    pointsPerPlanet = 200;
    wingRate = 2.0f;
    hitSounds = findSoundGroupResource(L"ricochets");
    hitPitchOffset = -0.4f;
    minFireSeparation = 5.0;
    maxFireSeparation = 50.0;
}

float RazizorMetal::aimAngle(float down, const Vector& d) {
    // Straight down may be 3 pi/2 while atan2 gives -pi/2 for it; a plain subtraction would yield
    // -2 pi, which the clamp would turn into -pi/8 instead of 0.
    const float turn = std::clamp(Global::angleDelta(down, std::atan2(d.y, d.x)), -EIGHTH_PI, EIGHTH_PI);
    return down + turn;
}

void RazizorMetal::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    serverOnly([&] { server_fireBolt(where); });
    if (Sound* zap = findSoundResource(L"zap3")) playSoundAt(zap, where, 0.0f, 0.0f);
}

void RazizorMetal::server_fireBolt(const Vector& where) {
    // A random player's ship, or no bolt.
    GameRoot* root = GameRoot::getCurrent();
    // One pick only: if the chosen player has no ship, the shot is dropped and nobody else is
    // tried.
    PlayerInfo* target = root ? root->findRandomPlayerInfo_local() : nullptr;
    PlayerObject* ship = target ? target->pPlayerObject.get() : nullptr;
    PlayField* field = playField();
    if (!ship || !field) return;
    // Aimed within 22.5 degrees of down, starting 10 units towards the ship.
    const Vector d = ship->position - where;
    const float angle = aimAngle(downAngle(), d);
    // The offset follows the true direction, not the limited angle: a ship level with the chicken
    // puts the start 10 units sideways, though the bolt still leaves 22.5 degrees off down.
    const Vector start = where + normalizeVector(d) * 10.0f;
    createInOrder(new BulletBolt4(), field->getLayer(LAYER_ENEMY_BULLETS), [&](BulletBolt4* bolt) {
        bolt->construct(0xffff00ffu, start, start.z, angle, 128.0f, 0.75f);
    });
}
