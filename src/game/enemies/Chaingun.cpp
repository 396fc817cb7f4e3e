/*
 * Picks a player, turns towards that player's ship and fires bursts of eggs. Its cycle runs on
 * state entries: acquiring schedules the first shot, and each shot schedules either a pause or the
 * next acquire, with shotCount carrying the burst between them. The turret angle advances on every
 * peer, but the server alone sends the shots, using its own angle. Clients add the spinning
 * barrels, flash, recoil and damage overlay, which are member parts placed from the base's matrix.
 */
#include "game/enemies/Chaingun.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/ClippedQuad.h"
#include "fx/SoundGroup.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/ChaingunRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/GameRoot.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Egg5.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(Chaingun, 0x04d1ee8du, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Chaingun))

namespace {

constexpr int32_t CHAINGUN_POINTS = 13000;
constexpr int32_t CHAINGUN_MAX_DAMAGE_PER_HIT = 3500;
constexpr float CHAINGUN_KEY_GLOW_SIZE = 300.0f;
constexpr int32_t CHAINGUN_HIT_POINTS = 10000;
constexpr int32_t CHAINGUN_HIT_POINTS_PER_PLANET = 1000;
constexpr float CHAINGUN_CIRCLE_RADIUS = 30.0f;
// Loops of the turret animation per second.
constexpr float CHAINGUN_SPINS_PER_SECOND = 3.0f;
constexpr float EGG_SPEED = 200.0f;
// The death: flaming panels (puff colours at age 0 and 1, bytes red, green,
// blue, alpha), then sparks.
constexpr int DEBRIS_COUNT = 3;
constexpr uint32_t DEBRIS_TINT = 0xff00ffffu;
constexpr uint32_t DEBRIS_SMOKE_MID = 0x80ff0000u;
constexpr uint32_t DEBRIS_SMOKE_END = 0x00ff0000u;
constexpr int SPARK_COUNT = 10;

}  // namespace

Chaingun::Chaingun() {
    pSkin = findGameResource<Skin>(L"chaingunBase:0");
    turretAnimation = findTextureResource(L"chaingunAnim");
    if (turretAnimation && !turretAnimation->skins.empty()) turret.pSkin = turretAnimation->skins.front();
    muzzleFlash.pSkin = findGameResource<Skin>(L"chaingunBase:2");
    // The overlay crops its own copy of the damage picture, centred on its place.
    Quad* damage = findGameResource<Quad>(L"chaingunBase:1");
    auto* clipped = new ClippedQuad();
    clipped->setSource(damage);
    clipped->setOriginAlignment(5);
    damageOverlay.pSkin = clipped;
    // This quad is made for the overlay alone, so the overlay owns it. The other parts point at
    // skins found among the shared resources and do not take ownership.
    damageOverlay.bOwnsSkin = true;

    // The parts sit at the base's origin point, the flash ahead of it.
    const Vector pivot = pSkin ? pSkin->origin : Vector();
    turret.position = pivot;
    muzzleFlash.position = Vector(pivot.x + FLASH_X, pivot.y, pivot.z);
    const Vector damageOrigin = damage ? damage->origin : Vector();
    damageOverlay.position = Vector(pivot.x - damageOrigin.x, pivot.y - damageOrigin.y, pivot.z - damageOrigin.z);
    for (Renderable* part : {&turret, &muzzleFlash, &damageOverlay}) part->updateVisuals();

    bMayCarryKey = true;
    keyGlowSize = CHAINGUN_KEY_GLOW_SIZE;
    points = CHAINGUN_POINTS;
    maxDamagePerHit = CHAINGUN_MAX_DAMAGE_PER_HIT;
    setCarried(DROP_ATOM, 1, 0.5f);
    setCarried(DROP_GIFT, 1, 0.5f);
    updateVisuals();
}

Chaingun::~Chaingun() { target.setTarget(nullptr); }

// At v = 1 and v = 0 the sine is zero, so the recoil starts and ends without distortion. In
// between it swings: 0.825 at v = 0.875 and 1.125 at v = 0.625. For v from 0 to 1 it stays above
// 0.8, which lets placeParts divide by it.
float Chaingun::recoilStretch(float v) { return 1.0f + 0.2f * v * std::sin(4.0f * PI * v); }

