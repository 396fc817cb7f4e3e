/*
 * Runs a large boss ship through fights described by a Fight record of step numbers, delays and
 * attack kinds. Entering a state runs one step, which queues moves on the navigator, sends an
 * attack and schedules the next state. Sweeps and exits have no fixed length, so the tick ends
 * them when the navigator's queue runs empty. Attacks are sent by the server and carried out in
 * local_attack, where shots and minions are created in order and sounds and effects stay inside
 * presentationOnly. Face signs pick the ship's edge of the play field and must be current before
 * any point on that edge is computed.
 */
#include "game/bosses/BossHenterprise.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRandom.h"
#include "fx/ExplosionEffect.h"
#include "fx/SparkEffect.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossHenterpriseBackdrop.h"
#include "game/bosses/BossHenterpriseRPCs.h"
#include "game/bosses/BossHenterpriseWreck.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FeatherMinion.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierFromHere.h"
#include "game/navigation/NavGotoBezierFromHereRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavGotoBezierWobbleRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletBolt4.h"
#include "game/projectiles/BulletElectricityArcBeam1.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletTaperPink.h"
#include "game/projectiles/Egg5.h"
#include "game/vocabulary/Campaign.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterprise, 0x14a3da20u, OQA_PARENT(EnemyGroupDamageStage),
                           OQA_LINK_FACTORY(BossHenterprise))

namespace {

// The bow's fixed points in the ship's frame.
constexpr float MOUNT_X[BossHenterprise::MOUNTS] = {165.0f, 214.0f, 263.0f, 312.0f};
// Paired by index with MOUNT_X; mountOffset mirrors x for the other side, so four entries give
// eight mounts.
constexpr float MOUNT_Y[BossHenterprise::MOUNTS] = {-210.0f, -193.0f, -176.0f, -160.0f};
constexpr float CHARGE_Y = -225.0f;
// The same point as launchOffset(-pi / 2): -100 - 90 = -190, the foremost point of the launch
// ellipse.
constexpr float MUZZLE_Y = -190.0f;
// The launch ellipse and the fan over it.
constexpr float LAUNCH_RX = 200.0f;
constexpr float LAUNCH_RY = 100.0f;
constexpr float LAUNCH_Y = -90.0f;
// 57.6 degrees, centred by its users on -90 degrees, the bow's direction in the ship's frame, so
// launches run from -118.8 to -61.2 degrees.
constexpr float FAN_WIDTH = 0.32f * PI;

constexpr float ENGINE_IDLE_RATE = 0.75f;
constexpr double ENGINE_EASE = 1.0;
constexpr double ENGINE_FADE_IN = 1.0;
// Debug bit that draws the body translucent.
constexpr int DEBUG_TRANSLUCENT_BODY = 0x100;

constexpr int FEATHERS = 20;
constexpr int MINIONS = 4;
constexpr int BOLTS = 8;
constexpr float MINION_SPEED = 300.0f;
constexpr float WOBBLE_AMPLITUDE = 20.0f;
constexpr float WOBBLE_TILT = 0.25f;
constexpr float KNOT_PULL = 400.0f;
constexpr int METAL_FRAMES = 48;
// The metal chickens' targets lie on the play field grown by this.
constexpr float METAL_TARGET_MARGIN = 50.0f;
// 22.5 degrees to either side of the bow.
constexpr float CANNON_REACH = PI / 8.0f;
// The beam warnings: the logical screen's width long (times the zoom by
// their scale), lit one mount after another in the staggered kind.
constexpr float WARNING_LENGTH = 800.0f;
constexpr float WARNING_SCROLL = -0.25f;
constexpr uint32_t WARNING_COLOUR = 0xffff99ffu;
constexpr double WARNING_STAGGER = 0.25;
// The fights' holds blend in over 1 / rate seconds and last as long.
constexpr float HOLD_BLEND_RATE = 0.25f;
constexpr double HOLD_SECONDS = 4.0;
// The shudder's figure cycles once a second.
constexpr float SHUDDER_SPEED = TWO_PI;
// A retreating wreck's drift.
constexpr float WRECK_SPEED = 50.0f;
constexpr int STAGE_GIFTS = 3;

// The command of a minion's flight: a wobbling Bezier from spawn to target,
// then its death at the far end.
void appendFlight(ReceivedPacket* from, Enemy* minion, const Vector& spawn, float spawnPull, const Vector& target,
                  float targetPull) {
    Navigator* nav = minion->navigator.get();
    if (!nav) return;
    // Drawn before the command is created, so a failed creation does not change how many numbers
    // this flight takes from the generator.
    const float phase = enemySharedRandom(from).getF(TWO_PI);
    NavGotoBezierWobble* path = createInOrder<NavGotoBezierWobble>(
        new NavGotoBezierWobble(), nullptr,
        [&](NavGotoBezierWobble* c) {
            NavGotoBezierWobbleConstructRPC::send(c, MINION_SPEED, false, WOBBLE_AMPLITUDE, PI, phase, WOBBLE_TILT);
        },
        [&](NavGotoBezierWobble* c) {
            // Each knot's pull is a vector 400 long in the given direction; a pull of -pi / 2
            // gives (0, -400).
            NavGotoBezierAddKnotRPC::send(
                c, spawn, Vector(KNOT_PULL * std::cos(spawnPull), KNOT_PULL * std::sin(spawnPull), 0.0f));
            NavGotoBezierAddKnotRPC::send(
                c, target, Vector(KNOT_PULL * std::cos(targetPull), KNOT_PULL * std::sin(targetPull), 0.0f));
        });
    if (!path) return;
    // The order matters: the kill command must stand behind the path in the queue, or the minion
    // would be removed before it had flown.
    NavigatorAppendCommandRPC::send(nav, path);
    if (NavKill* end = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(nav, end);
}

}  // namespace

// --- Shared with the subclasses ----------------------------------------------------

OqaBase* BossHenterprise::layerOf(PlayLayer which) {
    // Null without a play field, so callers that append to the layer directly test the result
    // first.
    PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(which) : nullptr;
}

void BossHenterprise::playNamed(const wchar_t* name, const Vector& at, float from, float to) {
    if (Sound* sound = findSoundResource(name)) playSoundAt(sound, at, from, to);
}

void BossHenterprise::shake(float strength, float seconds) {
    if (PlayField* field = PlayField::getCurrent()) field->shakeCamera(strength, seconds);
}

float BossHenterprise::zoomNow() {
    // The planet's zoom, not the camera's: at the boss waves' 2.0 the hull's
    // circle would stay beyond the edge through every sweep.
    PlayField* field = PlayField::getCurrent();
    // Only a field without a scenery level gets the open-space zoom; with a level, or with no
    // field at all, the factor is 1.
    return field && !field->getSceneryLevel() ? OPEN_SPACE_ZOOM : 1.0f;
}

OqaBase* BossHenterprise::eitherEffectsLayer() {
    // Bit 16 of the generator's new state picks the layer.
    programRandom();
    return (programRandomState & 0x10000u) ? layerOf(LAYER_EFFECTS_BACK) : enemyEffectsLayer();
}

BossHenterprise::BossHenterprise() {
    bCountedInStatistics = true;
    bBlocksWaveEnd = true;
    // Feathers, chicks and metal chickens are created with the ship as parent and come and go
    // during the fight, so having none must not end it.
    bDieWhenEmpty = false;
    bRenderChildrenFirst = true;
    classprop_numDamageStages = 1;
    resistantMask = RESISTANT_MASK;
    pSkinFront = findSkinResource(L"bossHenterpriseFront:0");
    setTransform(pSkinFront, nullptr, nullptr, nullptr, nullptr);
    // Replaces only the top byte, the alpha: 0xffffffff becomes 0x40ffffff, about a quarter
    // opaque.
    if (OQA && (OQA->debugLevel & DEBUG_TRANSLUCENT_BODY)) color = (color & 0x00ffffffu) | 0x40000000u;
}

BossHenterprise::~BossHenterprise() {
    // The backdrop lies in an effects layer; the server deletes it for every peer.
    serverOnly([&] { deleteOwned(pBackdrop, OWNED_ANYWHERE); });
    pBackdrop.set(nullptr);
}

// The bow lies at negative y in the ship's frame, so at facing 0 the ship points along -pi / 2.
float BossHenterprise::forward() const { return facing() - HALF_PI; }

// --- Construction ----------------------------------------------------------------

void BossHenterprise::construct() { BossHenterpriseConstructRPC::send(this); }

// The fight is entered last, because its first steps already use the navigator and schedule a
// state.
void BossHenterprise::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    // It lies in a layer and not under the ship, so nothing moves it along by itself: tick calls
    // follow on it.
    pBackdrop.set(createInOrder<BossHenterpriseBackdrop>(new BossHenterpriseBackdrop(), layerOf(LAYER_EFFECTS_BACK),
                                                         [](BossHenterpriseBackdrop*) {}));
    setScale(zoomNow());
    if (Navigator* nav = navigator.get()) nav->local_setOrientation(0);
    CollisionCircle::create(this, Vector(0.0f, CIRCLE_Y, 0.0f), CIRCLE_RADIUS);
    // Without a fight no entry jump, hit points or first state are set here, and later state
    // changes go to the parent class.
    if (const Fight* f = fight()) enterFight(*f);
}

