/*
 * Gives the crab boss its arms, its flight path and a fight that alternates between two states.
 * Construction sets up the body, then the hit points, four arms, the navigator's commands and
 * finally the first scheduled state. From there each state change starts its attack and schedules
 * the other state, so the cycle keeps itself going. The tentacles array links the two halves:
 * construction fills it and the barrage reads it.
 */
#include "game/bosses/BossCrab5A.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossCrab5RPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/enemies/CrabTentacle5LaunchA.h"
#include "game/enemies/CrabTentacle5LaunchB.h"
#include "game/enemies/CrabTentacle5RPCs.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletForceFieldGold.h"

OQA_IMPLEMENT_HASHED_CLASS(BossCrab5A, 0xe739ba05u, OQA_PARENT(BossCrab5), OQA_LINK_FACTORY(BossCrab5A))

namespace {

// One arm's place and angle in the boss's frame; bUpper picks CrabTentacle5LaunchB, otherwise
// CrabTentacle5LaunchA is built. Right-hand arms have angle 0 and left-hand ones PI.
struct CrabArmMount {
    bool bUpper;
    float x, y, angle;
};
// In creation order: right upper, left upper, right lower, left lower.
constexpr CrabArmMount CRAB_ARM_MOUNTS[BossCrab5A::TENTACLES] = {
    {true, 90.0f, 30.0f, 0.0f},
    {true, -90.0f, 30.0f, PI},
    {false, 75.0f, -50.0f, 0.0f},
    {false, -75.0f, -50.0f, PI},
};
// The navigator re-appends a finished loop and drops what lies behind.
constexpr int32_t CRAB_LOOP_MODE = 3;
// The facing tilts a little with the sideways motion.
constexpr int32_t CRAB_ORIENTATION = 4;
constexpr int32_t CRAB_GLIDE_CURVE = 6;
constexpr float CRAB_BLEND_RATE = 0.5f;
constexpr double CRAB_GLIDE_SECONDS = 2.0;
// One pass of the loop every 8 s; 100 units wide, dipping 50 below its knots.
constexpr float CRAB_LOOP_RATE = 0.125f;
constexpr float CRAB_LOOP_HALF_WIDTH = 50.0f;
constexpr float CRAB_LOOP_PULL = -50.0f;
constexpr float CRAB_ENGINE_REVVED = 2.0f;
constexpr double CRAB_ENGINE_EASE = 1.0;

}  // namespace

void BossCrab5A::construct() { BossCrab5AConstructRPC::send(this); }

