/*
 * Soaks up hits for another enemy with a single collision circle whose damage factor is zero. The
 * set-up stores the references and times and schedules the first pop; after that the blink keeps
 * itself going, because entering either state schedules the other. Every frame the bubble follows
 * its navigator and shows the wobble that a harmless hit has started, while the server alone
 * decides when it must burst. Replication carries the state machine with the references and times,
 * and the hidden flag is derived from it afterwards.
 */
#include "game/enemies/BubbleShield.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/BubbleShieldRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/player/PlayerObject.h"

OQA_IMPLEMENT_HASHED_CLASS(BubbleShield, 0x897cf225u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BubbleShield))

namespace {

// The circle's radius over the skin's width: 0.9 of the drawn radius.
constexpr float BUBBLE_CIRCLE_PER_WIDTH = 0.45f;

// A host's reference to the bubble itself is refused; fatal in the
// program's own call.
bool acceptOther(ReceivedPacket* from, const BubbleShield* self, const Enemy* bound, const Enemy* partner) {
    // Only identity with the bubble is tested, so a null bound or partner passes. A null bound
    // enemy makes the server's tick burst the bubble.
    if (bound != self && partner != self) return true;
    const wchar_t* reason = L"A bubble cannot be bound to itself.";
    if (ReceivedPacket::refuse(from, reason)) return false;
    OQA_FATAL(L"%ls", reason);
    return false;
}

// Delay and times: finite and not negative.
bool acceptTimes(ReceivedPacket* from, double delay, double shown, double popped) {
    for (double t : {delay, shown, popped}) {
        // NaN and infinity fail here as well as negative numbers. Zero passes, since stateTime
        // later raises a stay that is too short.
        if (std::isfinite(t) && t >= 0.0) continue;
        const wchar_t* reason = L"A bubble's delay or times are not finite, non-negative numbers.";
        if (ReceivedPacket::refuse(from, reason)) return false;
        OQA_FATAL(L"%ls", reason);
        return false;
    }
    return true;
}

}  // namespace

BubbleShield::BubbleShield() {
    bCountedInStatistics = false;
    pSkin = findGameResource<Skin>(L"bubble:0");
    updateVisuals();
}

BubbleShield::~BubbleShield() {
    boundObject.setTarget(nullptr);
    partnerObject.setTarget(nullptr);
}

// For w from 0 to 1 the result stays between 0.9 and 1.1, so tick can divide by it. At w = 1 it is
// about 1.055, and at w = 0 exactly 1, which leaves a bubble at rest undistorted.
float BubbleShield::squash(float w) { return 1.0f + 0.1f * w * std::sin(32.0f * w); }

double BubbleShield::stateTime(double seconds) { return std::max(seconds, MIN_STATE_TIME); }

void BubbleShield::construct(Enemy* bound, Enemy* partner, float radius, double delay, double newShownTime,
                             double newPoppedTime) {
    BubbleShieldConstructRPC::send(this, bound, partner, radius, delay, newShownTime, newPoppedTime);
}

void BubbleShield::local_construct(ReceivedPacket* from, Enemy* bound, Enemy* partner, float radius, double delay,
                                   double newShownTime, double newPoppedTime) {
    // All three checks come before the base's set-up and before any member changes, so a refused
    // call leaves the bubble as it was.
    if (!acceptOther(from, this, bound, partner)) return;
    if (!acceptFinite(from, {radius}, L"A bubble's radius")) return;
    if (!acceptTimes(from, delay, newShownTime, newPoppedTime)) return;
    Enemy::local_construct(from);
    // The enemies it sits on and bursts with.
    boundObject.set(bound);
    partnerObject.set(partner);
    // Remembered apart from the reference, because a null partner alone cannot tell "never had
    // one" from "had one that is gone". tick bursts the bubble only in the second case.
    bHasPartner = partnerObject.get() != nullptr;
    shownTime = newShownTime;
    poppedTime = newPoppedTime;
    // One hit point, added to no statistics.
    EnemySetHitPointsRPC::send(this, 1, 0);
    // One circle through which every hit deals nothing.
    const float width = pSkin ? pSkin->size.width : 0.0f;
    // For a skin 100 wide the circle's radius is 45, against a half width of 50. With a wanted
    // radius of 60 the size below becomes 2 * 60 / 100 = 1.2. Without a skin, width and size are
    // both 0.
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), BUBBLE_CIRCLE_PER_WIDTH * width,
                            [](CollisionCircle* circle) { CircleSetDamageFactorRPC::send(circle, 0.0f); });
    // The drawn bubble has the given radius.
    size = width > 0.0f ? 2.0f * radius / width : 0.0f;
    // The first pop.
    gotoState(STATE_POPPED, delay);
}

CollisionCircle* BubbleShield::firstCircle() const {
    // A peer may call the handlers of a bubble it never constructed.
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* circle = asLiveCircle(link)) return circle;
    return nullptr;
}