// --- The ship's frame --------------------------------------------------------------

Vector BossHenterprise::shipPoint(float x, float y) const {
    // Scales, then turns by facing, then moves to the ship's position. At scale 1, facing pi / 2
    // and position (0, 0), the muzzle (0, -190) lands on (190, 0), which is where forward() = 0
    // points. Only scale.x is read, so the ship must be scaled evenly.
    const float s = scale.x;
    const float c = std::cos(facing());
    const float n = std::sin(facing());
    return Vector(position.x + s * (c * x - n * y), position.y + s * (n * x + c * y), position.z);
}

// Side 0 is the negative x side, any other value the positive one: mount 1, side 0 is (-214,
// -193). The mount is not checked and must be 0 to 3; mountOf yields such a number from any count.
Vector BossHenterprise::mountOffset(int mount, int side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    return Vector(s * MOUNT_X[mount], MOUNT_Y[mount], 0.0f);
}

// The offsets are stored in pairs, side 0 before side 1 of each mount, so mount 3, side 1 reads
// entry 7.
float BossHenterprise::mountAim(int mount, int side) const { return forward() + aimOffsets[2 * mount + side]; }

// The remainder of a negative number is negative in C++, so MOUNTS is added and the remainder
// taken again: -1 gives (-1 + 4) % 4 = 3. The 64-bit argument lets a caller subtract 1 from the
// smallest counter without overflow.
int BossHenterprise::mountOf(int64_t count) { return static_cast<int>(((count % MOUNTS) + MOUNTS) % MOUNTS); }

// The angle is in the ship's frame, so the result still has to go through shipPoint.
Vector BossHenterprise::launchOffset(float a) {
    return Vector(LAUNCH_RX * std::cos(a), LAUNCH_RY * std::sin(a) + LAUNCH_Y, 0.0f);
}

