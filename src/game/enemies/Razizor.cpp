/*
 * Runs a chicken made of three pictures, wings, body and face, that follows a navigator, flaps,
 * turns its head and drops eggs. The style fields are the source of the look: setters and
 * replication change them, and updateSkinStyle() derives textures, frame and tint. tick() sets the
 * body's transform first, and clients then place the wings and face on it. Random numbers come
 * from two sources: what the peers must agree on uses the shared generator, while looks such as
 * head turns and feathers use the program's own.
 */
#include "game/enemies/Razizor.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/Unlockable.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "fx/SoundGroup.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/Egg5.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Razizor, 0x1fba92f5u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Razizor))

Razizor::Razizor() {
    // The pluck and the wings; each peer's own flap phase until the shared one.
    hitSounds = findSoundGroupResource(L"razizorPlucks");
    wingTexture = findTextureResource(L"razizorWings");
    wingPhase = programRandomFraction();
    wings.bDisabled = true;
    face.bDisabled = true;

    // The enemy's settings: key glow, eggs every 3 to 30 s, weak to corn,
    // and the foods it carries.
    bMayCarryKey = true;
    keyGlowSize = 200.0f;
    minFireSeparation = 3.0;
    maxFireSeparation = 30.0;
    resistantMask = 0;
    vulnerableMask = DAMAGE_CORN;
    setCarried(DROP_RANDOM_FOOD, 1, 0.05f);
    setCarried(DROP_FOOD0, 1, 0.8f);
}

// --- Set-up ------------------------------------------------------------------------

void Razizor::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, scaleByPlanet(from, hitPointsBase, hitPointsPerPlanet), -1);
    // One chicken in 200 carries three big coins.
    NetRandom& shared = sharedRandom(from);
    // This draw and the one for the flap are made in the same order wherever the set-up runs. A
    // draw added inside a branch that differs between peers would shift the later ones and part
    // their results.
    if (shared.getI(200) == 0) setCarried(DROP_COIN2, 3, 1.0f);
    // The flap phase every peer shares from now on.
    wingPhase = shared.getF(1.0f);
    CollisionCircle::create(this, Vector(0.0f, -4.0f, 0.0f), 16.0f);
}

void Razizor::netPostReplicate() {
    Enemy::netPostReplicate();
    // Points and drop chances are worked out here from the planet and the campaign's progress,
    // after the base has taken in its state.
    points = scaleByPlanet(nullptr, pointsBase, pointsPerPlanet);
    // Power-ups grow likelier as the campaign goes on.
    const float p = campaignProgress();
    // The chance of an atom rises from 1 in 45 at p = 0 to 1 in 30 at p = 1; that of a gift from 1
    // in 50 to 1 in 30.
    setCarried(DROP_ATOM, 1, 1.0f / (45.0f - 15.0f * p));
    setCarried(DROP_GIFT, 1, 1.0f / (50.0f - 20.0f * p));
    setCarried(DROP_FOOD1, 1, 1.0f / 70.0f);
    updateSkinStyle();
}

bool Razizor::acceptsReplicated(ReceivedPacket* from) { return Enemy::acceptsReplicated(from) && acceptInGame(from); }

// --- Look ------------------------------------------------------------------------

int32_t Razizor::wrapFrame(int32_t frame, int32_t count) {
    // A peer's frame may be anywhere in the integers: no loop over turns.
    const int32_t r = frame % count;
    // The remainder takes the sign of frame: with 8 frames, -3 gives -3 and then 5, while 19 gives
    // 3. The count must not be 0, which the caller ensures by checking for an empty texture first.
    return r < 0 ? r + count : r;
}

