/*
 * Moves one cube of the boss through its short life: a shrinking swirl around the anchor, then a
 * fixed seat on it, then sparks. The set-up call checks its input, draws the swirl's two offsets
 * from the shared generator and starts the fly-in. From there the tick works out the place from
 * the time in state, so peers need no position messages for the swirl. Only the server ends the
 * fly-in; the state change then turns the hit circles on. The anchor is read here and never moved,
 * so the boss has to keep it current.
 */
#include "game/bosses/BossIceCube.h"

#include <algorithm>
#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "fx/SparkEffect.h"
#include "game/bosses/BossIceRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BossIceCube, 0x79897ce7u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BossIceCube))

namespace {
// The swirl's turns: three around x, two up and down, in two cycles.
constexpr float CUBE_SWIRL_X = 6.0f * PI;
constexpr float CUBE_SWIRL_Y = 4.0f * PI;
constexpr double CUBE_SWIRL_CYCLES = 2.0;
// It fades in over the first quarter of the fly-in.
constexpr double CUBE_FADE_IN = 4.0;
// The death's sparks by the cube's scale s.
constexpr int CUBE_SPARKS = 4;
constexpr uint32_t CUBE_SPARK_COLOUR = 0xffff8000u;
constexpr float CUBE_SPARK_NEAR = 50.0f;
constexpr float CUBE_SPARK_FAR = 100.0f;
constexpr double CUBE_SPARK_LIFETIME = 2.0;
constexpr float CUBE_SPARK_CORE = 0.5f;
constexpr float CUBE_CRACK_PITCH = 0.5f;
}  // namespace

BossIceCube::BossIceCube() {
    points = POINTS;
    maxDamagePerHit = MAX_DAMAGE_PER_HIT;
    resistantMask = RESISTANT_MASK;
    vulnerableMask = VULNERABLE_MASK;
    setCarried(DROP_ATOM, 1, ATOM_CHANCE);
    // The animation's start, speed and direction and the cube's turn come from the program's own
    // generator, which leaves the shared one untouched. The speed lies between PI/8 and PI/4
    // cycles a second, about 0.39 to 0.79, forwards or backwards.
    framePhase = programRandomFraction();
    const float sign = (programRandom() & 1u) ? 1.0f : -1.0f;
    frameRate = sign * (PI / 8.0f + programRandomFraction() * PI / 8.0f);
    pFrames = findTextureResource(L"bossIceCube");
    Skin* first = pFrames && !pFrames->skins.empty() ? pFrames->skins.front() : nullptr;
    const Vector turn(0.0f, 0.0f, programRandomFraction() * TWO_PI);
    setTransform(first, nullptr, &turn, nullptr, nullptr);
}

// The radius falls with the square of the time left, so the cube slows as it closes in: 500 at the
// start, 125 at 4 s (k = 0.5), and exactly 0 at 8 s. The seat therefore takes over without a jump.
// Past 8 s the clamp holds the cube on its anchor until the state change arrives.
Vector BossIceCube::flyInOffset(double t, float phase, double timeOffset) {
    const double k = std::clamp(t / FLY_IN_TIME, 0.0, 1.0);
    const double r = ORBIT_RADIUS * (1.0 - k) * (1.0 - k);
    const double u = CUBE_SWIRL_CYCLES * k + timeOffset;
    return Vector(static_cast<float>(r * std::cos(CUBE_SWIRL_X * (phase + u))),
                  static_cast<float>(r * std::sin(CUBE_SWIRL_Y * u)), 0.0f);
}

// At 1 s k is 0.125 and the alpha 127; from 2 s on it stays 255.
uint32_t BossIceCube::flyInAlpha(double t) {
    const double k = std::clamp(t / FLY_IN_TIME, 0.0, 1.0);
    return static_cast<uint32_t>(255.0 * std::clamp(CUBE_FADE_IN * k, 0.0, 1.0));
}

// Gives -1 for an empty texture. The clamp matters at the top end: with 8 frames a phase that
// rounded up to 1 would give index 8, and becomes 7.
int32_t BossIceCube::frameFor(int32_t count, float phase) {
    if (count <= 0) return -1;
    const auto index = static_cast<int32_t>(std::floor(static_cast<float>(count) * phase));
    return std::clamp(index, 0, count - 1);
}

// --- Construction ----------------------------------------------------------------

void BossIceCube::construct(int32_t part, float x, float y, float newScale) {
    // The part index travels first but local_construct takes it last; the call record reorders
    // them.
    BossIceCubeConstructRPC::send(this, part, x, y, newScale);
}

