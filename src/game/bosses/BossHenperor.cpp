/*
 * Runs the body of one boss: its breathing, its apron, and its reactions to damage and death. A
 * single breath phase, advanced in tick, drives the bob, the squash, the limbs and the two
 * breathing sounds, while the apron has a faster phase of its own. Movement and game effects
 * happen on every peer that runs these methods, whereas sounds, limb poses and the blast sit
 * inside presentation blocks. The navigator has to move before the body is placed, because
 * placement starts from its point.
 */
#include "game/bosses/BossHenperor.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "fx/SoundGroup.h"
#include "game/bosses/BossHenperorRPCs.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenperor, 0x708ffa7au, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BossHenperor))

namespace {

constexpr FigureBoss::Circle HENPEROR_CIRCLES[] = {
    {0.0f, -32.0f, 60.0f},
    {64.0f, 0.0f, 35.0f},
    {-64.0f, 0.0f, 35.0f},
    {0.0f, 70.0f, 45.0f},
};
constexpr int32_t HENPEROR_ORIENTATION = 2;
constexpr uint32_t HENPEROR_APRON_COLOUR = 0xff000020u;
constexpr float HENPEROR_RICOCHET_PITCH = -0.25f;
// The death's blast, by the body's scale s.
constexpr int HENPEROR_DEBRIS = 5;
constexpr uint32_t HENPEROR_RED = 0xff0000ffu;
constexpr uint32_t HENPEROR_SMOKE = 0x80000080u;
constexpr uint32_t HENPEROR_SOOT = 0x80000000u;
constexpr float HENPEROR_RING_RADIUS = 500.0f;
constexpr double HENPEROR_RING_LAG = 0.75;
constexpr int HENPEROR_RING_TILING = 3;
constexpr float HENPEROR_FLASH_SCALE = 8.0f;

// A sound that is not found is skipped silently.
void henperorSound(const wchar_t* name, const Vector& at, float pitch) {
    if (Sound* sound = findSoundResource(name)) playSoundAt(sound, at, pitch, pitch);
}

}  // namespace

// Sets only what is the same for each instance; the circles, orientation and shared phase follow
// in local_construct. The score equals the hit points.
BossHenperor::BossHenperor() {
    bodyScale = 1.25f;
    startHitPoints = HIT_POINTS;
    points = HIT_POINTS;
    resistantMask = RESISTANT_MASK;
    vulnerableMask = VULNERABLE_MASK;
    carryFightDrops(DROP_ATOM);
    figure.build(L"henperorBody:0", L"henperorLimbs:0", L"henperorLimbs:1", L"henperorLimbs:2", L"ironchefApron");
    // Puts the apron beneath the limbs and the body, as render draws the frames first when this is
    // set.
    figure.bFramesBehind = true;
    figure.frames.position = Vector(0.0f, 50.0f, 0.0f);
    figure.frames.scale = Vector(0.9f, 1.15f, 1.0f);
    figure.frames.color = HENPEROR_APRON_COLOUR;
    updateVisuals();
}

void BossHenperor::construct() { BossHenperorConstructRPC::send(this); }

void BossHenperor::local_construct(ReceivedPacket* from) {
    constructFigure(from, HENPEROR_CIRCLES, HENPEROR_ORIENTATION);
}

void BossHenperor::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) nav->tick(time, delta);
    // The phase from before the step is kept because passes needs both ends of it to detect a
    // mark.
    const float before = breathPhase;
    breathPhase = BossFigure::advance(breathPhase, delta);
    const float c = std::cos(TWO_PI * breathPhase);
    // Outside the presentation block, since the owner's transform is game state and not just
    // looks.
    BossFigure::place(*this, c, 0.0f, bodyScale);
    presentationOnly([&] {
        // The marks lie half a cycle apart, so at 0.5 cycles a second the two sounds alternate
        // once a second.
        if (BossFigure::passes(before, breathPhase, BREATHE_OUT_MARK))
            henperorSound(L"henperorBreathe2", position, 0.0f);
        if (BossFigure::passes(before, breathPhase, BREATHE_IN_MARK))
            henperorSound(L"henperorBreathe1", position, 0.0f);
        apronPhase = std::fmod(apronPhase + APRON_RATE * static_cast<float>(delta), 1.0f);
        // fmod keeps the sign of its argument, so a negative result is lifted back into 0 to 1
        // before it selects a frame.
        if (apronPhase < 0.0f) apronPhase += 1.0f;
    });
    // The qualified name bypasses virtual dispatch: an override of updateLook in a derived class
    // is not run from here.
    BossHenperor::updateLook();
    Enemy::tick(time, delta);
}

// Both bending limbs take the same angle because the second is mirrored. The swinging ones are
// not, so they get opposite signs, at an eighth of the sweep: at c = 1 that is 5 pi/128 each way.
void BossHenperor::pose(float c) {
    const float a = BossFigure::limbSweep(c);
    figure.pose(a, a, a / 8.0f, -a / 8.0f);
}

// Works from the stored phases alone and advances nothing, so calling it again in the same frame
// gives the same pose.
void BossHenperor::updateLook() {
    presentationOnly([&] {
        pose(std::cos(TWO_PI * breathPhase));
        figure.showFrame(BossFigure::frameOf(figure.frameCount(), apronPhase));
    });
}

void BossHenperor::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                       const Vector& hitPosition) {
    // The base handles the damage first, so a killing hit or a position that is not finite skips
    // only the ricochet.
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (bDead || !acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        if (SoundGroup* ricochets = findSoundGroupResource(L"ricochets"))
            playSoundAt(ricochets->pick(), hitPosition, HENPEROR_RICOCHET_PITCH, HENPEROR_RICOCHET_PITCH);
    });
}

void BossHenperor::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    PlayField* field = playField();
    // Kept out of the presentation block because bullets are game objects and must go on peers
    // that present nothing as well. Without a field or layer there is nothing to delete.
    if (OqaBase* bullets = field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr) bullets->deleteChildren();
    presentationOnly([&] {
        // Sizes grow with the body: at scale 1.25 the ring's radius is 625 and the flash starts at
        // 10.
        const float s = bodyScale;
        // The detail setting governs only the debris; ring, flash, sounds and camera shake happen
        // either way.
        if (isHighDetail())
            if (OqaBase* layer = enemyEffectsLayer())
                layer->appendChild(new FlamingDebrisEmitter(nullptr, HENPEROR_DEBRIS, HENPEROR_SMOKE, HENPEROR_SMOKE,
                                                            HENPEROR_RED, position, position.z, HALF_PI, TWO_PI,
                                                            200.0f * s, 600.0f * s, 0.4f * s, 0.8f * s, 0.5, 0.25,
                                                            HENPEROR_RED, HENPEROR_SOOT, HENPEROR_SOOT));
        BossFigure::deathRing(L"ringC:0", position, HENPEROR_RING_RADIUS * s, HENPEROR_RING_LAG, HENPEROR_RING_TILING,
                              HENPEROR_RED);
        BossFigure::deathFlash(position, HENPEROR_FLASH_SCALE * s, HENPEROR_RED);
        henperorSound(L"explosionFeathers", position, 0.0f);
        henperorSound(L"henperorBreathe1", position, -0.5f);
        if (field) field->shakeCamera(0.05f, 2.0f);
    });
}
