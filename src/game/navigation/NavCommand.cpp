/*
 * Base behaviour of navigation commands: a target kept relative to an optional formation, an
 * influence that can ramp up, and a duration that ends the command. Each tick runs the subclass
 * step, refreshes the captured formation pose, then advances influence and elapsed time. The world
 * getters use the live formation first, then the captured pose, then the raw target. The free
 * functions check references, curves and scenery look points for the commands, separating bad
 * packet input from fatal local errors.
 */
#include "game/navigation/NavCommand.h"

#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"
#include "game/framework/Scenery.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorHost.h"

OQA_IMPLEMENT_HASHED_CLASS(NavCommand, 0x75138ce4, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(NavCommand))

namespace {

// The facing of the formation's own navigator; 0 without one.
float navigatorFacingOf(Enemy* formation) {
    const NavigatorHost* host = NavCommand::hostOf(asGameObject(formation));
    Navigator* navigator = host ? host->getHostNavigator() : nullptr;
    return navigator ? navigator->facing : 0.0f;
}
}  // namespace

void serializeReference(Packet& packet, ObjectReference& reference, RuntimeClass* record) {
    // The packet works on a local copy, so the reference changes only after the class check.
    // Writing returns before it is touched.
    OqaBase* object = reference.target;
    packet.doPointer2(&object);
    if (packet.bWriting) return;
    if (object && !object->getRuntimeClass()->isDerivedFrom(record)) {
        packet.setError(L"reference to an object of the wrong class");
        object = nullptr;
    }
    // An error from an earlier field clears the reference too.
    if (packet.hasError()) object = nullptr;
    reference.setTarget(object);
}

void serializeCurve(Packet& packet, int32_t* curve) {
    // Read into a copy, so an unknown kind or an earlier packet error leaves the old curve in
    // place.
    int32_t kind = *curve;
    packet.doInt(&kind);
    if (!packet.bWriting && !isInterpolationCurve(kind)) packet.setError(L"unknown interpolation curve");
    if (!packet.hasError()) *curve = kind;
}

bool acceptCurve(ReceivedPacket* from, int32_t curve) {
    if (isInterpolationCurve(curve)) return true;
    // When refuse returns true the caller just drops the call; otherwise an unknown curve is
    // fatal.
    if (ReceivedPacket::refuse(from, L"unknown interpolation curve")) return false;
    OQA_FATAL(L"Unknown InterpolatedValue type (%d)", curve);
}

void NavCommand::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // The step sees influence and elapsed as the previous tick left them.
    step(time, delta);
    // Repeated every tick, so that the latest pose is at hand once the formation reference goes
    // empty.
    if (pAttachedFormation) captureFormation();
    if (influenceInterpolation != 0) {
        // The rate is per unit of delta: rate 0.5 with delta 0.1 adds 0.05, and the sum is capped
        // at 1.
        influence = static_cast<float>(double(influence) + double(influenceRate) * delta);
        if (influence > 1.0f) influence = 1.0f;
    }
    // A negative duration never finishes the command and leaves elapsed alone; a duration of 0
    // finishes it on the first tick.
    if (duration >= 0.0) {
        elapsed += delta;
        if (elapsed >= duration) bFinished = true;
    }
}

void NavCommand::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    // The same calls read and write, so their order is the packet layout; subclasses add their
    // fields after these.
    packet.doHalfVector2(&targetPosition.x);
    packet.doHalf(&targetAngle);
    serializeReference(packet, pAttachedFormation, rpcargument::classRecordOf<Enemy>());
    serializeReference(packet, pNavigator, &Navigator::classRecord);
    serializeCurve(packet, &influenceInterpolation);
    packet.doHalf(&influenceRate);
    packet.doHalf(&influence);
    packet.doHalfDouble(&duration);
    packet.doHalfDouble(&elapsed);
}

void NavCommand::step(double, double) {}

void NavCommand::local_begin(ReceivedPacket*, Enemy*, Vector, float) {}

Vector NavCommand::getWorldTarget() {
    if (Enemy* formation = referenced(pAttachedFormation)) return asGameObject(formation)->local2world(targetPosition);
    // The formation is gone, so the target stays relative to where it last stood.
    if (bHasCapturedXform) return transformPoint(targetPosition, capturedXform);
    return targetPosition;
}

float NavCommand::getWorldAngle() {
    // The angle adds the facing of the formation's navigator, not a rotation taken from its
    // transform.
    if (Enemy* formation = referenced(pAttachedFormation)) return targetAngle + navigatorFacingOf(formation);
    if (bHasCapturedXform) return targetAngle + capturedFacing;
    return targetAngle;
}

