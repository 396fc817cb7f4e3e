#include "game/enemies/Fence.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/effects/EffectQuadStrip.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/FenceRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/PlayerCircleHit.h"

OQA_IMPLEMENT_HASHED_CLASS(Fence, 0x052bf6a1u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Fence))

namespace {
// Bytes red 0xFF, green 0, blue 0xFF, alpha 0xFF: opaque magenta.
constexpr uint32_t WARNING_COLOUR = 0xFFFF00FFu;
constexpr float WARNING_SCROLL = -0.25f;
constexpr float ARC_TAPER = 0.25f;
constexpr int ARC_KNOTS = 16;
constexpr int ARC_KNOTS_LOW_DETAIL = 8;

bool inField(const float* rect, const Vector& p) {
    return rect[0] <= p.x && p.x < rect[2] && rect[3] < p.y && p.y <= rect[1];
}
}  // namespace

Fence::Fence() : warningBeam(*findEffectQuad(L"warningBeam:0"), WARNING_SCROLL) {
    bCountedInStatistics = false;
    const int knots = isHighDetail() ? ARC_KNOTS : ARC_KNOTS_LOW_DETAIL;
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_FULL, knots);
    skin->setSourceSkin(*findEffectQuad(L"electroBeam1:4"));
    skin->taper = ARC_TAPER;
    pSkin = skin;
    bOwnsSkin = true;
    warningBeam.color = WARNING_COLOUR;
    for (Renderable* end : {&endPoint1Visual, &endPoint2Visual}) {
        end->pSkin = findGameResource<Skin>(L"fenceEndpoint:0");
        end->updateVisuals();
    }
    updateVisuals();
}

Fence::~Fence() = default;

ElectricityArcSkin* Fence::arc() const { return static_cast<ElectricityArcSkin*>(pSkin); }

Vector Fence::farEnd() const {
    return Vector(position.x + beamLength * std::cos(rotation.z), position.y + beamLength * std::sin(rotation.z),
                  position.z);
}

// --- Remote calls -------------------------------------------------------------------

void Fence::construct(Enemy* newEndPoint1, Enemy* newEndPoint2, float newEndInset, double newOnTime,
                      double newOffTime, double startDelay, float newScale) {
    FenceConstructRPC::send(this, newEndPoint1, newEndPoint2, newEndInset, newOnTime, newOffTime, startDelay,
                            newScale);
}

void Fence::local_construct(ReceivedPacket* from, Enemy* newEndPoint1, Enemy* newEndPoint2, float newEndInset,
                            double newOnTime, double newOffTime, double startDelay, float newScale) {
    if (!acceptCondition(from, newEndPoint1 != this && newEndPoint2 != this, L"A fence cannot end at itself.")) return;
    if (!acceptFinite(from, {newEndInset, newScale}, L"A fence's inset or scale")) return;
    if (!acceptTimes(from, {newOnTime, newOffTime, startDelay}, L"A fence's on, off or start time")) return;
    Enemy::local_construct(from);
    endPoint1.set(newEndPoint1);
    endPoint2.set(newEndPoint2);
    endInset = newEndInset;
    onTime = std::max(newOnTime, MIN_CYCLE_TIME);
    offTime = std::max(newOffTime, MIN_CYCLE_TIME);
    setScale(newScale);
    scheduleState(STATE_ON, startDelay);
    warningTimer = startDelay - warningLead;
}

void Fence::local_onStateChange(ReceivedPacket*) {
    if (state == STATE_OFF) {
        loopingSound.reset();
        warningTimer = offTime - warningLead;
        scheduleState(STATE_ON, offTime);
    } else if (state == STATE_ON) {
        clientOnly([&] {
            loopingSound = std::make_unique<LoopingSound>();
            if (Sound* hum = findSoundResource(L"plasmaMiss")) loopingSound->play(hum, position, 1.0f, 1.0f, 0.25);
        });
        scheduleState(STATE_OFF, onTime);
    }
}

void Fence::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    const bool bWasOn = state == STATE_ON;
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        PlayField* field = playField();
        if (!bWasOn || !field) return;
        const float* rect = field->getVisibleRect();
        const Vector end = farEnd();
        if (!inField(rect, position) || !inField(rect, end)) return;
        if (Sound* spark = findSoundResource(L"electricSpark1"))
            playSoundAt(spark, (position + end) * 0.5f, -0.1f, 0.1f);
    });
}

void Fence::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    Enemy* first = endPoint1.get();
    Enemy* second = endPoint2.get();
    float inset = endInset;
    double on = onTime;
    double off = offTime;
    doTypedPointer(packet, &first);
    doTypedPointer(packet, &second);
    packet.doHalf(&inset);
    packet.doHalfDouble(&on);
    packet.doHalfDouble(&off);
    if (packet.bWriting || packet.hasError()) return;
    if (first == this || second == this) {
        packet.setError(L"A fence cannot end at itself.");
        return;
    }
    if (!std::isfinite(inset) || !std::isfinite(on) || !std::isfinite(off) || on < 0.0 || off < 0.0) {
        packet.setError(L"A fence's inset or times are not finite, or a time is negative.");
        return;
    }
    endPoint1.set(first);
    endPoint2.set(second);
    endInset = inset;
    onTime = std::max(on, MIN_CYCLE_TIME);
    offTime = std::max(off, MIN_CYCLE_TIME);
}