// Derives the look afresh from bodyStyle, bodyFrame, faceStyle and brightness, so it may be called
// again after a change to any of them. A change made without this call does not show.
void Razizor::updateSkinStyle() {
    // The body's picture.
    const wchar_t* bodyName = nullptr;
    switch (bodyStyle) {
        case BODY_ZIGZAG: {
            PlayField* field = playField();
            // The unlockable changes only the zigzag body; without a play field the plain zigzag
            // is used.
            const bool bUnderwear = field && field->getUnlockables()[UNLOCKABLEUNDERWEAR];
            bodyName = bUnderwear ? L"razizorBodyUnderwear" : L"razizorBodyZigzag";
            break;
        }
        case BODY_PILOT:
            bodyName = L"razizorBodyPilot";
            break;
        case BODY_METAL:
            bodyName = L"razizorBodyMetal";
            break;
        default:
            OQA_FATAL(L"Unknown body skin.");
    }
    bodyTexture = findTextureResource(bodyName);

    // The body's frame, set only when it changes.
    if (bodyTexture && !bodyTexture->skins.empty()) {
        const int32_t n = static_cast<int32_t>(bodyTexture->skins.size());
        Skin* skin = bodyTexture->skins[static_cast<size_t>(wrapFrame(bodyFrame, n))];
        if (skin != pSkin) {
            pSkin = skin;
            updateVisuals();
        }
    }

    // The face's picture; an unknown style keeps the one there is.
    static const wchar_t* const FACE_NAMES[NUM_FACE_STYLES] = {L"razizorFace", L"razizorFacePilotHelmet",
                                                               L"razizorFaceDiveHelmet", L"razizorFaceElmo"};
    if (faceStyle >= 0 && faceStyle < NUM_FACE_STYLES)
        faceTexture = findTextureResource(FACE_NAMES[faceStyle]);
    else if (!faceTexture)
        faceTexture = findTextureResource(FACE_NAMES[FACE_PLAIN]);

    // The grey tint, opaque.
    const uint32_t b = brightness;
    // The same byte in all three colour channels: a brightness of 128 gives 0xff808080.
    color = 0xff000000u | (b << 16) | (b << 8) | b;
}

void Razizor::local_setBodySkin(int32_t style, int32_t frame) {
    bodyStyle = style;
    bodyFrame = frame;
    updateSkinStyle();
}

void Razizor::local_setBrightness(ReceivedPacket* from, float value) {
    // Must come before the clamp: a NaN would pass through it, and turning that into an integer is
    // undefined.
    if (!acceptFinite(from, {value}, L"A chicken's brightness")) return;
    // Values outside 0 to 1 are clamped and the fraction is cut off: 0.5 gives 127.
    brightness = static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    updateSkinStyle();
}

void Razizor::local_setFaceSkin(int32_t style) {
    faceStyle = style;
    updateSkinStyle();
}

// Takes effect at the next decideLook(), which may be up to 10 s away when the chicken was looking
// ahead.
void Razizor::local_setLookMode(int32_t mode) { lookMode = mode; }

void Razizor::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // The packet works on copies: when writing they carry the current values out, and when reading
    // they keep a broken packet from changing half of the look. The order of the calls below is
    // the wire order and must be the same on both sides.
    int32_t style = bodyStyle;
    int32_t faceStyleRead = faceStyle;
    int32_t frame = bodyFrame;
    uint8_t grey = brightness;
    int32_t mode = lookMode;
    packet.doInt(&style);
    packet.doInt(&faceStyleRead);
    packet.doInt(&frame);
    packet.doBytes(&grey, 1);
    packet.doInt(&mode);
    if (packet.bWriting || packet.hasError()) return;
    // A host's body style outside the three would end every client's game.
    if (style < 0 || style >= NUM_BODY_STYLES) {
        packet.setError(L"Unknown body skin.");
        return;
    }
    bodyStyle = style;
    // Face style and frame need no range check: updateSkinStyle() keeps the present face for an
    // unknown style and wraps the frame.
    faceStyle = faceStyleRead;
    bodyFrame = frame;
    brightness = grey;
    lookMode = mode;
    updateSkinStyle();
}

// --- Tick and drawing ----------------------------------------------------------------