// A point d beyond the ship's edge, measured from the origin as the field's centre. With signs (0,
// 1), a half height of 300 and d = 50 it is (0, 350); d = 0 lies on the edge itself. The signs
// must be up to date, see updateFaceSigns.
Vector BossHenterprise::edgePoint(float d) const {
    float hw = 0.0f, hh = 0.0f;
    halfExtents(&hw, &hh);
    return Vector(static_cast<float>(faceSignX) * (hw + d), static_cast<float>(faceSignY) * (hh + d), 0.0f);
}

// Top is the larger y, so the height is top - bottom. Without a play field both halves are 0, and
// edgePoint then depends on d alone.
void BossHenterprise::halfExtents(float* hw, float* hh) const {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    if (PlayField* field = playField()) field->getPlayfieldBounds(&left, &top, &right, &bottom);
    *hw = (right - left) / 2.0f;
    *hh = (top - bottom) / 2.0f;
}

// --- The fights' moves and steps ------------------------------------------------

void BossHenterprise::hold(const Vector& where, float angle, int32_t curve) {
    // The move goes to the end of the queue and does not interrupt a running command. Its
    // influence and duration are sent while it is being created, so it is complete before the
    // navigator gets it.
    Navigator* nav = navigator.get();
    if (!nav) return;
    NavStatic* held = createInOrder<NavStatic>(
        new NavStatic(), nullptr, [&](NavStatic* c) { NavStaticConstructRPC::send(c, where, angle); },
        [&](NavStatic* c) {
            NavSetInfluenceRPC::send(c, curve, HOLD_BLEND_RATE);
            NavSetDurationRPC::send(c, HOLD_SECONDS);
        });
    if (held) NavigatorAppendCommandRPC::send(nav, held);
}

// Queues two commands, a run along the ship's edge and the way back to its middle. No next state
// is scheduled here: tickFight moves on when both have left the queue.
void BossHenterprise::sweep(float speed, float reach) {
    Navigator* nav = navigator.get();
    if (!nav) return;
    float hw = 0.0f, hh = 0.0f;
    halfExtents(&hw, &hh);
    const float sx = static_cast<float>(faceSignX);
    const float sy = static_cast<float>(faceSignY);
    const float ex = sx * (hw + SWEEP_DISTANCE);
    const float ey = sy * (hh + SWEEP_DISTANCE);
    // The signs are swapped between the axes, which turns the offset along the edge. With signs
    // (0, 1), half extents 400 and 300 and reach 1, the offset is (400, 0) and the two points are
    // x = 400 and x = -400, both SWEEP_DISTANCE above the top edge. A smaller reach shortens the
    // run, a negative one reverses it.
    const float alongX = reach * sy * hw;
    const float alongY = reach * sx * hh;
    // The knots pull as hard as the sweep is fast.
    NavGotoBezierCustom* out = createInOrder<NavGotoBezierCustom>(
        new NavGotoBezierCustom(), nullptr, [&](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, speed, false, ex + alongX, ey + alongY, ex - alongX, ey - alongY,
                                                  speed);
        });
    if (out) NavigatorAppendCommandRPC::send(nav, out);
    // The opposite of forward(), used as the direction of the pull at the last knot.
    const float back = facing() + HALF_PI;
    NavGotoBezierFromHere* home = createInOrder<NavGotoBezierFromHere>(
        new NavGotoBezierFromHere(), nullptr,
        [&](NavGotoBezierFromHere* c) { NavGotoBezierFromHereConstructRPC::send(c, speed, false, speed); },
        [&](NavGotoBezierFromHere* c) {
            // The first knot moves to the ship when the command starts.
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, edgePoint(SWEEP_DISTANCE),
                                          Vector(std::cos(back), std::sin(back), 0.0f));
        });
    if (home) NavigatorAppendCommandRPC::send(nav, home);
}

void BossHenterprise::shudder(float size, float loopRate) {
    Navigator* nav = navigator.get();
    if (!nav) return;
    NavLissajous* figure = createInOrder<NavLissajous>(new NavLissajous(), nullptr, [&](NavLissajous* c) {
        NavLissajousConstructRPC::send(c, size, SHUDDER_SPEED, loopRate, 0.0f);
    });
    if (figure) NavigatorAppendCommandRPC::send(nav, figure);
}

// State changes are handled on every peer, so an unguarded send would repeat the attack once per
// peer. The server's send is what reaches them all.
void BossHenterprise::serverAttack(int32_t kind) {
    serverOnly([&] { attack(kind, position); });
}

// The detour through state 0 makes the return to the same number a real change of state, so its
// step runs again.
void BossHenterprise::again(int32_t which) {
    scheduleState(0, 0.0);
    scheduleState(which, REPEAT_INTERVAL);
}

// The wreck takes over the ship's place and facing. A final one stays put; any other drifts past
// the ship's edge at WRECK_SPEED and is removed there.
void BossHenterprise::leaveWreck(bool bFinal) {
    PlayField* field = playField();
    if (!field) return;
    const Vector at = position;
    const Vector beyond = edgePoint(ENTRY_DISTANCE);
    BossHenterpriseWreck* wreck = createInOrder<BossHenterpriseWreck>(
        new BossHenterpriseWreck(), nullptr, [&](BossHenterpriseWreck* w) { w->construct(bFinal, facing()); });
    if (!wreck) return;
    // Created without a layer above, the wreck enters the field through this call.
    field->addEnemyDeferred(wreck);
    Navigator* nav = wreck->navigator.get();
    if (!nav) return;
    NavigatorSetOrientationRPC::send(nav, 0);
    // The jump has to come before the drift is queued, so that the drift starts from the ship's
    // last position.
    NavigatorJumpToRPC::send(nav, at, 0.0f, nullptr);
    // The final wreck stays where the ship died.
    if (bFinal) return;
    NavGotoPoint* drift = createInOrder<NavGotoPoint>(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, WRECK_SPEED, false, beyond);
    });
    if (drift) NavigatorAppendCommandRPC::send(nav, drift);
    if (NavKill* end = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(nav, end);
}

