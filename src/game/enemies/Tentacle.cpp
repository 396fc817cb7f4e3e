/*
 * Drives a tentacle that slides along a path built by an editor object, as a state machine. In the
 * moving states tick computes extension, the tip's distance along the path, then lays the lattice
 * skin behind it and places the object at the body's rear. Entering a state makes
 * local_onStateChange send a new range for extensionValue, which a recoil eases through and a
 * recovery uses as its start and goal. Construction or replicated state must have set
 * pEditorObject and path first, since the server removes a tentacle without an editor object.
 */
#include "game/enemies/Tentacle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/ReceivedPacket.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/RailMark.h"
#include "game/enemies/TentaclePlacement.h"
#include "game/enemies/TentacleRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/paths/MeshSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(Tentacle, hashClassName(L"Tentacle"), OQA_PARENT(Enemy), OQA_LINK_FACTORY(Tentacle))

namespace {
constexpr float TENTACLE_SHAKE = 0.05f;
constexpr float TENTACLE_SHAKE_SECONDS = 2.0f;
// Most circles along a body (a 1024-unit path with a wide picture has about 40).
constexpr int32_t MAX_BODY_CIRCLES = 256;
// The lattice's layout clamp: the path runs straight past both ends.
constexpr float LAYOUT_LIMIT = 999999.0f;

// A mark that is not there is one of length 0 that is not disabled.
bool tentacleMarkReached(const RailMark* mark) {
    // Without a mark the answer turns true as soon as the rail distance is above 0, and stays
    // false while there is no play field.
    if (mark) return mark->isReached();
    const PlayField* field = GameObject::playField();
    return field && field->getRailDistance() > 0.0f;
}

void tentacleSound(const wchar_t* name, const Vector& at, float pitch) {
    if (Sound* sound = findSoundResource(name)) playSoundAt(sound, at, pitch, pitch);
}

void tentacleShake() {
    if (PlayField* field = GameObject::playField()) field->shakeCamera(TENTACLE_SHAKE, TENTACLE_SHAKE_SECONDS);
}
}  // namespace

Tentacle::Tentacle() {
    points = 50000;
    bOwnsSkin = true;
}

Tentacle::~Tentacle() = default;

Renderable* Tentacle::findEditorTentacle(int32_t uid) {
    return asEnemyPlacement<TentaclePlacement>(enemyMiscEditorObject(uid));
}

const TentaclePlacement* Tentacle::placement() const {
    return dynamic_cast<const TentaclePlacement*>(pEditorObject.get());
}

// Walks from the tip to the rear, placing circles that touch: x moves back by the old radius, then
// by the new one, both times k to turn path units into picture units. The radius grows by 4 x
// scaling up to 30 x scaling, then is shaped by a factor of 1 at the tip, 1.875 in the middle and
// 0.75 at the rear. With width 256, length 1024 and scaling 1, k is 0.25 and x starts at 123; the
// first circle lands at about 119.3 with radius 9.6.
void Tentacle::bodyCircles(float width, float length, float scaling, float* xs, float* radii, int32_t* count,
                           int32_t capacity) {
    *count = 0;
    if (!(width > 0.0f) || !(length > 0.0f) || !std::isfinite(scaling)) return;
    const float k = width / length;
    const float half = width / 2.0f;
    float x = half - 20.0f * k;
    float r = 5.0f;
    while (*count < capacity) {
        x -= k * r;
        r = std::min(30.0f * scaling, r + 4.0f * scaling);
        const float t = std::clamp((x + half) / width, 0.0f, 1.0f);
        r *= std::sin(PI * t) + 0.25f * t + 0.75f;
        x -= k * r;
        // The step that passes the rear edge is pulled back onto it, so the last circle sits at
        // -half. If the capacity runs out first, the rear part stays without circles.
        const bool bLast = x < -half;
        x = std::max(x, -half);
        xs[*count] = x;
        radii[*count] = r;
        ++*count;
        if (bLast) return;
    }
}

