#pragma once
// What the common enemies read of the running game and of their attackers:
// the campaign's progress, which way is down the screen, the generator the
// peers share, the layer their effects go to, the push a hit gives and the
// direction to the local player's ship.
#include <cstdint>

#include "engine/core/math/Vector.h"

class EditorLevel;
class GameObject;
class NetRandom;
class OqaBase;
class RuntimeClass;

// The campaign's progress, 0 to 1 (0 without a game).
float enemyCampaignProgress();
// Down the screen: the scroll angle + pi (pi/2 + pi without a game).
float enemyDownAngle();
// The generator every peer draws from alike; fatal without a game.
NetRandom& enemySharedRandom();
// The front effects layer, or NULL.
OqaBase* enemyEffectsLayer();
// The running game's scenery level, or NULL.
EditorLevel* enemySceneryLevel();
// The live object of that editor UID among the list's children when it is
// of the class (or derives from it); NULL otherwise.
OqaBase* enemyEditorObject(const OqaBase* list, int32_t uid, const RuntimeClass* record);
// strength times a bullet's impact factor; strength for anything else,
// none or gone included.
float enemyKnockBack(const GameObject* attacker, float strength);
// The angle from a point to the local player's ship; false when there is
// no local player or it has no ship.
bool angleToLocalShip(const Vector& from, float* angle);
// Beyond an edge of the rectangle (left, top, right, bottom) and not moving
// back across it (a component of 0 counts as moving away).
bool isLeavingRect(const float* rect, const Vector& at, const Vector& velocity);
