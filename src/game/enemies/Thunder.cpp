/*
 * Runs a strike as two timed states. Either set-up call schedules the warning state, whose hook
 * shows the path and schedules the strike state; there the server deals the damage and asks for
 * removal while presenting peers draw the lightning. All of it reads the one shared path, so the
 * knots must have arrived before the warning begins. The path also travels with the serialized
 * state and is checked again when read.
 */
#include "game/enemies/Thunder.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/net/ReceivedPacket.h"
#include "game/effects/ElectroBeam.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/WarningBeam.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/ThunderRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleEntry.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(Thunder, 0x3d37ac3au, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Thunder))

namespace {
constexpr int32_t THUNDER_DAMAGE = 1;
constexpr uint32_t THUNDER_FLASH_COLOUR = 0xffffff00u;
constexpr float THUNDER_FLASH_SCALE = 8.0f;
constexpr double THUNDER_FLASH_RATE = 0.75;
constexpr float THUNDER_SHAKE_STRENGTH = 0.025f;
constexpr float THUNDER_SHAKE_SECONDS = 1.0f;

bool isFiniteKnot(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Thunder::Thunder() { bCountedInStatistics = false; }

void Thunder::construct(int32_t editorUID) { ThunderConstructRPC::send(this, editorUID); }

void Thunder::setPath(const Vector& point1, const Vector& control1, const Vector& point2, const Vector& control2) {
    ThunderSetPathRPC::send(this, point1, control1, point2, control2);
}

void Thunder::local_construct(int32_t) { scheduleState(STATE_WARNING, SETUP_DELAY); }

void Thunder::local_setPath(ReceivedPacket* from, Vector point1, Vector control1, Vector point2, Vector control2) {
    // Checked before anything is stored, so a refused call leaves both the path and the schedule
    // as they were.
    if (!acceptFinite(from, {point1.x, point1.y, control1.x, control1.y, point2.x, point2.y, control2.x, control2.y},
                      L"A thunder's knot"))
        return;
    // Two knots add at most two segments.
    if (path.getSegmentCount() + 2 > BezierPath::maxPeerSegments &&
        ReceivedPacket::refuse(from, L"too many path knots"))
        return;
    // Knots are appended, so a second call lengthens the path instead of replacing it.
    path.addKnot(point1, control1);
    path.addKnot(point2, control2);
    scheduleState(STATE_WARNING, SETUP_DELAY);
}

void Thunder::local_onStateChange(ReceivedPacket*) {
    if (state == STATE_WARNING) {
        presentationOnly([&] {
            // A host may set a thunder up without a path: nothing to show.
            if (path.segments.isEmpty()) return;
            if (OqaBase* layer = enemyEffectsLayer()) layer->appendChild(new WarningBeam(path));
        });
        // Stands outside the presentation block and runs even with an empty path, because the
        // server needs the strike state to remove the thunder.
        scheduleState(STATE_STRIKE, WARNING_TIME);
    } else if (state == STATE_STRIKE) {
        serverOnly([&] {
            // Must come before the removal request. That request follows even when nobody was hit,
            // so a thunder without a path goes away too.
            server_strike();
            bDestroyRequested = true;
        });
        presentationOnly([&] {
            PlayField* field = playField();
            OqaBase* layer = enemyEffectsLayer();
            if (layer && !path.segments.isEmpty()) {
                layer->appendChild(new ElectroBeam(path));
                // Fraction 1 is the far end of the path, so the flash sits where the lightning
                // lands.
                const Vector end = path.evaluateFraction(1.0f, nullptr, false, false);
                if (Skin* flare = findGameResource<Skin>(L"flareSmall:0"))
                    layer->appendChild(new FadingFlash(flare, THUNDER_FLASH_COLOUR, end.x, end.y, end.z,
                                                       THUNDER_FLASH_SCALE * (field ? field->getZoom() : 1.0f), THUNDER_FLASH_RATE));
            }
            // The shake and the sound don't depend on the path; a thunder without one still gives
            // both.
            if (field) field->shakeCamera(THUNDER_SHAKE_STRENGTH, THUNDER_SHAKE_SECONDS);
            if (Sound* thunder = findSoundResource(L"thunder2")) playSound(thunder, 1.0f);
        });
    }
}

void Thunder::server_strike() {
    PlayField* field = playField();
    OqaBase* circles = field ? field->getPlayerCircles() : nullptr;
    const float length = path.totalLength;
    // Written as a negated comparison so that a NaN length is turned away along with zero.
    if (!circles || !(length > 0.0f)) return;
    for (BasicLink* link = circles->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        CollisionCircle* circle = static_cast<CollisionCircleEntry*>(link)->circle.get();
        const GameObject* owner = circle ? circle->pOwner.get() : nullptr;
        if (!circle || !circle->bEnabled || !circle->bOnScreen || !owner || owner->bIntangible) continue;
        // Walks the path from its start in steps of 36. A length of 100 gives samples at 0, 36 and
        // 72; 108 ends the loop. On a straight stretch a point between two samples is at most 18
        // from the nearer one, so with the reach of 16 a circle of radius 2 centred there is still
        // found.
        for (int32_t k = 0;; ++k) {
            const float d = static_cast<float>(k) * SAMPLE_STEP;
            if (!(d < length)) break;
            if (circle->overlapsPoint(path.evaluate(d, nullptr, false, false), REACH)) {
                CircleBroadcastDamageRPC::send(circle, this, THUNDER_DAMAGE, 0, false, circle->worldPosition);
                // Stops at the first sample that touches, which limits each circle to one hit
                // however much of the path it covers.
                break;
            }
        }
    }
}

void Thunder::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    path.netSerializeState(packet);
    if (packet.bWriting || packet.hasError()) return;
    // The length is tested as well as the knots because server_strike ends its sampling by
    // comparing with it; an infinite length would give that loop no end.
    bool bFinite = std::isfinite(path.totalLength);
    // The bound is inclusive because n segments have n + 1 knots.
    for (int32_t i = 0; bFinite && i <= path.getSegmentCount(); ++i) {
        Vector knot, control;
        path.getKnot(i, &knot, &control);
        bFinite = isFiniteKnot(knot) && isFiniteKnot(control);
    }
    if (!bFinite) packet.setError(L"A thunder's path is not made of finite numbers.");
}