// The body's set-up comes first, because the hit points, arms and path are laid on top of it.
void BossCrab5A::local_construct(ReceivedPacket* from) {
    BossCrab5::local_construct(from);
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    for (int i = 0; i < TENTACLES; ++i) {
        const CrabArmMount& m = CRAB_ARM_MOUNTS[i];
        // Takes the common base type, so one callback constructs both kinds of arm.
        auto build = [&](CrabTentacle5Launch* t) {
            CrabTentacle5LaunchConstructRPC::send(t, Vector(m.x, m.y, 0.0f), m.angle, ARM_TYPE);
        };
        CrabTentacle5Launch* arm =
            m.bUpper ? static_cast<CrabTentacle5Launch*>(createInOrder<CrabTentacle5LaunchB>(new CrabTentacle5LaunchB(),
                                                                                            nullptr, build))
                     : createInOrder<CrabTentacle5LaunchA>(new CrabTentacle5LaunchA(), nullptr, build);
        // An arm that was not created leaves its slot empty. The others keep their index, and with
        // it their mount and their turn in the barrage.
        if (!arm) continue;
        EnemyGroupAddMemberRPC::send(this, arm);
        tentacles[i].set(arm);
    }
    Navigator* nav = navigator.get();
    // Without a navigator nothing below runs, and that includes scheduling the first state.
    if (!nav) return;
    const float H = bossField().height();
    NavigatorSetLoopModeRPC::send(nav, CRAB_LOOP_MODE);
    NavigatorSetOrientationRPC::send(nav, CRAB_ORIENTATION);
    // Half a field height above the top edge.
    NavigatorJumpToRPC::send(nav, Vector(0.0f, H, 0.0f), -HALF_PI, nullptr);
    // A quarter of the height is halfway from the centre to the top edge. With a height of 800 the
    // boss starts at y 800, passes the edge at 400 and rests at 200.
    const Vector rest(0.0f, H / 4.0f, 0.0f);
    NavStatic* glide = createInOrder<NavStatic>(
        new NavStatic(), nullptr, [&](NavStatic* c) { NavStaticConstructRPC::send(c, rest, -HALF_PI); },
        [&](NavStatic* c) {
            NavSetInfluenceRPC::send(c, CRAB_GLIDE_CURVE, CRAB_BLEND_RATE);
            NavSetDurationRPC::send(c, CRAB_GLIDE_SECONDS);
        });
    if (glide) NavigatorAppendCommandRPC::send(nav, glide);
    const Vector dip(0.0f, CRAB_LOOP_PULL, 0.0f);
    NavGotoBezier* loop = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [&](NavGotoBezier* c) { NavMoveConstructRPC::send(c, CRAB_LOOP_RATE, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, Vector(CRAB_LOOP_HALF_WIDTH, H / 4.0f, 0.0f), dip);
            NavGotoBezierAddKnotRPC::send(c, Vector(-CRAB_LOOP_HALF_WIDTH, H / 4.0f, 0.0f), dip);
            NavGotoBezierCloseLoopRPC::send(c);
            NavSetInfluenceRPC::send(c, CRAB_GLIDE_CURVE, CRAB_BLEND_RATE);
        });
    // Appended after the glide, so the boss first comes to rest height and then circles. The
    // loop's knots lie at that same height, 50 to either side.
    if (loop) NavigatorAppendCommandRPC::send(nav, loop);
    // The fight opens with the force field, not the barrage.
    scheduleState(STATE_FIELD, FIRST_FIELD);
}

// Each case must schedule the other state, or the cycle stops there. Any other state does nothing
// and schedules nothing.
void BossCrab5A::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_BARRAGE:
            presentationOnly([&] { engineSound.setFrequency(1.0f, CRAB_ENGINE_EASE); });
            // Arm i waits i times ARM_STAGGER, so arm 0 starts at once and arm 3 after three
            // staggers, in the order of the mounts. A lost arm is skipped and leaves its gap, as
            // the delays of the others do not close up.
            for (int i = 0; i < TENTACLES; ++i)
                if (CrabTentacle5Launch* arm = tentacles[i].get(); arm && !arm->bDestroyRequested)
                    CrabTentacle5LaunchLaunchRPC::send(arm, SWING_SPEED, ARM_STAGGER * i, THROWS, CARGO_BALL);
            scheduleState(STATE_FIELD, BARRAGE_SECONDS);
            break;
        case STATE_FIELD:
            // The engine's frequency goes to 2 for the field and back to 1 when the barrage
            // begins.
            presentationOnly([&] { engineSound.setFrequency(CRAB_ENGINE_REVVED, CRAB_ENGINE_EASE); });
            serverOnly([&] {
                // The field is centred on where the boss stands when the state begins.
                const Vector at = position;
                createInOrder<BulletForceFieldGold>(
                    new BulletForceFieldGold(), bossLayer(LAYER_ENEMY_BULLETS), [&](BulletForceFieldGold* field) {
                        field->construct(this, at, at.z, FIELD_RADIUS, FIELD_RATE, FIELD_FADE);
                    });
            });
            scheduleState(STATE_BARRAGE, FIELD_SECONDS);
            break;
        default:
            break;
    }
}

// The order is the layout of the packet: group and stage data, state machine, then the arms. Every
// slot is passed, empty ones too, so no count is needed. The call names EnemyGroupDamageStage, so
// an override added to BossCrab5 would be bypassed.
void BossCrab5A::netSerializeState(Packet& packet) {
    EnemyGroupDamageStage::netSerializeState(packet);
    serializeState(packet);
    for (ObjectRef<CrabTentacle5Launch>& t : tentacles) doObjectRef(packet, t);
}