// --- Tick ---------------------------------------------------------------------------

void Fence::tick(double time, double delta) {
    Enemy* first = endPoint1.get();
    Enemy* second = endPoint2.get();
    if (first && second) {
        const Vector d = second->position - first->position;
        const float angle = std::atan2(d.y, d.x);
        beamLength = std::hypot(d.x, d.y, d.z) - 2.0f * endInset;
        const Vector direction(std::cos(angle), std::sin(angle), 0.0f);
        clientOnly([&] {
            if (state != STATE_ON) return;
            arc()->textureScroll = static_cast<float>(-std::fmod(2.0 * time, 1.0));
            arc()->setLength(beamLength / scale.x, 1.0f, 0.0f);
            arc()->tick(time, delta);
            arc()->setOriginAlignment(4);
        });
        const Vector at(first->position.x + endInset * direction.x, first->position.y + endInset * direction.y,
                        first->position.z);
        const Vector turn(rotation.x, rotation.y, angle);
        setTransform(nullptr, &at, &turn, nullptr, nullptr);
        clientOnly([&] { updatePresentation(time, delta, direction); });
        serverOnly([&] {
            if (state == STATE_ON) server_burn();
        });
    } else {
        serverOnly([&] {
            if (bDestroyRequested) return;
            GameRoot* root = GameRoot::getCurrent();
            PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
            FenceOnDeathRPC::send(this, player ? player->pPlayerObject.get() : nullptr);
        });
    }
    Enemy::tick(time, delta);
}

void Fence::updatePresentation(double time, double delta, const Vector& direction) {
    const float angle = rotation.z;
    if (state == STATE_OFF) {
        warningTimer -= delta;
        if (warningTimer <= 0.0) {
            warningBeam.setLength(beamLength);
            warningBeam.position = position;
            warningBeam.rotation = Vector(0.0f, 0.0f, angle);
            warningBeam.strip()->tick(time, delta);
            warningBeam.updateVisuals();
        }
    }
    placeEnds(direction);
    Enemy* first = endPoint1.get();
    Enemy* second = endPoint2.get();
    if (loopingSound && first && second)
        loopingSound->setPosition(true, (first->position + second->position) * 0.5f);
}

void Fence::placeEnds(const Vector& direction) {
    const float angle = rotation.z;
    const Vector ends[2] = {position, position + direction * beamLength};
    const float turns[2] = {angle, angle + PI};
    Renderable* visuals[2] = {&endPoint1Visual, &endPoint2Visual};
    for (int i = 0; i < 2; ++i) {
        visuals[i]->position = ends[i];
        visuals[i]->rotation = Vector(0.0f, 0.0f, turns[i]);
        visuals[i]->scale = scale;
        visuals[i]->updateVisuals();
    }
}

void Fence::updateLook() {
    // The length between the end points, as the tick finds it; the state
    // carries the place and the turn.
    Enemy* first = endPoint1.get();
    Enemy* second = endPoint2.get();
    if (!first || !second) return;
    const Vector d = second->position - first->position;
    beamLength = std::hypot(d.x, d.y, d.z) - 2.0f * endInset;
    const Vector direction(std::cos(rotation.z), std::sin(rotation.z), 0.0f);
    clientOnly([&] {
        if (state == STATE_ON) {
            arc()->setLength(beamLength / scale.x, 1.0f, 0.0f);
            arc()->setOriginAlignment(4);
        }
        placeEnds(direction);
    });
}

void Fence::server_burn() {
    NetRole* role = NetRole::getCurrent();
    OQA_ASSERT_MSG(role && role->isServer(), L"THEROLE->isServer()");
    PlayField* field = playField();
    Enemy* first = endPoint1.get();
    if (!field || !first) return;
    const float angle = rotation.z;
    const Vector direction(std::cos(angle), std::sin(angle), 0.0f);
    for (BasicLink* link = field->getPlayerCircles()->firstChild; link; link = link->next) {
        CollisionCircle* circle = hittableCircleOf(link);
        if (!circle || circle->bPassive) continue;
        float along = 0.0f;
        if (!circle->hitsBeam(position, angle, beamLength, 0.0f, true, &along)) continue;
        const Vector at(first->position.x + along * direction.x, first->position.y + along * direction.y,
                        first->position.z);
        CircleBroadcastDamageRPC::send(circle, this, ARC_DAMAGE, ARC_DAMAGE_TYPE, false, at);
    }
}

// --- Drawing ------------------------------------------------------------------------

void Fence::render() {
    if (state == STATE_ON)
        Enemy::render();
    else if (warningTimer <= 0.0)
        warningBeam.render();
    endPoint1Visual.render();
    endPoint2Visual.render();
}