// With a picture 64 high and 2500 of 10000 hit points left, 64 * 7500 / 10000 = 48 units are
// shown. A maximum of 0 gives 0 instead of a division by zero.
float Chaingun::overlayHeight(float h, int32_t hp, int32_t maxHp) {
    if (maxHp == 0) return 0.0f;
    return h * static_cast<float>(maxHp - hp) / static_cast<float>(maxHp);
}

// Phase 0.5 of 8 frames gives frame 4. The minimum keeps a phase that reaches 1 on the last frame;
// n must be at least 1, which placeParts checks before calling.
int Chaingun::animationFrame(float phase, int n) {
    return std::min(n - 1, static_cast<int>(static_cast<float>(n) * phase));
}

// The cast relies on the constructor, which always gives the overlay a ClippedQuad; putting
// another kind of skin there would break it.
ClippedQuad* Chaingun::overlaySkin() const { return static_cast<ClippedQuad*>(damageOverlay.pSkin); }

// --- Set-up ---------------------------------------------------------------------

void Chaingun::construct(int32_t newBurstCount, double initialDelay, double newAcquireTargetDelay,
                         double newInterBurstDelay, float initialHeading) {
    // The record takes the three delays first and the burst count fourth, unlike this method's own
    // parameters. Delays and heading are rounded to half precision before they are handed over.
    ChaingunConstructRPC::send(this, asHalf(static_cast<float>(initialDelay)),
                               asHalf(static_cast<float>(newAcquireTargetDelay)),
                               asHalf(static_cast<float>(newInterBurstDelay)), newBurstCount, asHalf(initialHeading));
}

void Chaingun::local_construct(ReceivedPacket* from, int32_t newBurstCount, double initialDelay,
                               double newAcquireTargetDelay, double newInterBurstDelay, float initialHeading) {
    // Checked before the base's set-up, so a refused call changes nothing.
    if (!acceptFinite(from,
                      {static_cast<float>(initialDelay), static_cast<float>(newAcquireTargetDelay),
                       static_cast<float>(newInterBurstDelay), initialHeading},
                      L"A chaingun's delay or heading"))
        return;
    Enemy::local_construct(from);
    // The lower limit matters because netPostReplicate divides by this delay.
    acquireTargetDelay = std::max(newAcquireTargetDelay, MIN_ACQUIRE_DELAY);
    interBurstDelay = newInterBurstDelay;
    shotsPerBurst = newBurstCount;
    // Sets the angle at once, so the turret starts out at the given heading without turning to it.
    turretAngle.setValue(initialHeading);
    maxHitPoints = scaleByPlanet(from, CHAINGUN_HIT_POINTS, CHAINGUN_HIT_POINTS_PER_PLANET);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), CHAINGUN_CIRCLE_RADIUS);
    scheduleState(STATE_ACQUIRE, initialDelay);
}

void Chaingun::netPostReplicate() {
    Enemy::netPostReplicate();
    // The speed is the inverse of the delay, so a turn lasts as long as the wait before the first
    // shot: a delay of 2 seconds gives 0.5 per second. It needs the delay to be set already, by
    // the set-up or by the state just read.
    turretAngle.speed = static_cast<float>(1.0 / std::max(acquireTargetDelay, MIN_ACQUIRE_DELAY));
}

// --- Shots ----------------------------------------------------------------------

void Chaingun::attackAtHeading(const Vector& muzzle, float newHeading) {
    ChaingunAttackAtHeadingRPC::send(this, asHalfVector2(muzzle), asHalf(newHeading));
}

void Chaingun::local_attackAtHeading(ReceivedPacket* from, Vector muzzle, float newHeading) {
    // A malformed muzzle or heading is turned down before an egg is made from it.
    if (!acceptFinite(from, {muzzle.x, muzzle.y, newHeading}, L"A chaingun's muzzle or heading")) return;
    PlayField* field = playField();
    createInOrder<Egg5>(new Egg5(), field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr, [&](Egg5* egg) {
        egg->construct(false, Vector(muzzle.x, muzzle.y, 0.0f), 0.0f, newHeading, EGG_SPEED, 1.0f);
    });
    presentationOnly([&] {
        if (Sound* pop = findSoundResource(L"tubePop")) playSoundAt(pop, muzzle, 0.25f, 0.5f);
    });
}