void BossIceCube::local_construct(ReceivedPacket* from, float x, float y, float newScale, int32_t part) {
    // Both checks come before the first change, so refused input leaves the cube as it was.
    if (!acceptCondition(from, part >= 0 && part < PARTS, L"An ice cube's part index is not 0 to 4.")) return;
    if (!acceptFinite(from, {x, y, newScale}, L"An ice cube's place or size")) return;
    Enemy::local_construct(from);
    partIndex = part;
    localPosition[0] = x;
    localPosition[1] = y;
    setScale(newScale);
    updateVisuals();
    NetRandom& random = enemySharedRandom(from);
    // The phase is drawn before the time offset. Swapping, adding or skipping a draw on one peer
    // would shift the later values of the shared generator there.
    orbitPhase = random.getF(1.0f);
    orbitTimeOffset = random.getF(1.0f);
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), CIRCLE_RADIUS,
                            [](CollisionCircle* circle) { CircleSetEnabledRPC::send(circle, false); });
    gotoState(STATE_FLY_IN, 0.0);
}

// --- Frame -------------------------------------------------------------------------

void BossIceCube::tick(double time, double delta) {
    Vector at(0.0f, 0.0f, 0.0f);
    if (state == STATE_FLY_IN) {
        at = anchorPosition + flyInOffset(timeInState, orbitPhase, orbitTimeOffset);
        // Replaces only the top byte, the alpha, and keeps the colour's other three.
        color = (color & 0x00ffffffu) | (flyInAlpha(timeInState) << 24);
        serverOnly([&] {
            if (timeInState >= FLY_IN_TIME) gotoState(STATE_ATTACHED, 0.0);
        });
    } else if (state == STATE_ATTACHED) {
        at = anchorPosition;
    }
    Skin* skin = nullptr;
    clientOnly([&] {
        framePhase = std::fmod(framePhase + frameRate * static_cast<float>(delta), 1.0f);
        // fmod keeps the sign of its input, so a cube that animates backwards can land below 0:
        // 0.1 - 0.3 gives -0.2, which becomes 0.8.
        if (framePhase < 0.0f) framePhase += 1.0f;
        const int32_t n = pFrames ? static_cast<int32_t>(pFrames->skins.size()) : 0;
        if (n > 0) skin = pFrames->skins[static_cast<size_t>(frameFor(n, framePhase))];
    });
    setTransform(skin, &at, nullptr, nullptr, nullptr);
    Enemy::tick(time, delta);
}

void BossIceCube::local_onStateChange(ReceivedPacket*) {
    if (state != STATE_ATTACHED) return;
    // The tick writes the alpha only during the fly-in, so it is set to full here for good.
    color |= 0xff000000u;
    for (BasicLink* l = collisionCircles.firstChild; l; l = l->next)
        if (CollisionCircle* circle = asLiveCircle(l)) circle->local_setEnabled(true);
}

void BossIceCube::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // Distances and core size grow with the cube: at scale 2 the sparks get 100 to 200 instead of
    // 50 to 100.
    presentationOnly([&] {
        const float s = scale.x;
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SparkEffect(CUBE_SPARKS, CUBE_SPARK_COLOUR, position.x, position.y, position.z,
                                               CUBE_SPARK_NEAR * s, CUBE_SPARK_FAR * s, 0.0f, TWO_PI,
                                               1.0 / CUBE_SPARK_LIFETIME, CUBE_SPARK_CORE * s));
        playBossSound(L"impactRockSmall", position, -CUBE_CRACK_PITCH, CUBE_CRACK_PITCH);
    });
}

void BossIceCube::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    // Reading goes through local copies, so a bad part index or a packet error leaves the cube's
    // own fields alone. Writing returns before the assignments, which keeps the sender's full
    // precision instead of the rounded halves.
    int32_t part = partIndex;
    float place[2] = {localPosition[0], localPosition[1]};
    Vector anchor = anchorPosition;
    float phase = orbitPhase;
    double offset = orbitTimeOffset;
    packet.doInt(&part);
    packet.doHalf(&place[0]);
    packet.doHalf(&place[1]);
    packet.doHalfVector2(&anchor.x);
    packet.doHalf(&phase);
    packet.doHalfDouble(&offset);
    if (packet.bWriting || packet.hasError()) return;
    if (part < 0 || part >= PARTS) {
        packet.setError(L"An ice cube's part index is not 0 to 4.");
        return;
    }
    partIndex = part;
    localPosition[0] = place[0];
    localPosition[1] = place[1];
    // Only x and y travel, so z is set to 0 here.
    anchorPosition = Vector(anchor.x, anchor.y, 0.0f);
    orbitPhase = phase;
    orbitTimeOffset = offset;
}
