/*
 * Gives the saucer kinds their common flight, look, sounds and death. Each tick moves the saucer
 * along its navigator first, then lets clients place the hull and hum on the new transform, and
 * runs the base tick last. The damage stage is the shared state behind the look: it selects the
 * pilot picture and the wobble's strength, and its change sprays glass and switches the hum. On
 * death the server makes the wreck and clients play the sounds. Kinds call the protected helpers
 * from their constructors, set-up and death handlers.
 */
#include "game/enemies/UfoSaucer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "fx/SoundGroup.h"
#include "game/effects/DebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/UfoSaucerRPCs.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/vocabulary/DropKind.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(UfoSaucer, 0xf8c5feadu, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(UfoSaucer))

namespace {
constexpr float SAUCER_KEY_GLOW_SIZE = 250.0f;
constexpr int32_t SAUCER_DAMAGE_STAGES = 2;
// The glass: a kind that picks "debrisGlass" or "debrisGlass2" per piece,
// six pieces thrown upwards in a half circle from the dome.
constexpr int GLASS_DEBRIS_KIND = 8;
constexpr int GLASS_PIECES = 6;
constexpr float GLASS_ORIGIN_Y = 30.0f;
constexpr float GLASS_SPEED_FROM = 100.0f;
constexpr float GLASS_SPEED_TO = 300.0f;
constexpr double HUM_FADE_IN = 1.0;
// The released pilot leans with its heading and repeats its flight after
// the first; it flies at 100 units per second to points within x [-0.8, 0.8)
// and y [-0.5, 0.8) of the half field with 100-unit tangents.
constexpr int32_t PILOT_ORIENTATION = 1;
constexpr int32_t PILOT_LOOP_MODE = 2;
constexpr float PILOT_SPEED = 100.0f;
constexpr float PILOT_BOX_LEFT = -0.8f;
constexpr float PILOT_BOX_TOP = 0.8f;
constexpr float PILOT_BOX_RIGHT = 0.8f;
constexpr float PILOT_BOX_BOTTOM = -0.5f;
constexpr float PILOT_TANGENT = 100.0f;
}  // namespace

UfoSaucer::UfoSaucer() {
    hullTexture = findGameResource<Texture>(L"ufoSaucer");
    // A random start keeps saucers made at the same moment from animating in step.
    hullPhase = programRandomFraction();
    bMayCarryKey = true;
    keyGlowSize = SAUCER_KEY_GLOW_SIZE;
    // Matches the two entries of pilotSkins; showDamageStage clamps to the same pair.
    classprop_numDamageStages = SAUCER_DAMAGE_STAGES;
}

// Splits the phase range into equal parts. With 4 frames, phase 0.6 gives 2.4 and so frame 2;
// phase 1 would give 4, past the end, and is held at frame 3.
int UfoSaucer::hullFrameFor(float phase, int count) {
    if (count <= 0) return 0;
    const int i = static_cast<int>(std::clamp(phase, 0.0f, 1.0f) * static_cast<float>(count));
    return std::min(i, count - 1);
}

void UfoSaucer::setPilotSkins(const wchar_t* stage0, const wchar_t* stage1) {
    pilotSkins[0] = findGameResource<Skin>(stage0);
    pilotSkins[1] = findGameResource<Skin>(stage1);
}

// The masks are assigned, not merged, so a call replaces whatever was set before.
void UfoSaucer::setKindNumbers(int32_t newPoints, int32_t newVulnerableMask) {
    points = newPoints;
    resistantMask = RESISTANT_MASK;
    vulnerableMask = newVulnerableMask;
}

void UfoSaucer::setBirdPilotDrops() {
    setCarried(DROP_ATOM, 1, 0.02f);
    setCarried(DROP_GIFT, 1, 0.02f);
    setCarried(DROP_FOOD9, 1, 0.02f);
    setCarried(DROP_FOOD8, 1, 0.025f);
    setCarried(DROP_FOOD7, 1, 1.0f / 30.0f);
    setCarried(DROP_RANDOM_FOOD, 1, 0.05f);
}

void UfoSaucer::setKindHitPoints(int32_t amount) {
    // Stored before the hit points are sent, so the new maximum is in place when they are handled
    // here.
    maxHitPoints = amount;
    EnemySetHitPointsRPC::send(this, amount, -1);
}

void UfoSaucer::construct() { UfoSaucerConstructRPC::send(this); }

void UfoSaucer::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), CIRCLE_RADIUS);
}

// Without such a sound nothing is played and engineSound keeps what it has. A random fraction of
// 0.5 gives the rate 0.75.
void UfoSaucer::startHum(const wchar_t* name) {
    if (Sound* hum = findSoundResource(name))
        engineSound.play(hum, position, 0.5f + 0.5f * programRandomFraction(), 1.0f, HUM_FADE_IN);
}