void Chaingun::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_ACQUIRE: {
            // Every peer draws the same player; the turn restarts from where the turret points.
            const GameRoot* root = GameRoot::getCurrent();
            target.set(root ? root->findRandomPlayerInfo() : nullptr);
            // Starts a new turn from the present angle. From here tick only moves the end of that
            // turn as the ship flies on; restarting it every frame would keep the turret from
            // arriving.
            turretAngle.setTarget(turretAngle.value);
            // The same delay sets the speed of the turn, so the first shot falls when the turret
            // has come round to its target.
            scheduleState(STATE_FIRE, acquireTargetDelay);
            break;
        }
        case STATE_FIRE:
            // Counted outside the server's block, so every peer takes the same branch below.
            ++shotCount;
            clientOnly([&] {
                for (InterpolatedValue* v : {&flashValue, &recoilValue}) {
                    v->setValue(1.0f);
                    v->setTarget(0.0f);
                }
            });
            // Muzzle and heading are the server's and travel with the call, so a client whose
            // turret angle differs slightly still gets the server's shot.
            serverOnly([&] { attackAtHeading(local2world(Vector(MUZZLE_X, 0.0f, 0.0f)), turretAngle.value); });
            // With three shots per burst the entries are fire, pause, fire, pause, fire, and then
            // the count returns to 0 and a new target is chosen. A burst count of 0 or less still
            // fires one shot each round.
            if (shotCount < shotsPerBurst) {
                scheduleState(STATE_BETWEEN_SHOTS, interBurstDelay);
            } else {
                shotCount = 0;
                scheduleState(STATE_ACQUIRE, 0.0);
            }
            break;
        case STATE_BETWEEN_SHOTS:
            // The wait between shots was already spent before entering this state, so it is left
            // without further delay and shots stay interBurstDelay apart.
            scheduleState(STATE_FIRE, 0.0);
            break;
        default:
            break;
    }
}

// --- Every frame ----------------------------------------------------------------

void Chaingun::tick(double time, double delta) {
    Navigator* nav = navigator.get();
    // Advanced first, so both the aim and the drawn base use this frame's position.
    if (nav) nav->tick(time, delta);
    const Vector at = nav ? nav->position : position;
    // The turn follows the target's ship; a player without one keeps the old aim.
    if (PlayerInfo* player = target.get())
        if (PlayerObject* ship = player->pPlayerObject.get())
            turretAngle.moveTarget(std::atan2(ship->position.y - at.y, ship->position.x - at.x));
    // Runs after the target angle was moved, so the turn already heads for the ship's latest
    // position.
    turretAngle.tick(time, delta);
    // Base and turret turn together.
    const Vector turn(0.0f, 0.0f, turretAngle.value);
    setTransform(nullptr, &at, &turn, nullptr, nullptr);

    clientOnly([&] {
        // The barrels spin on every client alike, whatever the network does.
        animationPhase = std::fmod(animationPhase + CHAINGUN_SPINS_PER_SECOND * static_cast<float>(delta), 1.0f);
        // std::fmod keeps the sign of its input, so a negative delta could leave a negative phase
        // and with it a negative frame index. At 60 frames a second the phase grows by 0.05 a
        // frame.
        if (animationPhase < 0.0f) animationPhase = 0.0f;
        placeParts();
        recoilValue.tick(time, delta);
        if (flashValue.value > 0.0f) {
            const float f = std::clamp(flashValue.value, 0.0f, 1.0f);
            // Only the top byte, the alpha, is replaced: a flash of 0.5 gives 127. The size
            // shrinks with the same value, so the flash fades and contracts together.
            muzzleFlash.color = (muzzleFlash.color & 0x00FFFFFFu) | (static_cast<uint32_t>(255.0f * f) << 24);
            muzzleFlash.scale = Vector(flashValue.value, flashValue.value, muzzleFlash.scale.z);
            muzzleFlash.updateVisuals();
            muzzleFlash.setMatrix(Xform);
            muzzleFlash.updateVisuals();
            // Advanced after its use, so the first frame drawn after a shot shows the flash at
            // full size.
            flashValue.tick(time, delta);
        }
    });
    Enemy::tick(time, delta);
}