// One powerup, three gifts and a satellite at the ship's position; without a play field nothing is
// dropped.
void BossHenterprise::dropStageSpoils() {
    PlayField* field = playField();
    if (!field) return;
    field->dropPowerup(nullptr);
    for (int i = 0; i < STAGE_GIFTS; ++i) field->dropGift(randomGiftType(true));
    const Vector at = position;
    createInOrder(Satellite::createByType(randomSatelliteType(true)), field->getLayer(LAYER_SATELLITES),
                  [&](Satellite* s) { SatelliteConstructRPC::send(s, at); });
}

// --- The steps the fights share ----------------------------------------------------

void BossHenterprise::enterFight(const Fight& fight) {
    // First, because the jump below goes to edgePoint, which reads the signs.
    updateFaceSigns();
    maxHitPoints = fight.hitPoints;
    EnemySetHitPointsRPC::send(this, fight.hitPoints, -1);
    // Puts the ship out of the way beyond its edge; the approach step then brings it in to
    // edgePoint(0).
    if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
    gotoState(fight.approach, 0.0);
}

// Opening: approach, 4 s, charge, 2 s, arc, 4 s, then the fight's own afterArc. Main loop: sweep,
// pause, 1 s, the launches, flock, 5 s, sweep again; pullBack is another way into it. Change of
// edge: exit, nextEdge, 2 s, approach. The moves out of sweep and exit are made by tickFight.
// False means that the state is none of these and the fight must handle it itself.
bool BossHenterprise::runSharedStep(const Fight& fight) {
    // A step the fight lacks is -1, never a state.
    const auto is = [&](int32_t step) { return step >= 0 && state == step; };
    if (is(fight.approach)) {
        // The hold lasts 4 s, as long as the delay below, so the charge starts when the move in is
        // over.
        hold(edgePoint(0.0f), 0.0f, APPROACH_CURVE);
        scheduleState(fight.charge, 4.0);
    } else if (is(fight.charge)) {
        serverAttack(0);
        scheduleState(fight.arc, 2.0);
    } else if (is(fight.arc)) {
        serverAttack(1);
        scheduleState(fight.afterArc, 4.0);
    } else if (is(fight.pullBack)) {
        // Backs off beyond the edge and turns by a quarter. The hold takes 4 s and the sweep
        // follows after 5, so the queue is free for the sweep's commands by then.
        hold(edgePoint(SWEEP_DISTANCE), facing() + HALF_PI, PULL_BACK_CURVE);
        serverAttack(2);
        scheduleState(fight.sweep, 5.0);
    } else if (is(fight.sweep)) {
        // Attacks that step through the mounts by this counter, such as the eggs, start each sweep
        // at mount 0.
        attackCounter = 0;
        sweep(fight.sweepSpeed, fight.sweepReach);
    } else if (is(fight.pause)) {
        // The launch step counts from here, so the zero must be set before its first pass.
        attackCounter = 0;
        scheduleState(fight.launch, 1.0);
    } else if (is(fight.launch)) {
        // Counted before the attack is sent, so the first launch has counter 1 and kind 8 takes
        // mount 1 - 1 = 0. Passes 1 to LAUNCHES - 1 repeat the step, and pass LAUNCHES goes on to
        // the flock.
        ++attackCounter;
        if (attackCounter <= LAUNCHES - 1)
            again(fight.launch);
        else
            scheduleState(fight.flock, fight.flockDelay);
        // Without the flag only the first launch queues a shudder.
        if (fight.bShudderEveryLaunch || attackCounter == 1) shudder(fight.shudderSize, fight.shudderLoopRate);
        serverAttack(fight.launchAttackKind);
    } else if (is(fight.flock)) {
        serverAttack(2);
        scheduleState(fight.sweep, 5.0);
    } else if (is(fight.exit)) {
        // Behind whatever is still queued: the ship finishes it first.
        hold(edgePoint(ENTRY_DISTANCE), 0.0f, EXIT_CURVE);
    } else if (is(fight.nextEdge)) {
        // The new edge must be chosen before the jump and the scroll turn, as both are computed
        // from it. The jump happens at ENTRY_DISTANCE, where the exit step's hold has already
        // taken the ship.
        updateFaceSigns();
        if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, edgePoint(ENTRY_DISTANCE), 0.0f, nullptr);
        if (PlayField* field = playField()) field->setScrollDirection(facing() + HALF_PI, SCROLL_TURN_SPEED);
        scheduleState(fight.approach, 2.0);
    } else {
        return false;
    }
    return true;
}

// Acts only in the sweep and exit states, the two whose end depends on the queue. It relies on the
// step having queued its moves on entry, since an empty queue ends the state on the next tick.
void BossHenterprise::tickFight(double time, const Fight& fight) {
    const bool bExit = fight.exit >= 0 && state == fight.exit;
    if (state != fight.sweep && !bExit) return;
    serverOnly([&] {
        // Comes before the queue test, so an attack that is due still goes out on the sweep's last
        // tick.
        if (!bExit) sweepAttack(time, fight);
        Navigator* nav = navigator.get();
        // A missing navigator counts as finished too, so the fight cannot stall here.
        if (nav && nav->firstChild) return;
        gotoState(bExit ? fight.nextEdge : fight.pause, 0.0);
    });
}