void UfoSaucer::tick(double time, double delta) {
    // The navigator is ticked here, before its position is read, so the saucer shows this frame's
    // place and not the last one's. Without a navigator it stays where it is and doesn't wobble.
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        // The wobble swings around the heading and never adds up over time. At 32 radians per
        // second it makes about five swings a second, of roughly 1.1 degrees to each side
        // undamaged and 4.6 once damaged.
        const Vector turn(0.0f, 0.0f,
                          nav->getFacing() + std::cos(WOBBLE_RATE * static_cast<float>(time)) * wobbleFor(damageStage));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    clientOnly([&] {
        // Only the fraction of a cycle is kept: at 60 frames per second a step is about 0.133, so
        // 0.9 becomes 0.033.
        hullPhase = std::fmod(hullPhase + HULL_CYCLES_PER_SECOND * static_cast<float>(delta), 1.0f);
        // fmod keeps the sign of its input, so a negative delta could leave the phase below 0;
        // -0.2 becomes 0.8.
        if (hullPhase < 0.0f) hullPhase += 1.0f;
        placeHull();
        // Leaves only the lambda: the hull has already been placed, and the base tick below still
        // runs.
        if (bIntangible) return;
        NetRole* role = NetRole::getCurrent();
        if (role && role->bSecondaryClient) return;
        // Either hum counts as playing, so the ordinary one doesn't replace the damaged one while
        // that sounds.
        if (engineSound.isPlaying()) {
            engineSound.setPosition(true, position);
        } else if (getAudioMixer() && SoundChannel::couldStart(findSoundResource(L"engineUfo"))) {
            // Retried each frame until a play is allowed; a refused one
            // would only make and drop a handle.
            startHum(L"engineUfo");
        }
    });
    Enemy::tick(time, delta);
}

void UfoSaucer::placeHull() {
    // A missing or empty texture gives no frames and a null picture, and keeps the index below
    // from being used.
    const int frames = hullTexture ? static_cast<int>(hullTexture->skins.size()) : 0;
    Skin* frame = frames > 0 ? hullTexture->skins[static_cast<size_t>(hullFrameFor(hullPhase, frames))] : nullptr;
    hull.setTransform(frame, &position, &rotation, nullptr, nullptr);
}

// Places the hull again without advancing its phase, so extra calls don't speed up the animation.
void UfoSaucer::updateLook() {
    clientOnly([&] { placeHull(); });
}

void UfoSaucer::render() {
    Enemy::render();
    hull.render();
}

void UfoSaucer::showDamageStage() {
    // Keeps the index inside the two-entry array; a stage above 1 shows the damaged pilot.
    const int32_t stage = std::clamp(damageStage, 0, 1);
    Skin* skin = pilotSkins[stage];
    if (skin == pSkin) return;
    pSkin = skin;
    updateVisuals();
}

void UfoSaucer::onDamageStageChanged() {
    clientOnly([&] {
        PlayField* field = playField();
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr) {
            // Converted through the saucer's transform, so the glass leaves from the dome even
            // when the saucer is tilted.
            const Vector dome = local2world(Vector(0.0f, GLASS_ORIGIN_Y, 0.0f));
            layer->appendChild(new DebrisEmitter(GLASS_DEBRIS_KIND, GLASS_PIECES, true, dome, dome.z, HALF_PI, PI,
                                                 GLASS_SPEED_FROM, GLASS_SPEED_TO, 1.0f, 1.0f, 1.0, 0.0));
        }
        if (Sound* shatter = findSoundResource(L"glassShatterLight")) playSoundAt(shatter, position, -0.25f, -0.25f);
        startHum(L"engineUfoDamaged");
    });
}

void UfoSaucer::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // A killing hit stops here; local_onDeath has sounds of its own.
    if (bDead) return;
    clientOnly([&] {
        SoundGroup* ricochets = findSoundGroupResource(L"ricochets");
        if (Sound* ring = ricochets ? ricochets->pick() : nullptr) playSoundAt(ring, hitPosition, -0.25f, 0.25f);
    });
}

void UfoSaucer::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    serverOnly([&] {
        // The wreck sets off along the saucer's own up axis, wobble included.
        const float r = rotation.z;
        // Up is a quarter turn past the rotation: at rotation 0 the velocity is (0, 100), at a
        // quarter turn (-100, 0).
        const Vector velocity(std::cos(r + HALF_PI) * WRECK_SPEED, std::sin(r + HALF_PI) * WRECK_SPEED, 0.0f);
        // Made without a parent layer; the deferred add below is what brings it into the field.
        UfoSaucerWreck* wreck = createInOrder<UfoSaucerWreck>(new UfoSaucerWreck(), nullptr, [&](UfoSaucerWreck* w) {
            w->construct(position, position.z, r, velocity, 0.0f);
        });
        if (PlayField* field = playField(); field && wreck) field->addEnemyDeferred(wreck);
    });
    clientOnly([&] {
        SoundGroup* impacts = findSoundGroupResource(L"impactMetal2s");
        if (Sound* clang = impacts ? impacts->pick() : nullptr) playSoundAt(clang, position, 0.0f, 0.2f);
        if (Sound* sputter = findSoundResource(L"engineSputter")) playSoundAt(sputter, position, -0.25f, 0.25f);
    });
}

// The pilot must not be null and must already be constructed, since its navigator is used here. A
// pilot without a navigator still joins the field but gets no flight.
void UfoSaucer::server_launchPilot(Enemy* pilot) {
    PlayField* field = playField();
    if (field) field->addEnemyDeferred(pilot);
    Navigator* nav = pilot->navigator.get();
    if (!nav) return;
    NavigatorSetOrientationRPC::send(nav, PILOT_ORIENTATION);
    NavigatorSetLoopModeRPC::send(nav, PILOT_LOOP_MODE);
    // Uses the saucer's transform at this moment, so the pilot comes out of the dying saucer
    // wherever it is and however it leans.
    NavigatorJumpToRPC::send(nav, local2world(Vector(0.0f, PILOT_EXIT_Y, 0.0f)), 0.0f, nullptr);
    NavGotoBezierCustom* flight =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, PILOT_SPEED, false, PILOT_BOX_LEFT, PILOT_BOX_TOP,
                                                  PILOT_BOX_RIGHT, PILOT_BOX_BOTTOM, PILOT_TANGENT);
        });
    // Appended only after the command has been constructed with its speed and box.
    if (flight) NavigatorAppendCommandRPC::send(nav, flight);
}
