#pragma once
// What the barriers share: the hit points of a planet, the turn of
// a (bent) picture, its own bent copy, the damage display's colour, the
// checks of a host's construct values and the effects of a hit or a vanish.
#include <cstdint>

#include "engine/core/math/Vector.h"

class Enemy;
class Packet;
class ReceivedPacket;
class Renderable;
class Skin;

namespace barrier {

// Added to the base for every planet.
constexpr int32_t HIT_POINTS_PER_PLANET = 100;
// The largest damage of one capped hit.
constexpr int32_t MAX_DAMAGE_PER_HIT = 500;
constexpr float KEY_GLOW_SIZE = 150.0f;
// Segments of a bent copy with the detail setting on and off.
constexpr int BENT_SEGMENTS_HIGH = 8;
constexpr int BENT_SEGMENTS_LOW = 4;
// The display's colours from undamaged to broken (bytes red, green, blue, alpha).
constexpr uint32_t LED_GREEN = 0xFF00FF00u;
constexpr uint32_t LED_YELLOW = 0xFF00FFFFu;
constexpr uint32_t LED_RED = 0xFF0000FFu;

// (base + 100 per planet) times the factor, truncated.
int32_t hitPoints(ReceivedPacket* from, int32_t baseHitPoints, float hitPointFactor);
// The picture's turn about z: centred on the facing when bent.
float rotationZ(float facing, float angleOffset, float bendAngle);
// Green through yellow to red over the stages; green for a single stage.
uint32_t ledColour(int32_t stage, int32_t numStages);
// Each 8-bit channel blended from a to b by f and truncated.
uint32_t blendColour(uint32_t a, uint32_t b, float f);

// Straight: the frame itself becomes the skin. Bent: the barrier's own bent
// copy, made once (owned) and re-textured at every later call.
void showFrame(Renderable& barrier, Skin* frame, float bendAngle);

// The construct values a host may send: an anchor other than the barrier
// and finite numbers. False when a peer's call was refused; fatal in the
// program's own call.
bool acceptConstruct(ReceivedPacket* from, const Enemy* barrier, const Enemy* anchor, float hitPointFactor, float scale,
                     float bendAngle, float angleOffset);
// After the damage stages' state: anchor, anchored bit, bend and offset
// (halves). A joining peer's anchor that is the barrier itself or a
// non-finite number marks the packet malformed.
void serializeState(Packet& packet, Enemy& barrier, Enemy** anchor, bool* bAnchored, float* bendAngle,
                    float* angleOffset);

// Clients: a member of "impactIrons" at the hit, pitch offset [low, low + 0.1].
void playHitSound(const Vector& at, float pitchOffsetLow);
// Clients, detail on: the five sparks of a destroyed barrier.
void addDeathSparks(const Vector& at, float scaleX);
// Clients: the white puff and the "vanish" sound of a barrier leaving
// unbeaten; every peer: the wave's clean sweep is lost.
void vanish(const Renderable& barrier);

}  // namespace barrier

class GameObject;

namespace barrier {

// One collision circle in the barrier's local units.
struct CircleSpec {
    float x;
    float y;
    float radius;
};

// What a concrete barrier chooses: its picture (a skin, or a texture whose
// frames are its stages), hit points, sound pitch, points, drop, key glow,
// damage reaction and circles in creation order.
struct Kind {
    const wchar_t* picture;
    float ledScale;
    int32_t baseHitPoints;
    float impactPitchOffset;
    int32_t points;
    float atomProbability;
    bool bMayCarryKey;
    int32_t resistantMask;
    int32_t vulnerableMask;
    int circleCount;
    CircleSpec circles[3];
};

// The kind's points, drop, key-glow flag and damage masks on the barrier.
void applyKind(Enemy& barrier, const Kind& kind);
// The kind's circles, made alike on every peer in table order.
void createCircles(GameObject* barrier, const Kind& kind);

}  // namespace barrier