void BossHenterprise::sweepAttack(double time, const Fight& fight) {
    attackWhenDue(time, fight.sweepAttackKind, fight.sweepAttackInterval);
}

// Sends at most one attack per call and counts the interval from the actual time, not from the
// time it was due. With an interval of 0.5 s, an attack due at 10.0 but sent at 10.03 is followed
// by one after 10.53. Being a sender, it belongs inside serverOnly, as in tickFight.
void BossHenterprise::attackWhenDue(double time, int32_t kind, double interval) {
    if (time <= nextAttackTime) return;
    attack(kind, position);
    nextAttackTime = time + interval;
}

// Brings the stage into 0 to FACE_STAGES - 1: a stage of -1 uses the first face, and one past the
// end keeps the last.
int32_t BossHenterprise::faceStage() const {
    if (FACE_STAGES < classprop_numDamageStages)
        oqaAssertFailed(L"Assertion failed.", "numStages>=classprop_numDamageStages", "updateFaceSigns", __FILE__,
                        __LINE__);
    // The stage this peer computed from its own hit points, never a number read.
    return damageStage < 0 ? 0 : damageStage >= FACE_STAGES ? FACE_STAGES - 1 : damageStage;
}

void BossHenterprise::changeStage(bool bMove, const Fight& fight) {
    dropStageSpoils();
    // With bMove the ship leaves and comes back at a new edge; without it the current state simply
    // runs on.
    if (bMove) gotoState(fight.exit, 0.001);
    if (SoundStream* suspense = findStreamResource(L"soundSuspense")) playStream(suspense);
    shake(0.05f, 1.0f);
    // The qualified name bypasses virtual dispatch, so an override of onDamageStageChanged can
    // call changeStage without calling itself again.
    BossHenterprise::onDamageStageChanged();
}

void BossHenterprise::leaveBeaten() {
    if (PlayField* field = playField()) {
        field->dropPowerup(nullptr);
        field->dropGift(randomGiftType(true));
    }
    // Not the final wreck, so it drifts off and is removed; see leaveWreck.
    serverOnly([&] { leaveWreck(false); });
}

// --- Attacks -----------------------------------------------------------------------

void BossHenterprise::attack(int32_t kind, const Vector& where) { BossHenterpriseAttackRPC::send(this, where, kind); }

// The received position only places some sounds. Shots, minions and effects start from this peer's
// own position, facing and face signs. Kinds 2, 5 and 6 also take the packet, from which they get
// the generator for their random numbers. An unknown kind does nothing.
void BossHenterprise::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    switch (kind) {
        case 0:
            presentationOnly([&] {
                const Vector p = shipPoint(0.0f, CHARGE_Y);
                if (OqaBase* layer = enemyEffectsLayer())
                    layer->appendChild(new EnergyPull(0xc0424ef3u, 0xc05da8feu, p.x, p.y, p.z, 6.0, 4.0f, 1.0, 3.0));
                playNamed(L"chargeWarning2", position, 0.0f, 0.0f);
            });
            break;
        case 1: attackArc(); break;
        case 2: attackFeathers(from); break;
        case 3: attackEggs(where); break;
        case 4: attackBolts(); break;
        case 5: attackChicks(from, where); break;
        case 6: attackMetalChickens(from, where); break;
        case 7: attackWarnings(true); break;
        case 8: {
            // The mount of the latest pass; a counter of 0 wraps to mount 3.
            const int mount = mountOf(static_cast<int64_t>(attackCounter) - 1);
            for (int side = 0; side < 2; ++side) attackTaperedBeam(mount, side);
            break;
        }
        case 9: attackWarnings(false); break;
        case 10:
            // All eight mounts at once, along the lines that kind 9 shows; kind 8 fires one pair
            // per pass, matching the staggered lines of kind 7.
            for (int side = 0; side < 2; ++side)
                for (int mount = 0; mount < MOUNTS; ++mount) attackTaperedBeam(mount, side);
            break;
        case 11: attackCannon(); break;
        default: break;
    }
}

void BossHenterprise::attackArc() {
    const Vector muzzle = shipPoint(0.0f, MUZZLE_Y);
    createInOrder<BulletElectricityArcBeam1>(new BulletElectricityArcBeam1(), layerOf(LAYER_ENEMY_BULLETS),
                                             [&](BulletElectricityArcBeam1* arc) {
                                                 arc->construct(this, muzzle, muzzle.z, forward(), 0.25, 0.05);
                                             });
    presentationOnly([&] {
        const Vector p = shipPoint(0.0f, CHARGE_Y);
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(
                new FadingFlash(findSkinResource(L"flareBig:0"), 0xff5da8feu, p.x, p.y, p.z, 6.0f * zoomNow(), 0.25));
        shake(0.02f, 5.0f);
    });
}

void BossHenterprise::attackFeathers(ReceivedPacket* from) {
    NetRandom& random = enemySharedRandom(from);
    float hw = 0.0f, hh = 0.0f;
    halfExtents(&hw, &hh);
    const float sx = static_cast<float>(faceSignX);
    const float sy = static_cast<float>(faceSignY);
    const float zoom = zoomNow();
    for (int i = 0; i < FEATHERS; ++i) {
        // Size runs from 0.35 to 1, speed from 100 to 250. Each draw is its own statement because
        // C++ does not fix the order in which arguments are evaluated, and the sequence of draws
        // decides which number each value gets.
        const float size = random.getF(0.65f) + 0.35f;
        const float dx = random.getF(1.8f * hw) - 0.9f * hw;
        const float dy = random.getF(1.8f * hh) - 0.9f * hh;
        const float speed = random.getF(150.0f) + 100.0f;
        // Feathers start just outside the ship's own edge. With signs (0, 1) and half extents 400
        // and 300, x is between -360 and 360 and y is 345. One of dx and dy is then multiplied by
        // 0, but both are still drawn, so the count of draws is the same for every edge.
        const Vector at(sy * dx + sx * 1.1f * hw, sx * dy + sy * 1.15f * hh, 0.0f);
        createInOrder<FeatherMinion>(new FeatherMinion(), this, [&](FeatherMinion* feather) {
            feather->construct(at, speed, forward(), size * zoom, 0);
        });
    }
}

