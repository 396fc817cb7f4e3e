/*
 * Puts a throwing tip on the arm and runs its throwing cycle as a state machine. A launch order
 * stores the cycle's values and enters the throw state after a delay. From there throw and wind-up
 * schedule each other, one step apart, until launchesLeft runs out and the arm rests. The states
 * act on the tip by remote calls and on the links through applyPose, whose overrides can pass
 * their angles to sendPose.
 */
#include "game/enemies/CrabTentacle5Launch.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/CrabSegment5Launch.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabTentacle5Launch, 0xf7b1aa18u, OQA_PARENT(CrabTentacle5),
                           OQA_LINK_FACTORY(CrabTentacle5Launch))

void CrabTentacle5Launch::local_construct(ReceivedPacket* from, int32_t armType, Vector where, float angle) {
    if (!constructArm(from, armType, where, angle)) return;
    // Counted before the tip joins, so this is the number of plain links: two give the tip 0.75,
    // one or three give it 0.5625.
    const unsigned n = getChildCount();
    const bool bMirror = isMirroredAt(asHalfVector2(where));
    const float chain = n == 2 ? TIP_CHAIN_SCALE_TWO_LINKS : TIP_CHAIN_SCALE;
    CrabSegment5Launch* tip = createInOrder(new CrabSegment5Launch(), nullptr, [&](CrabSegment5Launch* s) {
        CrabSegment5LaunchConstructRPC::send(s, Vector(TIP_X, 0.0f, 0.0f), 1.0f, chain, bMirror);
    });
    if (!tip) return;
    // The tip must be added last, because findTip looks only at the last child.
    EnemyGroupAddMemberRPC::send(this, tip);
    gotoState(STATE_REST, 0.0);
}

CrabSegment5Launch* CrabTentacle5Launch::getLaunchSegment() const {
    if (!lastChild) oqaAssertFailed(L"Assertion failed.", "cs!=NULL", __func__, __FILE__, __LINE__);
    return findTip();
}

// A last child of another kind gives null, as does an empty arm, so callers must test the result.
CrabSegment5Launch* CrabTentacle5Launch::findTip() const {
    return lastChild ? dynamic_cast<CrabSegment5Launch*>(static_cast<OqaBase*>(lastChild)) : nullptr;
}

CrabSegment5Launch* CrabTentacle5Launch::tipForCall(ReceivedPacket* from) const {
    // A host may have emptied the arm: its command is refused. The
    // program's own empty arm is its bug.
    if (!lastChild && ReceivedPacket::refuse(from, L"A crab arm without links.")) return nullptr;
    // Called only for its assertion, which stops the program on its own empty arm; the tip itself
    // comes from findTip.
    getLaunchSegment();
    return findTip();
}

// Speeds up to 0.5 give 0, 0.75 gives 0.5, and 1 or more gives 1.
float CrabTentacle5Launch::swishPitchOffset(float s) { return std::min(std::max(2.0f * (s - 0.5f), 0.0f), 1.0f); }

// All checks come before the first assignment, so a refused order leaves a running cycle as it
// was. The throw count is not limited: below 1, the tip throws what it holds and the arm goes to
// rest.
void CrabTentacle5Launch::local_launch(ReceivedPacket* from, float newSwingSpeed, double delay, int32_t newLaunchesLeft,
                                       int32_t newCargoToLoad) {
    if (!acceptFinite(from, {newSwingSpeed}, L"A crab arm's swing speed")) return;
    if (!acceptCondition(from, newSwingSpeed > 0.0f, L"A crab arm's swing speed is not above 0.")) return;
    if (!acceptTimes(from, {delay}, L"A crab arm's launch delay")) return;
    if (!acceptCondition(from, CrabSegment5Launch::isCargoType(newCargoToLoad), L"Unknown cargo type.")) return;
    // As the record carries them, so that the sender's own copy agrees.
    swingSpeed = asHalf(newSwingSpeed);
    launchesLeft = newLaunchesLeft;
    cargoToLoad = newCargoToLoad;
    gotoState(STATE_THROW, asHalf(static_cast<float>(delay)));
}

void CrabTentacle5Launch::applyPose(int32_t) {}

void CrabTentacle5Launch::sendPose(const float (&angles)[3]) {
    // The fourth angle reaches a fourth link, which is the tip of a three-link arm; 0 keeps it in
    // line with the link before.
    CrabTentacle5SetPoseRPC::send(this, angles[0], angles[1], angles[2], 0.0f, swingSpeed);
}

void CrabTentacle5Launch::local_onStateChange(ReceivedPacket* from) {
    // Relies on swingSpeed being above 0, which both local_launch and netSerializeState demand.
    const double step = 1.0 / swingSpeed;
    switch (state) {
        case STATE_REST:
            applyPose(STATE_REST);
            break;
        case STATE_THROW: {
            // The tip throws what it carries at its next tick, when it has a target.
            CrabSegment5Launch* tip = tipForCall(from);
            if (tip) CrabSegment5LaunchSetLaunchNowRPC::send(tip, true);
            // Tested after the forced throw, so the last loaded ball still leaves. A count of 2
            // runs throw, wind-up, throw, wind-up, throw, rest; the first throw only releases a
            // ball left over from before.
            if (launchesLeft < 1) {
                scheduleState(STATE_REST, 0.0);
                break;
            }
            --launchesLeft;
            applyPose(STATE_THROW);
            scheduleState(STATE_WIND_UP, step);
            break;
        }
        case STATE_WIND_UP: {
            CrabSegment5Launch* tip = tipForCall(from);
            // Drawn on every peer alike, tip or not.
            const GameRoot* root = GameRoot::getCurrent();
            PlayerInfo* player = root ? root->findRandomPlayerInfo() : nullptr;
            if (tip) {
                // Once loaded and given a target, the tip aims at each tick, so the ball may leave
                // during the wind-up. The forced throw that follows then finds no cargo and does
                // nothing.
                CrabSegment5LaunchSetCargoTypeRPC::send(tip, cargoToLoad);
                CrabSegment5LaunchSetTargetPlayerRPC::send(tip, player);
            }
            applyPose(STATE_WIND_UP);
            presentationOnly([&] {
                const float p = swishPitchOffset(swingSpeed);
                if (Sound* swish = findSoundResource(L"swish")) playSoundAt(swish, position, p, p);
            });
            scheduleState(STATE_THROW, step);
            break;
        }
        default:
            break;
    }
}

void CrabTentacle5Launch::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    // Read into locals first, so that a refused packet leaves the three cycle values unchanged.
    float speed = swingSpeed;
    int32_t left = launchesLeft;
    int32_t load = cargoToLoad;
    packet.doHalf(&speed);
    packet.doInt(&left);
    packet.doInt(&load);
    if (packet.bWriting || packet.hasError()) return;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(speed > 0.0f)) {
        packet.setError(L"A crab arm's swing speed is not above 0.");
        return;
    }
    if (!CrabSegment5Launch::isCargoType(load)) {
        packet.setError(L"Unknown cargo type.");
        return;
    }
    swingSpeed = speed;
    launchesLeft = left;
    cargoToLoad = load;
}
