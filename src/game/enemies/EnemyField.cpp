/*
 * Answers the enemies' questions about the running game by looking up the current play field,
 * scenery or local player at each call. Nothing is cached except the spare generator, and most
 * lookups fall back to a neutral value when no game runs.
 */
#include "game/enemies/EnemyField.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/Scenery.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Bullet.h"

float enemyCampaignProgress() {
    PlayField* field = PlayField::getCurrent();
    return field ? field->getWaveProgress() : 0.0f;
}

float enemyDownAngle() {
    PlayField* field = PlayField::getCurrent();
    // Without a game this is 3 pi/2, whose cosine is 0 and sine -1: straight down with y pointing
    // up.
    return (field ? field->getScrollAngle() : HALF_PI) + PI;
}

NetRandom& enemySharedRandom(ReceivedPacket* from) {
    PlayField* field = PlayField::getCurrent();
    if (NetRandom* shared = field ? field->getSharedRandom() : nullptr) return *shared;
    if (!ReceivedPacket::refuse(from, L"a shared draw outside a game"))
        OQA_FATAL(L"No shared generator outside a game.");
    static NetRandom spare;
    // Seeded again on every call, so each call restarts the same sequence. A reference kept from
    // an earlier call is rewound too, as both name the same static object.
    spare.seed(NetRandom::defaultSeed);
    return spare;
}

OqaBase* enemyEffectsLayer() {
    PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
}

bool enemyLevelLookPoint(Vector* point) { return Scenery::of(PlayField::getCurrent()).findLookPoint(point); }

OqaBase* enemyMiscEditorObject(int32_t uid) { return Scenery::of(PlayField::getCurrent()).findMiscObject(uid); }

OqaBase* enemySceneryEditorObject(int32_t uid) { return Scenery::of(PlayField::getCurrent()).findSceneryObject(uid); }

int32_t enemyEditorUID(const OqaBase* object) { return Scenery::of(PlayField::getCurrent()).editorUIDOfObject(object); }

float enemyKnockBack(const GameObject* attacker, float strength) {
    // The class check also admits subclasses of Bullet and is what makes the static_cast valid.
    if (attacker && attacker->getRuntimeClass()->isDerivedFrom(&Bullet::classRecord))
        return strength * static_cast<const Bullet*>(attacker)->knockbackFactor;
    return strength;
}

bool angleToLocalShip(const Vector& from, float* angle) {
    GameRoot* root = GameRoot::getCurrent();
    PlayerInfo* player = root ? root->findLocalPlayerInfo() : nullptr;
    PlayerObject* ship = player ? player->pPlayerObject.get() : nullptr;
    // *angle is left unwritten here, so callers must test the result first.
    if (!ship) return false;
    *angle = std::atan2(ship->position.y - from.y, ship->position.x - from.x);
    return true;
}

// Top is the larger y. With right = 200, a point at x = 210 is leaving at v.x = 0 or 5 but not at
// -5. One axis is enough: a point returning in x still counts while it leaves over the top.
bool isLeavingRect(const float* rect, const Vector& at, const Vector& v) {
    return (at.x > rect[2] && v.x >= 0.0f) || (at.x < rect[0] && v.x <= 0.0f) || (at.y > rect[1] && v.y >= 0.0f) ||
           (at.y < rect[3] && v.y <= 0.0f);
}