void Tentacle::local_construct(ReceivedPacket* from, int32_t uid) {
    Renderable* found = findEditorTentacle(uid);
    const auto* editor = dynamic_cast<const TentaclePlacement*>(found);
    if (!editor || !editor->hasTentaclePath()) {
        if (ReceivedPacket::refuse(from, L"a tentacle's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
        return;
    }
    Enemy::local_construct(from);
    pEditorObject.set(found);
    editor->buildTentaclePath(path);
    hitPointsAtLastPain = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    // Circles along the body, thickest in the middle.
    const float width = editor->tentaclePictureWidth();
    float xs[MAX_BODY_CIRCLES], radii[MAX_BODY_CIRCLES];
    int32_t count = 0;
    bodyCircles(width, path.totalLength, editor->tentacleMotion().overallScaling, xs, radii, &count, MAX_BODY_CIRCLES);
    for (int32_t i = 0; i < count; ++i) CollisionCircle::create(this, Vector(xs[i], 0.0f, 0.0f), radii[i]);
    gotoState(STATE_WAITING, 0.0);
}

void Tentacle::local_setExtension(ReceivedPacket* from, float start, float to) {
    if (!acceptFinite(from, {start, to}, L"A tentacle's extension")) return;
    extensionValue.setValue(start);
    extensionValue.setTarget(to);
}

Vector Tentacle::pathPoint(float distance) const {
    if (path.getSegmentCount() == 0) return Vector();
    return path.evaluate(distance, nullptr, true, true);
}

MeshSkin* Tentacle::lattice() const { return dynamic_cast<MeshSkin*>(pSkin); }

void Tentacle::layBody() {
    MeshSkin* mesh = lattice();
    if (!mesh || path.getSegmentCount() == 0) return;
    const float length = path.totalLength;
    // The body keeps its full length and slides: at length 1000 and extension 250 it covers -750
    // to 250, so three quarters of it lie on the straight run before the path's start.
    mesh->layoutAlongPath(path, extension - length, extension, -LAYOUT_LIMIT, LAYOUT_LIMIT);
    mesh->buildStripIndices();
    updateVisuals();
}

void Tentacle::netPostReplicate() {
    Enemy::netPostReplicate();
    const TentaclePlacement* editor = placement();
    if (!editor) return;
    auto* mesh = new MeshSkin();
    const float length = path.totalLength;
    editor->makeTentacleSkin(mesh, length);
    if (path.getSegmentCount() > 0) mesh->layoutAlongPath(path, 0.0f, length, -LAYOUT_LIMIT, LAYOUT_LIMIT);
    // The old skin is freed before pSkin is overwritten, as its pointer would otherwise be lost.
    // layBody comes after, since it finds the mesh through pSkin and moves it from full length to
    // the current extension.
    deleteSkin();
    pSkin = mesh;
    layBody();
    updateVisuals();
}

float Tentacle::recoilTarget(float from) const {
    const TentaclePlacement* editor = placement();
    if (!editor) return from;
    const TentacleMotion motion = editor->tentacleMotion();
    // With painRetraction 20, a tip at 600 goes back to 580 after a loss of 4000 but to 400 after
    // 4001, unless minimumExtension is higher. A tip still short of that minimum is sent forward
    // to it.
    const bool bHeavy = hitPointsAtLastPain - hitPoints > HEAVY_PAIN;
    const float recoil = motion.painRetraction * (bHeavy ? 10.0f : 1.0f);
    return std::max(motion.minimumExtension, from - recoil);
}

void Tentacle::tick(double time, double delta) {
    const TentaclePlacement* editor = placement();
    Vector look;
    if (!editor || !enemyLevelLookPoint(&look)) {
        // The level went: nothing to follow.
        serverOnly([&] { bDestroyRequested = true; });
        Enemy::tick(time, delta);
        return;
    }
    const float length = path.totalLength;
    const TentacleMotion motion = editor->tentacleMotion();
    bool bArrived = false;
    switch (state) {
        case STATE_WAITING:
            serverOnly([&] {
                if (tentacleMarkReached(editor->tentacleAppearMark())) scheduleState(STATE_EMERGING, 0.0);
            });
            break;
        case STATE_EMERGING:
            extension = Global::cruiseAndBrake(length, motion.movementSpeed, motion.movementAcceleration, timeInState,
                                               &bArrived);
            serverOnly([&] {
                if (bArrived) scheduleState(STATE_OUT, 0.0);
            });
            break;
        case STATE_RECOIL:
            extensionValue.tick(time, delta);
            extension = extensionValue.value;
            serverOnly([&] {
                if (extensionValue.progress >= 1.0f) scheduleState(STATE_PAUSE, 0.0);
            });
            break;
        case STATE_RECOVER: {
            const float f = motion.recoverSpeedFraction;
            // extensionValue is not ticked in this state, so from and to stay the range sent on
            // entry; the distance covered since then is added to from.
            const float from = extensionValue.from;
            extension = from + Global::cruiseAndBrake(extensionValue.to - from, motion.movementSpeed * f,
                                                      motion.movementAcceleration * f, timeInState, &bArrived);
            serverOnly([&] {
                if (bArrived) scheduleState(STATE_OUT, 0.0);
            });
            break;
        }
        default: break;
    }
    if (state != STATE_WAITING && state != STATE_OUT) layBody();
    // The body slides along the path with its tip at the extension.
    const Vector at = (pathPoint(extension - length) - pathPoint(0.0f)) + (pEditorObject.get()->position - look);
    // The object stands at the body's rear: at full extension the path offset is 0 and it sits at
    // the editor object's place relative to the look point. On a straight path of length 1000 it
    // is 750 behind that at extension 250.
    setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    // Not checked while waiting or emerging, when the body may not have come into view yet and
    // would be removed for being invisible. Unlike the appear mark, a missing or zero-length
    // disappear mark does not count as reached.
    if (state == STATE_OUT || state == STATE_RECOVER)
        serverOnly([&] {
            const RailMark* mark = editor->tentacleDisappearMark();
            if (!isVisible() || (mark && mark->markLength() > 0.0f && mark->isReached())) bDestroyRequested = true;
        });
    Enemy::tick(time, delta);
}

void Tentacle::local_onStateChange(ReceivedPacket*) {
    const TentaclePlacement* editor = placement();
    const float length = path.totalLength;
    switch (state) {
        case STATE_EMERGING:
            serverOnly([&] { TentacleSetExtensionRPC::send(this, 0.0f, length); });
            presentationOnly([&] {
                tentacleSound(L"tentacleRoar", position, 0.0f);
                tentacleShake();
            });
            break;
        case STATE_OUT:
            serverOnly([&] { TentacleSetExtensionRPC::send(this, extensionValue.to, extensionValue.to); });
            break;
        case STATE_RECOIL:
            serverOnly([&] {
                // The target is worked out before hitPointsAtLastPain is reset; the other way
                // round the loss would be 0 and no recoil could be heavy.
                TentacleSetExtensionRPC::send(this, extension, recoilTarget(extension));
                hitPointsAtLastPain = hitPoints;
            });
            presentationOnly([&] { tentacleSound(L"tentaclePain", position, 0.0f); });
            break;
        case STATE_PAUSE:
            serverOnly([&] { TentacleSetExtensionRPC::send(this, extensionValue.to, extensionValue.to); });
            scheduleState(STATE_RECOVER, editor ? editor->tentacleMotion().painPause : 0.0);
            break;
        case STATE_RECOVER: serverOnly([&] { TentacleSetExtensionRPC::send(this, extension, length); }); break;
        default: break;
    }
}

void Tentacle::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (bDead) return;
    serverOnly([&] {
        // A hit during a recoil does not restart it, but its loss counts towards the next one, as
        // hitPointsAtLastPain was set when this one began.
        if (state == STATE_EMERGING || state == STATE_OUT || state == STATE_PAUSE || state == STATE_RECOVER)
            scheduleState(STATE_RECOIL, 0.0);
    });
}

void Tentacle::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        const PlayField* field = playField();
        OqaBase* flashes = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
        OqaBase* effects = enemyEffectsLayer();
        const float length = path.totalLength;
        // position is the place of the body's rear, so subtracting rear turns path points into
        // places on the field. An extension of 200 gives puffs at 200, 125 and 50; at 0 there are
        // none, but the sounds and the shake still come.
        const Vector rear = pathPoint(extension - length);
        // Smoke and bubbles every 75 units from the tip back to the path's start.
        for (float d = extension; d > 0.0f; d -= DEATH_SPACING) {
            const Vector at = position + pathPoint(d) - rear;
            if (flashes)
                flashes->appendChild(new SmokeEmitter(5, 0xff000000u, 0xff462024u, 0xff0000ffu, nullptr, at, at.z,
                                                      25.0f, 100.0f, 0.0f, TWO_PI, 0.25, 1.0, 1.0f, 2.0f, nullptr,
                                                      nullptr));
            if (effects)
                effects->appendChild(
                    new AirBubbleEmitter(5, 0xFFFFFFFFu, at, at.z, 10.0f, 100.0f, 0.0f, TWO_PI, 0.5, 2.0, 4.0f, 6.0f));
        }
        tentacleSound(L"tentaclePain", position, -0.5f);
        tentacleSound(L"tentacleRoar", position, -0.5f);
        tentacleShake();
    });
}

void Tentacle::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    int32_t uid = enemyEditorUID(pEditorObject.get());
    packet.doInt(&uid);
    path.netSerializeState(packet);
    // The range has to travel along, since a peer that receives the state during STATE_RECOVER
    // computes extension from it. hitPointsAtLastPain is left out: recoilTarget, which reads it,
    // is called in a serverOnly block.
    extensionValue.serialize(packet);
    packet.doHalf(&extension);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(
            packet, {extension, extensionValue.from, extensionValue.to, extensionValue.progress, extensionValue.speed},
            L"A tentacle's extension is not a finite number."))
        return;
    Renderable* editor = findEditorTentacle(uid);
    if (!editor) {
        packet.setError(L"A tentacle's editor UID is not in the level.");
        return;
    }
    pEditorObject.set(editor);
}