void Razizor::tick(double time, double delta) {
    Navigator* nav = navigator.get();
    if (nav) nav->tick(time, delta);

    // The flap.
    wingPhase = std::fmod(wingPhase + wingRate * static_cast<float>(delta), 1.0f);

    if (nav) {
        // On the path, pushed by the last hit, squashed by the flap.
        Vector where = nav->position + knockBack.value;
        // At phase 0 flap is 1 and c is 1.03125, so the body is about 3% wider and lower; at phase
        // 0.5 c is 0.96875 and it is narrower and taller. Multiplying one side and dividing the
        // other keeps the area the same.
        const float flap = std::cos(TWO_PI * wingPhase);
        const float c = flap * 0.03125f + 1.0f;
        const Vector size(baseScale * c, baseScale / c, 1.0f);
        const float f = nav->getFacing();
        const Vector turn(0.0f, 0.0f, f);
        // The bob along the body's up axis.
        const float bob = flap * -4.0f;
        where = where + Vector(std::cos(f + HALF_PI) * bob, std::sin(f + HALF_PI) * bob, 0.0f);
        setTransform(nullptr, &where, &turn, &size, nullptr);
    }

    clientOnly([&] {
        if (time > nextLookTime) decideLook(time);
        headAngle.tick(time, delta);
        // Copies the body's position, rotation and scale, so it has to follow setTransform above.
        placeWingsAndFace();
    });

    // Moves on after its value was used, so a fresh hit shows its full push for one tick before
    // easing back.
    knockBack.tick(time, delta);
    Enemy::tick(time, delta);
}

void Razizor::placeWingsAndFace() {
    if (faceTexture && !faceTexture->skins.empty())
        face.setTransform(faceTexture->skins[static_cast<size_t>(
                              faceFrameFor(headAngle.value, static_cast<int32_t>(faceTexture->skins.size())))],
                          &position, &rotation, &scale, nullptr);
    // The wings' frame sweeps there and back once a flap.
    const int32_t wingFrames = wingTexture ? static_cast<int32_t>(wingTexture->skins.size()) : 0;
    // Phase and 1 - phase meet at 0.5, which makes the sweep turn round there: with 9 frames,
    // phase 0.25 gives frame 4, 0.5 gives 8 and 0.75 gives 4 again. With no frames the result is
    // not used.
    const int32_t wingFrame =
        static_cast<int32_t>(std::min(wingPhase, 1.0f - wingPhase) * 2.0f * static_cast<float>(wingFrames - 1));
    if (wingFrames > 0)
        wings.setTransform(wingTexture->skins[static_cast<size_t>(std::clamp(wingFrame, 0, wingFrames - 1))],
                           &position, &rotation, &scale, nullptr);
}

void Razizor::updateLook() {
    // The body's frame comes with the state; the wings and face only with a
    // tick: placed where the state puts the body.
    clientOnly([&] { placeWingsAndFace(); });
}

void Razizor::decideLook(double time) {
    switch (lookMode) {
        case LOOK_AT_PLAYER: {
            // After the local player's ship; without one the head stays and
            // the next try is a quarter second away.
            GameRoot* root = GameRoot::getCurrent();
            PlayerInfo* player = root ? root->findLocalPlayerInfo() : nullptr;
            PlayerObject* ship = player ? player->pPlayerObject.get() : nullptr;
            // The face is drawn with the body's rotation, so that is taken off the angle to the
            // ship.
            if (ship)
                headAngle.setTarget(std::atan2(ship->position.y - position.y, ship->position.x - position.x) -
                                    rotation.z);
            nextLookTime = time + 0.25;
            break;
        }
        case LOOK_AROUND: {
            headAngle.setTarget(TWO_PI * programRandomFraction());
            // The next glance comes 0.5 to 2 s later.
            nextLookTime = time + 0.5 + 1.5 * static_cast<double>(programRandomFraction());
            break;
        }
        case LOOK_AHEAD:
            // Sets the value itself, so the head snaps ahead, while the other modes set a target
            // and let it turn.
            headAngle.setValue(-HALF_PI);
            nextLookTime = time + 10.0;
            break;
        default:
            break;
    }
}

int32_t Razizor::faceFrameFor(float h, int32_t count) {
    float a = std::fmod(h, TWO_PI);
    // Brings negative angles into one positive turn: -pi/2 becomes 3/2 pi, three quarters of a
    // turn, and with 8 frames that is frame 6.
    if (h < 0.0f) a += TWO_PI;
    const int32_t index = static_cast<int32_t>(std::clamp(a / TWO_PI, 0.0f, 1.0f) * static_cast<float>(count));
    // A full turn, as from h = -2 pi, gives index count, one past the end; the clamp makes it the
    // last frame.
    return std::clamp(index, 0, count - 1);
}

