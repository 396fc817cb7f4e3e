/*
 * Moves a falling hull by simple integration on each peer, starting from the position, angle and
 * velocity of a shared set-up call. Each tick changes the velocity first, then moves and spins the
 * hull with it. The server alone decides when the wreck has left the screen, while animation phase
 * and smoke timer are local to a peer and may differ. State packets carry the velocity after
 * Enemy's own state, so a receiving peer goes on falling from the sender's values. Damage and
 * death run Enemy's handling first and then add client sounds and effects.
 */
#include "game/enemies/UfoSaucerWreck.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/SmokeEffect.h"
#include "fx/SoundGroup.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/UfoSaucer.h"
#include "game/enemies/UfoSaucerWreckRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(UfoSaucerWreck, 0x5427c4a9u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(UfoSaucerWreck))

namespace {
// The trail: one grey puff a time, drifting up to 10 units, living 0.5 to 1 s.
constexpr uint32_t TRAIL_COLOUR = 0x80404040u;
// The explosion: green smoke with green flashes, a few sparks.
constexpr int SPARK_COUNT = 5;
constexpr int SMOKE_PUFFS = 8;
constexpr uint32_t SMOKE_COLOUR = 0xff008000u;
constexpr uint32_t FLASH_COLOUR = 0xff00ff00u;
}  // namespace

UfoSaucerWreck::UfoSaucerWreck() {
    animTexture = findGameResource<Texture>(L"ufoSaucer");
    // A random start keeps wrecks made together from animating in step.
    animPhase = programRandomFraction();
    points = WRECK_POINTS;
}

void UfoSaucerWreck::construct(const Vector& newPosition, float z, float angle, const Vector& newVelocity,
                               float verticalVelocity) {
    // z and the vertical velocity do not travel: every peer reads 0.
    (void)z;
    (void)verticalVelocity;
    UfoSaucerWreckConstructRPC::send(this, newPosition, angle, newVelocity);
}

void UfoSaucerWreck::local_construct(ReceivedPacket* from, Vector newPosition, float z, float angle, Vector newVelocity,
                                     float verticalVelocity) {
    // Checked before anything is written, so a rejected call leaves the wreck as it was.
    if (!acceptFinite(from, newPosition, L"A wreck's position") ||
        !acceptFinite(from, newVelocity, L"A wreck's velocity") ||
        !acceptFinite(from, {z, angle, verticalVelocity}, L"A wreck's angle or vertical speed"))
        return;
    Enemy::local_construct(from);
    position = Vector(newPosition.x, newPosition.y, z);
    updateVisuals();
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    updateVisuals();
    velocity = Vector(newVelocity.x, newVelocity.y, verticalVelocity);
    EnemySetHitPointsRPC::send(this, WRECK_HIT_POINTS, -1);
    // The centres lie 30 apart and the radii add up to 36, so the two circles overlap by 6 and
    // leave no gap; together they reach from -33 to 33 in x, before any scaling.
    CollisionCircle::create(this, Vector(-CIRCLE_OFFSET, 0.0f, 0.0f), CIRCLE_RADIUS);
    CollisionCircle::create(this, Vector(CIRCLE_OFFSET, 0.0f, 0.0f), CIRCLE_RADIUS);
}