void BossHenterprise::attackEggs(const Vector& where) {
    // Read before the increment, so after a reset the first pair comes from mount 0, the next from
    // mount 1, and mount 0 follows mount 3.
    const int mount = mountOf(attackCounter);
    // Added as unsigned because signed overflow is undefined. The cycle survives the wrap:
    // 2147483647 is mount 3 and the following -2147483648 is mount 0.
    attackCounter = static_cast<int32_t>(static_cast<uint32_t>(attackCounter) + 1u);
    for (int side = 0; side < 2; ++side) {
        const Vector m = mountOffset(mount, side);
        const Vector p = shipPoint(m.x, m.y);
        createInOrder<Egg5>(new Egg5(), layerOf(LAYER_ENEMY_BULLETS),
                            [&](Egg5* egg) { egg->construct(false, p, p.z, forward(), 200.0f, 5.0f); });
        presentationOnly([&] {
            if (OqaBase* layer = layerOf(LAYER_EFFECTS_BACK))
                layer->appendChild(
                    new SparkEffect(3, 0xffffffffu, p.x, p.y, p.z, 100.0f, 200.0f, forward(), QUARTER_PI, 2.0, 0.4f));
            playNamed(L"tubePop", where, 0.25f, 0.25f);
        });
    }
}

void BossHenterprise::attackBolts() {
    for (int i = 0; i < BOLTS; ++i) {
        // Dividing by 9 leaves both ends of the fan empty: the eight bolts stand 6.4 degrees
        // apart, from -112.4 to -67.6 degrees, evenly about the bow at -90.
        const float a = -HALF_PI - FAN_WIDTH / 2.0f + FAN_WIDTH * static_cast<float>(i + 1) / 9.0f;
        const Vector o = launchOffset(a);
        const Vector p = shipPoint(o.x, o.y);
        createInOrder<BulletBolt4>(new BulletBolt4(), layerOf(LAYER_ENEMY_BULLETS), [&](BulletBolt4* bolt) {
            // The angle is in the ship's frame; adding facing turns it into a field direction, and
            // -pi / 2 would become forward().
            bolt->construct(0xff0080ffu, p, p.z, a + facing(), 256.0f, 2.0f);
        });
        presentationOnly([&] { playNamed(L"zap9", p, 0.0f, 0.0f); });
    }
}

void BossHenterprise::attackChicks(ReceivedPacket* from, const Vector& where) {
    NetRandom& random = enemySharedRandom(from);
    float hw = 0.0f, hh = 0.0f;
    halfExtents(&hw, &hh);
    const float sx = static_cast<float>(faceSignX);
    const float sy = static_cast<float>(faceSignY);
    for (int i = 0; i < MINIONS; ++i) {
        // Position along either axis, then launch angle: keep this order of draws, as for the
        // feathers.
        const float rx = random.getF(2.0f * hw);
        const float ry = random.getF(2.0f * hh);
        const float a = random.getF(1.0f) * FAN_WIDTH - FAN_WIDTH / 2.0f - HALF_PI;
        const Vector o = launchOffset(a);
        const Vector spawn = shipPoint(o.x, o.y);
        // The feathers' formula with its sign reversed, so the target lies outside the opposite
        // edge. With signs (0, 1), half extents 400 and 300 and rx = 600 it is (-200, -345).
        const Vector target(-(sy * (rx - hw) + 1.1f * hw * sx), -(sx * (ry - hh) + 1.15f * hh * sy), 0.0f);
        ChickMinion* chick =
            createInOrder<ChickMinion>(new ChickMinion(), this, [](ChickMinion* c) { ChickConstructRPC::send(c); });
        if (!chick) continue;
        // Used at both knots, so a chick leaves the hull in its launch direction and is pulled the
        // same way at its target.
        const float t = a + rotation.z;
        appendFlight(from, chick, spawn, t, target, t);
    }
    presentationOnly([&] { playNamed(L"zap5", where, 0.0f, 0.0f); });
}

