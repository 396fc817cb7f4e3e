#pragma once
// What the common enemies read of the running game and of their attackers:
// the campaign's progress, which way is down the screen, the generator the
// peers share, the layer their effects go to, the scenery level's camera and
// editor objects, the push a hit gives and the direction to the local
// player's ship.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/gfx/Renderable.h"

class GameObject;
class NetRandom;
class OqaBase;
class ReceivedPacket;

// The campaign's progress, 0 to 1 (0 without a game).
float enemyCampaignProgress();
// Down the screen: the scroll angle + pi (pi/2 + pi without a game).
float enemyDownAngle();
// The generator every peer draws from alike. Without a game, the command of
// the context (a peer's) that asks for it is refused and draws from a spare
// generator seeded alike each time (the caller goes on and must stand a world
// without a game); the program's own code (NULL) asking for it is a fatal
// error.
NetRandom& enemySharedRandom(ReceivedPacket* from);
// The front effects layer, or NULL.
OqaBase* enemyEffectsLayer();
// The running game's scenery level's look point into *point (the origin
// without a camera); false without a scenery level.
bool enemyLevelLookPoint(Vector* point);
// The first live object of that editor UID in the scenery level's misc list,
// or in its scenery layers; NULL when none or without a level.
OqaBase* enemyMiscEditorObject(int32_t uid);
OqaBase* enemySceneryEditorObject(int32_t uid);
// The object's editor UID; -1 for NULL or an object that has none.
int32_t enemyEditorUID(const OqaBase* object);
// The object as an editor object placing an enemy of the kind Placement
// reads; NULL for anything else.
template <class Placement>
Renderable* asEnemyPlacement(OqaBase* object) {
    return dynamic_cast<Placement*>(object) ? dynamic_cast<Renderable*>(object) : nullptr;
}
// strength times a bullet's impact factor; strength for anything else,
// none or gone included.
float enemyKnockBack(const GameObject* attacker, float strength);
// The angle from a point to the local player's ship; false when there is
// no local player or it has no ship.
bool angleToLocalShip(const Vector& from, float* angle);
// Beyond an edge of the rectangle (left, top, right, bottom) and not moving
// back across it (a component of 0 counts as moving away).
bool isLeavingRect(const float* rect, const Vector& at, const Vector& velocity);