void UfoSaucerWreck::tick(double time, double delta) {
    PlayField* field = playField();
    const float dt = static_cast<float>(delta);
    // Down is opposite to the scroll angle. Without a field the angle is 3/2 PI, so the pull is
    // towards negative y: a 0.1 s step takes 25.6 off velocity.y.
    const float down = (field ? field->getScrollAngle() : HALF_PI) + PI;
    const float a = FALL_ACCELERATION * (field ? field->getScrollSpeedFactor() : 1.0f);
    velocity.x += std::cos(down) * a * dt;
    velocity.y += std::sin(down) * a * dt;
    const Vector moved = position + velocity * dt;
    // The step depends on the sign of rotation.z, not its size: after 0.1 s, 1 becomes 1.6 and -1
    // becomes -1.6.
    const Vector turned(rotation.x, rotation.y, spinStep(rotation.z, dt));
    setTransform(nullptr, &moved, &turned, nullptr, nullptr);
    // A return inside the block leaves only the lambda, so this flag carries the result out and
    // ends the tick before any effects or Enemy's tick.
    bool bGone = false;
    serverOnly([&] {
        if (isVisible()) return;
        // Off screen: gone on every peer, no points, no effects.
        requestDelete();
        bGone = true;
    });
    if (bGone) return;
    clientOnly([&] {
        // Wraps the phase: 0.8 plus a 0.05 s step of 0.4 gives 0.2. The remainder keeps the sign
        // of its input, so a negative phase is lifted by 1.
        animPhase = std::fmod(animPhase + HULL_CYCLES_PER_SECOND * dt, 1.0f);
        if (animPhase < 0.0f) animPhase += 1.0f;
        showFrame();
        if (!isHighDetail()) return;
        smokeTimer += delta;
        if (smokeTimer < smokeInterval) return;
        // Reset to 0, not reduced by the interval, so a tick makes at most one puff and extra time
        // is dropped: with 0.03 s ticks a puff comes every 0.06 s.
        smokeTimer = 0.0;
        // First in the back layer: the trail draws under everything there.
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr)
            layer->prependChild(new SmokeEffect(1, TRAIL_COLOUR, position.x, position.y, position.z, 0.0f, 10.0f, 0.0f,
                                                TWO_PI, 1.0, 2.0, 1.0f, 2.0f));
    });
    Enemy::tick(time, delta);
}

void UfoSaucerWreck::showFrame() {
    // A missing texture or one without skins counts as 0 frames, and the present picture stays.
    const int frames = animTexture ? static_cast<int>(animTexture->skins.size()) : 0;
    if (frames <= 0) return;
    Skin* frame = animTexture->skins[static_cast<size_t>(UfoSaucer::hullFrameFor(animPhase, frames))];
    if (frame != pSkin) {
        pSkin = frame;
        updateVisuals();
    }
}

void UfoSaucerWreck::updateLook() {
    clientOnly([&] { showFrame(); });
}

void UfoSaucerWreck::netSerializeState(Packet& packet) {
    // Enemy's part goes first when writing and when reading; both sides must keep this order and
    // the two halves after it.
    Enemy::netSerializeState(packet);
    // Local copies keep a failed or non-finite read from reaching the velocity.
    float vx = velocity.x, vy = velocity.y;
    packet.doHalf(&vx);
    packet.doHalf(&vy);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {vx, vy}, L"A wreck's velocity is not a finite number.")) return;
    velocity = Vector(vx, vy, 0.0f);
}

void UfoSaucerWreck::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                         const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // The killing hit makes no ricochet; local_onDeath plays the bang instead.
    if (bDead) return;
    clientOnly([&] {
        SoundGroup* ricochets = findSoundGroupResource(L"ricochets");
        if (Sound* ring = ricochets ? ricochets->pick() : nullptr) playSoundAt(ring, hitPosition, -0.25f, 0.25f);
    });
}

void UfoSaucerWreck::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    clientOnly([&] {
        // The scale multiplies speeds and puff sizes, so at scale 2 the sparks' 50 and 300 become
        // 100 and 600.
        const float s = scale.x;
        if (OqaBase* layer = enemyEffectsLayer()) {
            if (isHighDetail())
                layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:2"), SPARK_COUNT, position,
                                                          position.z, 0.0f, TWO_PI, 50.0f * s, 300.0f * s, 0.5f, 1.0f,
                                                          4.0f));
            layer->appendChild(new SmokeEmitter(SMOKE_PUFFS, 0u, SMOKE_COLOUR, FLASH_COLOUR, nullptr, position,
                                                position.z, 10.0f * s, 75.0f * s, 0.0f, TWO_PI, 1.5, 2.0, 0.75f * s,
                                                1.5f * s, nullptr, nullptr));
        }
        // Outside the layer test, so the bang does not depend on an effects layer.
        if (Sound* bang = findSoundResource(L"explosionMedium")) playSoundAt(bang, position, 0.0f, 0.0f);
    });
}