void BossHenterprise::attackMetalChickens(ReceivedPacket* from, const Vector& where) {
    NetRandom& random = enemySharedRandom(from);
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    if (PlayField* field = playField()) field->getPlayfieldBounds(&left, &top, &right, &bottom);
    // Top is the larger y, so it grows by adding and the bottom by subtracting.
    const RectF grown{left - METAL_TARGET_MARGIN, top + METAL_TARGET_MARGIN, right + METAL_TARGET_MARGIN,
                      bottom - METAL_TARGET_MARGIN};
    for (int i = 0; i < MINIONS; ++i) {
        const float a = random.getF(1.0f) * FAN_WIDTH - FAN_WIDTH / 2.0f - HALF_PI;
        // Up to 135 degrees to either side of the bow's direction, which leaves a gap of 90
        // degrees behind the ship without targets.
        const float b = forward() + random.getF(1.5f * PI) - 0.75f * PI;
        // The ray starts at the origin, not at the ship. On a field reaching to x = 400, b = 0
        // gives (450, 0).
        const Vector target = Global::rayToRectEdge(grown, Vector(0.0f, 0.0f, 0.0f), b);
        const Vector o = launchOffset(a);
        const Vector spawn = shipPoint(o.x, o.y);
        RazizorMetalMinion* chicken = createInOrder<RazizorMetalMinion>(
            new RazizorMetalMinion(), this, [](RazizorMetalMinion* r) { RazizorConstructRPC::send(r); });
        if (!chicken) continue;
        RazizorSetBodySkinRPC::send(chicken, 2, random.getI(METAL_FRAMES));
        RazizorSetFaceSkinRPC::send(chicken, 3);
        RazizorSetLookModeRPC::send(chicken, 2);
        // The two pulls differ: out of the launch fan at the start, and outward along the target's
        // ray at the end.
        appendFlight(from, chicken, spawn, a + facing(), target, b);
    }
    presentationOnly([&] { playNamed(L"zap5", where, 0.0f, 0.0f); });
}

// Display only, so the lines do no harm by themselves. Without the layer or the picture none are
// drawn.
void BossHenterprise::attackWarnings(bool bStaggered) {
    presentationOnly([&] {
        OqaBase* layer = layerOf(LAYER_EFFECTS_BACK);
        Quad* picture = findEffectQuad(L"warningBeam:0");
        if (!layer || !picture) return;
        for (int side = 0; side < 2; ++side)
            for (int mount = 0; mount < MOUNTS; ++mount) {
                const Vector m = mountOffset(mount, side);
                auto* strip = new StripBeam(*picture, WARNING_SCROLL);
                strip->attachTo(this);
                strip->setLength(WARNING_LENGTH);
                // Place and angle come from the same helpers as in attackTaperedBeam. The lines
                // foretell the beams only while aimOffsets stays unchanged between warning and
                // shot.
                strip->position = shipPoint(m.x, m.y);
                strip->rotation = Vector(0.0f, 0.0f, mountAim(mount, side));
                strip->setScale(zoomNow());
                strip->color = WARNING_COLOUR;
                // Staggered, mounts 0 to 3 wait 0, 0.25, 0.5 and 0.75 s, with both sides of a
                // mount together.
                strip->delay = bStaggered ? WARNING_STAGGER * mount : 0.0;
                strip->lifetime = bStaggered ? 1.0 : 2.0;
                strip->updateVisuals();
                layer->appendChild(strip);
            }
    });
}

void BossHenterprise::attackTaperedBeam(int mount, int side) {
    const Vector m = mountOffset(mount, side);
    const Vector p = shipPoint(m.x, m.y);
    const float angle = mountAim(mount, side);
    createInOrder<BulletTaperPink>(new BulletTaperPink(), layerOf(LAYER_ENEMY_BULLETS), [&](BulletTaperPink* beam) {
        beam->construct(this, p, p.z, angle, PI / 16.0f, 1.0, 0.25);
    });
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(
                new FadingFlash(findSkinResource(L"flareSmall:0"), 0xffff99ffu, p.x, p.y, p.z, 3.0f * zoomNow(), 1.0));
    });
}

void BossHenterprise::attackCannon() {
    // The target is a random player picked locally, which could differ between peers, so the
    // server alone chooses, aims and creates the ball.
    serverOnly([&] {
        GameRoot* root = GameRoot::getCurrent();
        PlayerInfo* target = root ? root->findRandomPlayerInfo_local() : nullptr;
        PlayerObject* ship = target ? target->pPlayerObject.get() : nullptr;
        // Leaves only this lambda: without a target the sound and the shake below still happen.
        if (!ship) return;
        const Vector muzzle = shipPoint(0.0f, MUZZLE_Y);
        const float aim = std::atan2(ship->position.y - muzzle.y, ship->position.x - muzzle.x);
        // The turn from the bow to the player, limited to the cannon's reach: a player 40 degrees
        // off is shot at with 22.5 degrees, one 10 degrees off is aimed at exactly.
        const float d = std::clamp(Global::angleDelta(forward(), aim), -CANNON_REACH, CANNON_REACH);
        createInOrder<BulletEnergyBall>(new BulletEnergyBall(), layerOf(LAYER_ENEMY_BULLETS),
                                        [&](BulletEnergyBall* ball) {
                                            ball->construct(0xffffffffu, muzzle, muzzle.z, forward() + d, 256.0f, 4.0f);
                                        });
    });
    presentationOnly([&] {
        playNamed(L"henterpriseCannon", position, 0.0f, 0.0f);
        shake(0.1f, 1.0f);
    });
}

// --- Tick, state, hits and death -------------------------------------------------

void BossHenterprise::tick(double time, double delta) {
    EnemyGroup::tick(time, delta);
    // After the parent's tick, so the backdrop gets the position that tick has left the ship with.
    if (BossHenterpriseBackdrop* backdrop = pBackdrop.get()) backdrop->follow(position, rotation.z);
    presentationOnly([&] {
        Navigator* nav = navigator.get();
        // A queued command counts as moving, even one that only holds the ship in place.
        const bool bMoving = nav && nav->firstChild;
        // The flag remembers the last setting, so each easing between 0.75 and 1 is started once
        // per change and not restarted on every tick.
        if (bEngineRevved && !bMoving) {
            engineSound.setFrequency(ENGINE_IDLE_RATE, ENGINE_EASE);
            bEngineRevved = false;
        } else if (!bEngineRevved && bMoving) {
            engineSound.setFrequency(1.0f, ENGINE_EASE);
            bEngineRevved = true;
        }
    });
    if (const Fight* f = fight()) tickFight(time, *f);
}