void NavCommand::local_setNavigator(Navigator* navigator) { pNavigator = navigator; }

void NavCommand::local_setAttachedFormation(Enemy* formation) {
    // Clearing the formation on purpose also drops the captured pose, so the target then counts as
    // world coordinates. A formation that merely vanishes leaves its pose in use.
    pAttachedFormation.setTarget(asObject(formation));
    if (formation)
        captureFormation();
    else
        bHasCapturedXform = false;
}

void NavCommand::local_setDuration(double seconds) { duration = seconds; }

void NavCommand::local_restart() {
    bFinished = false;
    bBeginPending = true;
    elapsed = 0.0;
    // With a curve the influence ramps up again from 0; without one it is full at once.
    influence = influenceInterpolation != 0 ? 0.0f : 1.0f;
}

void NavCommand::local_setInfluence(ReceivedPacket* from, int32_t kind, float rate) {
    // A refused curve leaves kind, rate and influence untouched.
    if (!acceptCurve(from, kind)) return;
    influenceInterpolation = kind;
    influenceRate = rate;
    influence = 0.0f;
}

GameObject* NavCommand::getOwner() const {
    Navigator* navigator = pNavigator.get();
    return navigator ? asGameObject(referenced(navigator->pOwner)) : nullptr;
}

NavigatorHost* NavCommand::hostOf(GameObject* object) {
    if (!object) return nullptr;
    // Every enemy is one: a navigator's owner and a formation are enemies.
    auto* host = dynamic_cast<NavigatorHost*>(object);
    // Null was handled above, so this fails only for an object that is not a navigator host.
    OQA_ASSERT(host);
    return host;
}

void NavCommand::captureFormation() {
    Enemy* formation = referenced(pAttachedFormation);
    // An empty reference keeps the earlier capture.
    if (!formation) return;
    bHasCapturedXform = true;
    capturedXform = asGameObject(formation)->Xform;
    capturedFacing = navigatorFacingOf(formation);
}

bool NavCommand::isDebugDrawing() { return OQA && (OQA->debugLevel & DEBUG_GAME_HELPERS); }

void NavCommand::drawDebugLine(const Vector* points, int count, int primitiveKind) {
    OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    // Fewer than two points make no line, and count - 1 divides the colour ramp below.
    if (!graphics || !graphics->glContext || count < 2) return;
    VertexBuffer buffer(count);
    for (int i = 0; i < count; ++i) {
        // Each channel from 0x80 to 0xff; alpha stays opaque.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        // Brightness shows the direction from first to last point: three points get 128, 191 and
        // 255.
        const uint32_t c = static_cast<uint32_t>(128.0f + 127.0f * t);
        Vertex& v = buffer.data[i];
        v.u = v.v = 0.0f;
        v.color = 0xFF000000u | (c << 16) | (c << 8) | c;
        v.x = points[i].x;
        v.y = points[i].y;
        v.z = points[i].z;
    }
    buffer.markWritten();
    // The points are taken as world coordinates, so no earlier object's transform may apply.
    graphics->resetWorldTransform();
    buffer.draw(nullptr, primitiveKind);
}

Vector NavCommand::formationToWorld(Vector point) {
    if (Enemy* formation = referenced(pAttachedFormation)) return asGameObject(formation)->local2world(point);
    // Unlike getWorldTarget this does not fall back to the captured pose; the point comes back
    // unchanged.
    return point;
}

bool findSceneryLookPoint(Vector* lookPoint) {
    return Scenery::of(PlayField::getCurrent()).findCameraTarget(lookPoint);
}

bool acceptSceneryLookPoint(ReceivedPacket* from, Vector* lookPoint) {
    if (findSceneryLookPoint(lookPoint)) return true;
    // Same pattern as acceptCurve: a refused packet yields false, anything else is fatal.
    if (ReceivedPacket::refuse(from, L"a scenery command without a scenery level")) return false;
    OQA_FATAL(L"A scenery command needs a scenery level.");
}

bool stepSceneryLookPoint(Vector* lookPoint) {
    if (findSceneryLookPoint(lookPoint)) return true;
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    // Outside the server a missing look point only yields false; on the server, or with no current
    // role, it is fatal.
    if (role && !role->isServer()) return false;
    OQA_FATAL(L"A scenery command needs a scenery level.");
}