void Razizor::render() {
    // Wings, body, face: each is drawn over the one before.
    wings.render();
    Enemy::render();
    face.render();
}

// --- Hits, death and eggs --------------------------------------------------------------

float Razizor::knockBackStrength(const GameObject* attacker) {
    // The class check is what makes the cast below valid. A bullet with factor 0.5 pushes by 4; no
    // attacker, or one that is not a bullet, pushes by 8.
    if (attacker && attacker->getRuntimeClass()->isDerivedFrom(&Bullet::classRecord))
        return 8.0f * static_cast<const Bullet*>(attacker)->knockbackFactor;
    return 8.0f;
}

void Razizor::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (bDead) return;
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // A jump away from the hit, easing back within a quarter second.
    const float k = knockBackStrength(attacker);
    // Points from the hit to the chicken's centre, so a hit on its left side pushes it to the
    // right.
    const Vector away = normalizeVector(position - hitPosition);
    knockBack.setValue(Vector(away.x * k, away.y * k, away.z * k));
    knockBack.setTarget(Vector(0.0f, 0.0f, 0.0f));
    presentationOnly([&] {
        if (hitSounds) playSoundAt(hitSounds->pick(), hitPosition, hitPitchOffset, hitPitchOffset + 0.2f);
    });
}

OqaBase* Razizor::effectsLayer() {
    PlayField* field = playField();
    return field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
}

void Razizor::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        OqaBase* layer = effectsLayer();
        if (layer) {
            // A puff of grey smoke with white flashes.
            layer->appendChild(new SmokeEmitter(4, 0u, 0xff808080u, 0xffffffffu, nullptr, position, position.z, 10.0f,
                                                50.0f, 0.0f, TWO_PI, 0.5, 1.0, 0.5f, 1.0f, nullptr, nullptr));
            // A white feather nearby.
            if (isHighDetail()) {
                // Drawn from the program's generator because this block does not run everywhere; a
                // shared draw here would put the peers out of step.
                const float angle = TWO_PI * programRandomFraction();
                const float distance = 25.0f + 25.0f * programRandomFraction();
                layer->appendChild(new FeatherParticle(3, position, position.z, angle, distance));
            }
        }
        if (SoundGroup* cries = findSoundGroupResource(L"razizorDies"))
            playSoundAt(cries->pick(), position, hitPitchOffset, hitPitchOffset + 0.2f);
    });
}

float Razizor::campaignProgress() {
    PlayField* field = playField();
    // Without a play field the chicken counts as being at the campaign's start.
    return field ? field->getWaveProgress() : 0.0f;
}

float Razizor::downAngle() {
    PlayField* field = playField();
    // Half a turn from the scroll direction; without a field the result is 3/2 pi.
    return (field ? field->getScrollAngle() : HALF_PI) + PI;
}

NetRandom& Razizor::sharedRandom(ReceivedPacket* from) { return enemySharedRandom(from); }

float Razizor::drawEggSpeed(ReceivedPacket* from) {
    // The spread grows with the campaign: 50 to 100 at progress 0, 50 to 250 at progress 1.
    return sharedRandom(from).getF(50.0f + 150.0f * campaignProgress()) + 50.0f;
}

void Razizor::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    // Comes after the position check, so a refused attack uses up no shared number.
    const float speed = drawEggSpeed(from);
    const float angle = downAngle();
    // The egg starts ahead of the given point in its direction of fall, 10 units at baseScale 1
    // and 20 at 2, so larger chickens drop it further out.
    const float reach = 10.0f * baseScale;
    dropEgg(Vector(where.x + std::cos(angle) * reach, where.y + std::sin(angle) * reach, where.z), angle, speed);
    if (Sound* drop = findSoundResource(L"eggDrop")) playSoundAt(drop, where, -0.25f, 0.25f);
}

void Razizor::dropEgg(const Vector& start, float angle, float speed) {
    PlayField* field = playField();
    // The egg's set-up is passed as a callback, so createInOrder decides when it runs. Without a
    // field the layer it gets is null.
    createInOrder<Egg5>(new Egg5(), field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr,
                        [&](Egg5* egg) { egg->construct(true, start, start.z, angle, speed, 1.0f); });
}