// The result of runSharedStep is not used here: with a fight, a state that is none of the shared
// steps does nothing at this level.
void BossHenterprise::local_onStateChange(ReceivedPacket* from) {
    if (const Fight* f = fight())
        runSharedStep(*f);
    else
        EnemyGroupDamageStage::local_onStateChange(from);
}

void BossHenterprise::netSerializeState(Packet& packet) {
    EnemyGroupDamageStage::netSerializeState(packet);
    doObjectRef(packet, pBackdrop);
    // Values pass through locals, so a packet that fails halfway leaves these members as they
    // were.
    float phi = angleOffset;
    int32_t counter = attackCounter;
    int32_t signX = faceSignX;
    int32_t signY = faceSignY;
    float offsets[AIM_OFFSETS];
    std::copy(std::begin(aimOffsets), std::end(aimOffsets), offsets);
    // Reading and writing share these calls, so their order is the packet's layout and any change
    // affects both directions.
    packet.doFloat(&phi);
    packet.doInt(&counter);
    packet.doInt(&signX);
    packet.doInt(&signY);
    // Sent at half precision, so a receiver may hold slightly rounded offsets.
    for (float& offset : offsets) packet.doHalf(&offset);
    // A writer is done here; a reader goes on only if the packet was read without error.
    if (packet.bWriting || packet.hasError()) return;
    // The offsets feed the beams' angles through mountAim, so a value that is not finite is
    // refused before anything is stored.
    if (!acceptFiniteState(packet, offsets, L"A Henterprise aim offset is not a finite number.")) return;
    angleOffset = phi;
    attackCounter = counter;
    faceSignX = signX;
    faceSignY = signY;
    std::copy(std::begin(offsets), std::end(offsets), aimOffsets);
}

void BossHenterprise::netPostReplicate() {
    EnemyGroupDamageStage::netPostReplicate();
    presentationOnly([&] {
        // The loop starts here with a fade of 1 s; tick then eases its frequency and local_onDeath
        // stops it.
        if (Sound* engine = findSoundResource(L"engineHenterprise"))
            engineSound.playFirstTime(engine, position, 1.0f, 1.0f, ENGINE_FADE_IN);
    });
}

void BossHenterprise::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                          const Vector& hitPosition) {
    EnemyGroupDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    presentationOnly([&] {
        // The burst at the hit point is left out at low detail, while the sound plays at either
        // setting.
        if (isHighDetail())
            if (OqaBase* layer = enemyEffectsLayer())
                layer->appendChild(new ExplosionEffect(1, 0xff0000c0u, hitPosition.x, hitPosition.y, 0.0f, 0.0f, 20.0f,
                                                       0.0f, TWO_PI, 1.0, 2.0, 0.5f, 1.0f));
        if (!bDead) playNamed(L"explosionSmall", hitPosition, -0.4f, 0.0f);
    });
}

void BossHenterprise::onDamageStageChanged() {
    presentationOnly([&] {
        // Half the arc of bursts along the hull: 31.5 degrees when the ship faces vertically,
        // otherwise 18.
        const float a = isFacingVertically() ? 7.0f * PI / 40.0f : PI / 10.0f;
        for (int i = 0; i < 6; ++i) {
            OqaBase* layer = eitherEffectsLayer();
            // One fraction drives number, speed and size together, so a larger burst is also a
            // faster one. It comes from the program's own generator, which is fine for effects
            // that peers need not share.
            const float h = programRandomFraction();
            // Six angles spread evenly about 270 degrees, the bow in the ship's frame. With a =
            // 31.5 degrees they run from 238.5 to 301.5 in steps of 12.6.
            const float theta = 1.5f * PI - a + 2.0f * a * static_cast<float>(i) / 5.0f;
            // On the rim of the collision circle that local_construct gave the ship, so the smoke
            // seems to come out of the hull.
            const Vector p = shipPoint(CIRCLE_RADIUS * std::cos(theta), CIRCLE_RADIUS * std::sin(theta) + CIRCLE_Y);
            if (!layer) continue;
            // Gives 5 to 9: h = 0.5 makes floor(7.5) = 7.
            const int32_t count = static_cast<int32_t>(std::floor(5.0f * h + 5.0f));
            const float direction = facing() + theta;
            layer->appendChild(new SmokeEmitter(count, 0x80800000u, 0xffff0000u, 0x80ffff00u, layer, p, 0.0f, 10.0f,
                                                300.0f * h + 200.0f, direction, QUARTER_PI, 0.75, 1.5, 1.0f,
                                                4.0f * h + 4.0f, nullptr, nullptr));
            layer->appendChild(new SparkEffect(count, 0xffff8000u, p.x, p.y, p.z, 100.0f, 400.0f * h + 400.0f,
                                               direction, PI, 2.0, 4.0f));
            layer->appendChild(new DebrisEmitter(7, 4, false, p, p.z, direction, HALF_PI, 300.0f, 600.0f, 1.0f, 2.0f,
                                                 0.5, 0.0));
        }
        playNamed(L"explosionBoss", position, -0.5f, -0.5f);
        if (SoundStream* suspense = findStreamResource(L"soundSuspense")) playStream(suspense);
        shake(0.05f, 1.0f);
    });
}

void BossHenterprise::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // The engine falls silent with the boss, not when the object goes.
    engineSound.stop(LoopingSound::HANDOVER_FADE);
    // Empties the whole layer, so enemy shots still in flight vanish with the boss, whoever fired
    // them.
    if (OqaBase* bullets = layerOf(LAYER_ENEMY_BULLETS)) bullets->deleteChildren();
}