void BubbleShield::tick(double time, double delta) {
    // The navigator is advanced before its position is read, so the bubble is drawn at this
    // frame's place. Without one it stays where it is.
    Navigator* nav = navigator.get();
    if (nav) nav->tick(time, delta);
    wobble.tick(time, delta);
    // Squashed in one axis as much as stretched in the other; no turn.
    const float f = squash(wobble.value);
    const Vector at = nav ? nav->position : position;
    // The two factors multiply to size squared, so the drawn area does not change. With f = 1.055
    // the bubble is about 5.5% wider and 5% lower than at rest.
    const Vector stretch(size * f, size / f, 1.0f);
    setTransform(nullptr, &at, nullptr, &stretch, nullptr);
    serverOnly([&] {
        // Once removal is requested the checks stop, so the missing enemy is not answered with yet
        // another death call.
        if (bDestroyRequested) return;
        Enemy* bound = boundObject.get();
        if (!bound || (bHasPartner && !partnerObject.get())) {
            // Burst, credited to a random player's ship when there is one.
            GameRoot* root = GameRoot::getCurrent();
            PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
            GameObject* killer = player ? player->pPlayerObject.get() : nullptr;
            BubbleShieldOnDeathRPC::send(this, killer);
        } else if (bound->bIntangible != bIntangible) {
            // Sent only while the two flags differ, which makes it a call per change instead of
            // one per frame.
            GameObjectSetIntangibleRPC::send(this, bound->bIntangible);
        }
    });
    Enemy::tick(time, delta);
}

void BubbleShield::local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) {
    Enemy::local_onZeroDamageTaken(from, attacker, hitPosition);
    // Restarts at full strength; a second hit does not add.
    wobble.setValue(1.0f);
    wobble.setTarget(0.0f);
    presentationOnly([&] {
        if (Sound* glop = findSoundResource(L"bubbleGlop")) playSoundAt(glop, hitPosition, 0.0f, 1.0f);
    });
}

// With a delay of 1, a shown time of 3 and a popped time of 2 seconds, the bubble pops at 1, is
// back at 3 and pops again at 6. Both stays go through stateTime, so two zero times still leave a
// gap between the changes.
void BubbleShield::local_onStateChange(ReceivedPacket*) {
    const bool bUp = state == STATE_UP;
    bHidden = !bUp;
    // While popped the circle is off, so hits are no longer absorbed here. A bubble without a
    // circle just skips this.
    if (CollisionCircle* circle = firstCircle()) CircleSetEnabledRPC::send(circle, bUp);
    if (bUp) {
        scheduleState(STATE_POPPED, stateTime(shownTime));
        return;
    }
    presentationOnly([&] {
        if (Sound* pop = findSoundResource(L"bubblePop")) playSoundAt(pop, position, 0.0f, 0.5f);
    });
    scheduleState(STATE_UP, stateTime(poppedTime));
}

void BubbleShield::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // A popped bubble dies silently.
    if (state != STATE_UP) return;
    presentationOnly([&] {
        if (Sound* pop = findSoundResource(L"bubblePop")) playSoundAt(pop, position, 0.0f, 0.5f);
    });
}

void BubbleShield::netPostReplicate() {
    Enemy::netPostReplicate();
    // Derived again from the state just read, so a peer that receives the bubble in the middle of
    // its blink shows it as local_onStateChange would.
    bHidden = state == STATE_POPPED;
}

void BubbleShield::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    // Copies, so that writing leaves the server's own values unrounded.
    Enemy* bound = boundObject.get();
    Enemy* partner = partnerObject.get();
    // The bit travels beside the pointer because the partner may already be gone when the state is
    // written; the reader must still know that there was one.
    bool bPartner = bHasPartner;
    double shown = shownTime;
    double popped = poppedTime;
    float sizeRead = size;
    doTypedPointer(packet, &bound);
    doTypedPointer(packet, &partner);
    packet.doBool(&bPartner);
    packet.doHalfDouble(&shown);
    packet.doHalfDouble(&popped);
    packet.doHalf(&sizeRead);
    // A writer is finished here. A reader goes on with the copies only, and the members are
    // assigned after every check has passed, so a malformed packet leaves these fields unchanged.
    if (packet.bWriting || packet.hasError()) return;
    if (bound == this || partner == this) {
        packet.setError(L"A bubble cannot be bound to itself.");
        return;
    }
    if (!std::isfinite(shown) || shown < 0.0 || !std::isfinite(popped) || popped < 0.0 || !std::isfinite(sizeRead)) {
        packet.setError(L"A bubble's times or size are not finite, non-negative numbers.");
        return;
    }
    boundObject.set(bound);
    partnerObject.set(partner);
    bHasPartner = bPartner;
    shownTime = shown;
    poppedTime = popped;
    size = sizeRead;
}