void Chaingun::placeParts() {
    // The overlay shows as much of its picture as damage was taken.
    if (ClippedQuad* overlay = overlaySkin(); overlay && overlay->pSource) {
        const float h = overlay->pSource->size.height;
        // The second argument is the undamaged share of the height: 16 for a picture 64 high with
        // three quarters of the hit points gone.
        overlay->clipVertical(0.0f, h - overlayHeight(h, hitPoints, maxHitPoints));
    }
    damageOverlay.setMatrix(Xform);
    damageOverlay.updateVisuals();
    const int n = turretAnimation ? static_cast<int>(turretAnimation->skins.size()) : 0;
    if (n > 0) {
        Skin* frame = turretAnimation->skins[static_cast<size_t>(animationFrame(animationPhase, n))];
        // The visuals are rebuilt for a new skin only when the frame really changes. A missing or
        // empty animation leaves the turret with the skin it had.
        if (frame != turret.pSkin) {
            turret.pSkin = frame;
            turret.updateVisuals();
        }
    }
    turret.setMatrix(Xform);
    turret.updateVisuals();
    // Recoil: the barrel squashes along itself and swells across.
    const float s = recoilStretch(recoilValue.value);
    // The two factors multiply to 1, so the barrel keeps its area: s = 1.125 makes it about 0.89
    // as long and 1.125 as wide.
    turret.scale = Vector(1.0f / s, s, 1.0f);
    turret.updateVisuals();
}

void Chaingun::updateLook() {
    // Puts the parts in place without advancing spin, recoil or flash, so it can run outside the
    // tick without speeding them up.
    clientOnly([&] { placeParts(); });
}

void Chaingun::render() {
    // The parts are the chaingun's: hidden with it.
    if (bHidden) return;
    // The order is the stacking: the damage picture covers the base, the turret covers both and
    // the flash comes on top.
    Enemy::render();
    damageOverlay.render();
    turret.render();
    // At zero tick stops updating the flash, so drawing it would show whatever size and alpha it
    // had last.
    if (flashValue.value > 0.0f) muzzleFlash.render();
}

// --- Hits and death -------------------------------------------------------------

void Chaingun::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    presentationOnly([&] {
        if (SoundGroup* irons = findSoundGroupResource(L"impactIrons"))
            playSoundAt(irons->pick(), hitPosition, -0.4f, 0.0f);
    });
}

void Chaingun::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        const Vector p = position;
        if (OqaBase* layer = enemyEffectsLayer()) {
            layer->appendChild(new FlamingDebrisEmitter(findTextureResource(L"debrisPanel"), DEBRIS_COUNT, 0u, 0u,
                                                        DEBRIS_TINT, p, p.z, HALF_PI, 4.712389f, 100.0f, 300.0f,
                                                        0.35f, 0.75f, 1.5, 0.25, DEBRIS_TINT, DEBRIS_SMOKE_MID,
                                                        DEBRIS_SMOKE_END));
            // The sparks are extra and depend on the detail setting; debris, bang and camera shake
            // do not.
            if (isHighDetail())
                layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:1"), SPARK_COUNT, p, p.z,
                                                          0.0f, TWO_PI, 50.0f, 300.0f, 0.5f, 1.0f, 4.0f));
        }
        if (Sound* bang = findSoundResource(L"explosionMedium")) playSoundAt(bang, p, 0.0f, 0.0f);
        if (PlayField* field = playField()) field->shakeCamera(0.05f, 1.0f);
    });
}

// --- Replication ----------------------------------------------------------------

void Chaingun::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    doObjectRef(packet, target);
    turretAngle.serialize(packet);
    // Copies, so that writing leaves the server's own values unrounded.
    double acquire = acquireTargetDelay;
    double between = interBurstDelay;
    int32_t burst = shotsPerBurst;
    int32_t shots = shotCount;
    // The maximum is sent because the set-up scales it by planet and the damage overlay is
    // measured against it.
    int32_t maxHp = maxHitPoints;
    packet.doHalfDouble(&acquire);
    packet.doHalfDouble(&between);
    packet.doInt(&burst);
    packet.doInt(&shots);
    packet.doInt(&maxHp);
    // A writer is done here. A reader assigns the copied delays and counts only when the whole
    // packet was readable and the delays are finite.
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {acquire, between}, L"A chaingun's delays are not finite numbers.")) return;
    // The limit is applied again because a received delay has not passed through local_construct,
    // and the turning speed is its inverse.
    acquireTargetDelay = std::max(acquire, MIN_ACQUIRE_DELAY);
    interBurstDelay = between;
    shotsPerBurst = burst;
    shotCount = shots;
    maxHitPoints = maxHp;
}
