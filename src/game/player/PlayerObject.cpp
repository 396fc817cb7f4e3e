/*
 * Runs a player's ship from its construction through spawning, fly-in, play and death. A tick runs
 * the server half, which sets the position, heat and crashes and sends the results as remote
 * calls, then the client half, which places and banks what is drawn, and last the parts both
 * share. State changes drive the life cycle: spawn leads to fly-in and play, a hit leads to death,
 * and death leads to a new spawn or to waiting without lives. logicalPosition is where the ship
 * stands, while position adds the recoil and is what is drawn. Add-ons, docks and weapons live in
 * containers or references of the ship's own and are ticked and drawn from here.
 */
#include "game/player/PlayerObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Stats.h"
#include "app/Unlockable.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/net/NetRole.h"
#include "fx/DriftingTextLabel.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/Scenery.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/attachments/Addon.h"
#include "game/attachments/AddonRing.h"
#include "game/attachments/AddonRingRPCs.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SuperWeapon.h"
#include "game/attachments/SuperWeaponDefault.h"
#include "game/attachments/SuperWeaponRPCs.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/Tally.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(PlayerObject, 0x62D4DD84u, OQA_PARENT(GameObject), OQA_LINK_FACTORY(PlayerObject))
// One ship per player.
OQA_LIMIT_PEER_INSTANCES(PlayerObject, GameRoot::MAX_GAME_PLAYERS);

// The player's record makes its ship through this.
[[maybe_unused]] static const bool playerShipMakerInstalled = [] {
    // Runs during static initialisation; the bool exists to give this assignment a place to
    // happen. The construct call goes out from inside the creation callback, with the owner as its
    // argument.
    PlayerShip::make = [](PlayerInfo* owner, OqaBase* layer) -> PlayerShip* {
        return createInOrder(new PlayerObject(), layer,
                             [&](PlayerObject* ship) { PlayerObjectConstructRPC::send(ship, owner); });
    };
    return true;
}();

namespace {

// Squared reach of a docking station: 150 units.
constexpr float DOCK_REACH2 = 22500.0f;
constexpr double SHIP_RADIUS = 18.0;

}  // namespace

namespace {

bool isClientSide() {
    NetRole* role = NetRole::getCurrent();
    return !role || role->isClient();
}

// The cast is unchecked, so the name must belong to a resource of type T. The result can be null,
// and callers that play a sound test it.
template <class T>
T* findResource(const wchar_t* name) {
    // A peer without a resource service (a bare engine) has no pictures or sounds.
    return OQA->pResourceManager ? static_cast<T*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

// Stays squared to save the root; compare it with squared limits such as DOCK_REACH2.
float distance2(const Vector& a, const Vector& b) {
    const Vector d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

RectF rectOf(const float r[4]) { return RectF{r[0], r[1], r[2], r[3]}; }

// The server's half: bExecutesOnClient cleared so that calls reach the clients.
template <class Fn>
void asServer(Fn fn) {
    // A pure client returns at once, and without a role the function runs as it is.
    NetRole* role = NetRole::getCurrent();
    if (role && !role->isServer()) return;
    if (!role) {
        fn();
        return;
    }
    // The old value is put back afterwards, because the client half of the same tick may run under
    // this role next.
    const bool bSaved = role->bExecutesOnClient;
    role->bExecutesOnClient = false;
    fn();
    role->bExecutesOnClient = bSaved;
}

}  // namespace

// --- Construction ---------------------------------------------------------------

PlayerObject::PlayerObject() : positionSmoother(1, true, 1.0f) {
    NetRole* role = NetRole::getCurrent();
    // The fallback of 0.001 keeps a missing or zero period out of the division below. A period of
    // 0.05 s gives a smoother speed of 20.
    const double tickPeriod = role && role->netTickPeriod > 0 ? role->netTickPeriod : 0.001;
    positionSmoother.speed = static_cast<float>(1.0 / tickPeriod);
    networkPredictor.pSkin = findResource<Skin>(L"networkPredictor:0");
    networkPredictor.color = 0x8000ff80u;
    // The bubble is a member and not a heap object of its own, so it must not delete itself when
    // its text ends.
    speechBubble.bDeleteWhenDone = false;
    model.setHullType(SpaceshipModel::HULL_CLASSIC);
}

PlayerObject::~PlayerObject() {
    // The containers and weapons the ship made live outside the tree. A
    // server's state may name any object in these fields: one in the tree
    // belongs to its parent, and one whose destruction is under way (the
    // player record that deletes the ship, or an object holding it) is left
    // to that destruction.
    for (ObjectReference* field : {static_cast<ObjectReference*>(&addons), static_cast<ObjectReference*>(&docks),
                                   static_cast<ObjectReference*>(&primaryWeapon),
                                   static_cast<ObjectReference*>(&superWeapon)})
        deleteOwned(*field, OWNED_OUTSIDE_TREE);
}

// Builds the ship's parts in a fixed order. The owner comes first because the super weapon and the
// docks are handed it, and the dock container must exist before the stations are created in it.
// Scheduling the spawn comes last, when the parts that the state handlers touch are there.
void PlayerObject::local_construct(PlayerInfo* owner) {
    // The owner.
    local_setPlayerOwner(owner);

    // The super weapon.
    createInOrder(new SuperWeaponDefault(), nullptr, [&](SuperWeaponDefault* super) {
        // The reference is set before the owner call goes out, so the ship already holds the
        // weapon when that call is handled.
        superWeapon.set(super);
        SuperWeaponSetPlayerOwnerRPC::send(super, owner);
    });

    // The two containers.
    addons.set(registerInOrder(new OqaBase()));
    docks.set(registerInOrder(new OqaBase()));

    // The one circle, primary, disabled until the fly-in ends.
    CollisionCircle::create(this, Vector(0, 0, 0), static_cast<float>(SHIP_RADIUS),
                            [](CollisionCircle* circle) { CircleSetPrimaryRPC::send(circle, true); });
    // The circles stay off until enterFlyIn switches them on.
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = asLiveCircle(link)) CircleSetEnabledRPC::send(c, false);

    // The six docking stations.
    struct DockRow {
        Vector offset;
        // A row may name just an earlier row here, since made is filled from the top down.
        int previous;  // index, -1: none
        int unlock;    // -1: never locked
    };
    // Stations 1 and 3 build on 0 and 2; these two inner stations start unlocked, as the -1 in
    // their last column says. The order also gives the index that getDock takes and the order in
    // which a saved game stores the stations.
    static const DockRow rows[NUM_DOCKS] = {
        {Vector(-20, 50, 0), -1, -1},
        {Vector(-40, 90, 0), 0, UNLOCKABLEDOCKLEFT},
        {Vector(-20, -50, 0), -1, -1},
        {Vector(-40, -90, 0), 2, UNLOCKABLEDOCKRIGHT},
        {Vector(-70, 25, 0), -1, UNLOCKABLEDOCKREARLEFT},
        {Vector(-70, -25, 0), -1, UNLOCKABLEDOCKREARRIGHT},
    };
    const PlayField* pf = playField();
    SatelliteDock* made[NUM_DOCKS] = {};
    for (int i = 0; i < NUM_DOCKS; ++i) {
        const DockRow& row = rows[i];
        // The lock goes after the dock is in its container.
        SatelliteDock* dock = createInOrder(new SatelliteDock(), docks.get(), [&](SatelliteDock* d) {
            // If the previous station could not be made, its slot in made is still null and this
            // one is constructed without a predecessor.
            SatelliteDockConstructRPC::send(d, 1, owner, row.previous >= 0 ? made[row.previous] : nullptr, row.offset);
        });
        if (!dock) continue;
        made[i] = dock;
        // Without a play field no unlock can be looked up, so each station that has one is locked.
        if (row.unlock >= 0 && !(pf && pf->getUnlockables()[row.unlock])) SatelliteDockSetLockedRPC::send(dock, true);
    }

    // The ship spawns.
    scheduleState(STATE_SPAWN, 0);
}

// --- Remote calls -----------------------------------------------------------------

void PlayerObject::local_setRecoil(float amount, float rate) {
    // A weaker kick does not cut a stronger one short: with -10 still running, -4 is ignored.
    // Signs are left out of the comparison, and an equal kick starts afresh.
    if (std::fabs(amount) < std::fabs(recoil.value)) return;
    recoil.speed = rate;
    // The value jumps to the kick and then runs back to 0 at the given rate. applyFacing adds it
    // along the heading, so a negative amount pushes the ship backward.
    recoil.setValue(amount);
    recoil.setTarget(0.0f);
}

void PlayerObject::local_say(int32_t textId, const std::wstring& text, double seconds) {
    // An ID of 1 or more picks the translated text; 0, or a missing language, falls back to the
    // literal text, which is how sendSay uses it.
    const std::wstring shown = textId >= 1 && OQA->pLanguage ? OQA->pLanguage->getText(textId) : text;
    speechBubble.setText(shown, seconds, 0);
    if (Sound* beep = findResource<Sound>(L"speechBeep")) playSound(beep, 1.0f);
}

void PlayerObject::local_syncPosition(Vector p, bool bStationary) {
    PlayerInfo* owner = playerOwner.get();
    if (!owner) return;
    if (owner->isLocal()) {
        // The own ship follows its local estimate unless it snaps.
        if (currentGameType() == GAME_PLAYBACK || bStationary) logicalPosition = p;
        return;
    }
    // The step is measured before the smoother moves on, and tickClientHalf banks the ship by it.
    owner->controls.estimatedTargetDelta = p - logicalPosition;
    positionSmoother.setTarget(p);
}

void PlayerObject::local_setShipPosition(Vector p) {
    // Both values are set so that the ship jumps. With logicalPosition alone, the next client tick
    // of another player's ship would copy the smoother's old value back over it.
    logicalPosition = p;
    positionSmoother.setValue(p);
}

void PlayerObject::local_setHeat(float value) {
    // The value is a reserve: 1 is a cool weapon with a full reserve, 0 an empty one. Out-of-range
    // input is clamped before it is scaled to an integer.
    heatReserve = static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * HEAT_SCALE);
}

void PlayerObject::local_setOverheated(bool bFlag) {
    bOverheated = bFlag ? 1 : 0;
    // The label and the sound mark the start of overheating; its end passes silently.
    if (!bFlag) return;
    clientOnly([&] {
        PlayField* pf = playField();
        if (pf && GLOBAL && GLOBAL->fontSmallOutline && OQA->pLanguage) {
            auto* label = new DriftingTextLabel(GLOBAL->fontSmallOutline, OQA->pLanguage->getText(TEXT_OVERHEAT),
                                                0xff0080ffu, position.x, position.y, position.z, 0, 0, 0, 1.5);
            const float s = pf->getWorldScale();
            label->scale = Vector(s, s, 1.0f);
            label->updateVisuals();
            // With no layer to take the label it is deleted here, as nothing else would own it.
            if (OqaBase* layer = pf->getLayer(LAYER_EFFECTS_FRONT)) layer->appendChild(label);
            else delete label;
        }
        if (Sound* hiss = findResource<Sound>(L"overheat")) playSoundAt(hiss, position, 0.0f, 0.0f);
    });
}

void PlayerObject::local_installWeapon(int32_t type, int32_t level) {
    PlayField* pf = playField();
    // White Knight in games on one machine.
    const int32_t gameType = currentGameType();
    // Raises a low level and leaves a high one: 3 becomes 5, while 7 stays 7.
    if (isOneMachineGame(gameType) && pf && pf->getUnlockables()[UNLOCKABLESPACESHIP_WHITE] && level < 5) level = 5;

    // The old weapon.
    int32_t oldType = Weapon::NO_TYPE;
    // No weapon has this level, so a first weapon counts as a change for the tally below.
    int32_t oldLevel = -1;
    if (primaryWeapon) {
        oldType = primaryWeapon->weaponType;
        oldLevel = primaryWeapon->powerLevel;
        // The old type and level are copied out above because the weapon is gone after this.
        deleteOwned(primaryWeapon, OWNED_OUTSIDE_TREE);
    }

    // The new one.
    createInOrder<Weapon>(
        Weapon::createByType(static_cast<uint32_t>(type)), nullptr,
        [&](Weapon* weapon) {
            // The weapon is stored and given its owner in this callback, ahead of the power level,
            // which is sent in the one after it.
            primaryWeapon.set(weapon);
            WeaponSetPlayerOwnerRPC::send(weapon, playerOwner.get());
        },
        [&](Weapon* weapon) { WeaponSetPowerLevelRPC::send(weapon, level); });

    // A new weapon starts cool.
    PlayerObjectSetHeatRPC::send(this, 1.0f);

    // The award tally.
    serverOnly([&] {
        // Installing the same type at the same level again is not tallied. The comparison uses the
        // level after the raise above.
        if (gameType == GAME_LOCAL && pf && (type != oldType || level != oldLevel)) pf->addTally(TALLY_WEAPONS + type);
    });
}

void PlayerObject::local_giveInvulnerability(double seconds) {
    // The ring goes into the add-on container, which isShielded searches and which spawning and
    // death empty.
    createInOrder(new AddonRing(), addons.get(),
                  [&](AddonRing* ring) { AddonRingConstructRPC::send(ring, playerOwner.get(), seconds); });
}

// --- Queries ------------------------------------------------------------------------

bool PlayerObject::isReadyToFire(bool bCheckOverheat) const {
    // Overheating blocks fire just for callers that ask for the check.
    return state == STATE_PLAYING && !(bCheckOverheat && bOverheated);
}

CollisionCircle* PlayerObject::getPrimaryCircle() {
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* circle = asLiveCircle(link); circle && circle->bPrimary) return circle;
    return nullptr;
}

bool PlayerObject::isShielded() const {
    if (!addons) return false;
    for (BasicLink* link = addons->firstChild; link; link = link->next) {
        const Addon* addon = dynamic_cast<const Addon*>(static_cast<OqaBase*>(link));
        // A dying add-on no longer protects, even while it is still linked in the list.
        if (addon && isLive(link) && addon->bProtectsOwner) return true;
    }
    return false;
}

SatelliteDock* PlayerObject::getDock(int i) const {
    if (!docks) return nullptr;
    int n = 0;
    // Counts each child, live or not, so that an index keeps naming the same station.
    for (BasicLink* link = docks->firstChild; link; link = link->next)
        if (n++ == i) return dynamic_cast<SatelliteDock*>(static_cast<OqaBase*>(link));
    return nullptr;
}

void PlayerObject::setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing,
                              uint32_t specular, uint32_t specular2, uint32_t exhaust, uint32_t exhaust2) {
    model.setColours(hull, cockpit, fuselage, pods, wing, specular, specular2, exhaust, exhaust2);
}

void PlayerObject::setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing) {
    model.setPaintJobs(fuselage, pods, wing);
    model.setRoll(SpaceshipModel::ROLL_FLYING, roll);
}

Weapon* PlayerObject::getPrimaryWeapon() const { return primaryWeapon.get(); }

void PlayerObject::readCarriedWeapon(int32_t* kind, int32_t* level) const {
    const Weapon* gun = primaryWeapon.get();
    // The caller must make sure that the ship carries a weapon, since both values are read
    // straight from it.
    OQA_ASSERT(gun);
    *kind = gun->weaponType;
    *level = gun->powerLevel;
}

void PlayerObject::sendHeat(float value) { PlayerObjectSetHeatRPC::send(this, value); }
void PlayerObject::sendRecoil(float amount, float rate) { PlayerObjectSetRecoilRPC::send(this, amount, rate); }
void PlayerObject::sendInstallWeapon(int32_t type, int32_t level) { PlayerObjectInstallWeaponRPC::send(this, type, level); }
// Text ID 0 makes local_say use the literal text.
void PlayerObject::sendSay(const std::wstring& text) { PlayerObjectSayRPC::send(this, 0, text, 0.0); }

// --- Tick -------------------------------------------------------------------------------

void PlayerObject::applyFacing() {
    const PlayField* pf = playField();
    const float angle = pf ? pf->getScrollAngle() : 0.0f;
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    // The recoil shifts the drawn position alone. logicalPosition stays free of it, so a kick does
    // not alter where steering and the position sync put the ship.
    position = logicalPosition + headingDir * recoil.value;
    position.z = logicalPosition.z;
    updateVisuals();
    rotation.z = angle;
    updateVisuals();
}

void PlayerObject::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // The server half goes first. On a machine with both roles the client half then replaces
    // logicalPosition for display, and the server half sets it again from the controls on the next
    // tick.
    tickServerHalf(delta);
    if (NetRole* role = NetRole::getCurrent(); role && role->isClient()) {
        // Mirrors asServer: the server flag is cleared while the client half runs and put back
        // afterwards.
        const bool bSaved = role->bExecutesOnServer;
        role->bExecutesOnServer = false;
        tickClientHalf(time, delta);
        role->bExecutesOnServer = bSaved;
    }

    // Common part.
    recoil.tick(time, delta);
    // Recovery is per second, capped at a full reserve: 100 over a delta of 0.05 adds 5. The sum
    // is done in double and cut to an integer.
    heatReserve = static_cast<int32_t>(
        std::min<double>(HEAT_SCALE, heatReserve + static_cast<double>(heatRecovery) * delta));
    // The add-ons, docks and weapons.
    if (addons) addons->tick(time, delta);
    // Display modes are chosen before the docks tick, so that they tick with this frame's choice.
    updateDocks();
    if (docks) docks->tick(time, delta);
    if (primaryWeapon) primaryWeapon->tick(time, delta);
    if (superWeapon) superWeapon->tick(time, delta);
}

void PlayerObject::tickServerHalf(double) {
    asServer([&] {
        const PlayField* pf = playField();
        PlayerInfo* owner = playerOwner.get();
        // The target, clamped into the ship rectangle.
        if (owner) {
            const float z = logicalPosition.z;
            // The controls steer x and y; the ship's own z is kept across the copy.
            logicalPosition = owner->controls.target;
            logicalPosition.z = z;
        }
        if (pf) {
            const float* shipRect = pf->getShipRect();
            // Raised to the low edge, then lowered to the high one: a screen
            // too small for the margins gives a crossed rectangle.
            logicalPosition.x = std::min(std::max(logicalPosition.x, shipRect[0]), shipRect[2]);
            // The rectangle is stored as left, high, right, low, hence index 3 for the lower bound
            // and 1 for the upper. If they cross, say low 10 and high 5, the result is 5.
            logicalPosition.y = std::min(std::max(logicalPosition.y, shipRect[3]), shipRect[1]);
        }
        // The facing.
        applyFacing();
        // The position goes out with the network tick.
        NetRole* role = NetRole::getCurrent();
        // Ticks in between move the ship on the server without sending a position.
        if (role && role->bNetTick)
            PlayerObjectSyncPositionRPC::send(this, logicalPosition, owner && owner->controls.bTargetSteady);
        // Heat.
        if (bOverheated && heatReserve >= HEAT_SCALE) {
            PlayerObjectSetHeatRPC::send(this, 1.0f);
            PlayerObjectSetOverheatedRPC::send(this, false);
        } else if (!bOverheated && heatReserve <= 0) {
            PlayerObjectSetOverheatedRPC::send(this, true);
        }
        // The primary circle must lead the list.
        CollisionCircle* first = collisionCircles.firstChild ? asLiveCircle(collisionCircles.firstChild) : nullptr;
        // getPrimaryCircle searches the whole list, but this check asks for the primary at its
        // head, so a circle added in front of it would trip the assertion.
        if (!first || !first->bPrimary)
            oqaAssertFailed(L"Assertion failed.", "primary->bPrimary", "tick", __FILE__, 169);
        // Crashes.
        if (state == STATE_PLAYING && !isShielded() && role) {
            checkCrashCollisions();
            checkTerrainCollisions();
        }
        // Back in on fire.
        if (state == STATE_OUTOFLIVES && pf && pf->isInPlay() && owner && owner->controls.bFirePressed)
            scheduleState(STATE_SPAWN, 0);
    });
}

void PlayerObject::tickClientHalf(double time, double delta) {
    const PlayField* pf = playField();
    PlayerInfo* owner = playerOwner.get();
    const float dt = static_cast<float>(delta);

    // Position.
    if (owner && owner->isLocal()) {
        // In a playback the recorded positions arrive through local_syncPosition, so the estimate
        // must not overwrite them.
        if (currentGameType() != GAME_PLAYBACK) {
            const float z = logicalPosition.z;
            logicalPosition = owner->controls.estimatedTarget;
            logicalPosition.z = z;
        }
        // The estimate comes from raw control targets and can lie outside the field, so it is
        // clamped as the server clamps its own.
        if (pf) pf->clampToShipRect(&logicalPosition);
        // The marker shows the owner's present target, ahead of the ship, which follows the
        // delayed estimate.
        networkPredictor.position = owner->controls.ownerTarget;
        networkPredictor.updateVisuals();
    } else {
        // Another player's ship glides toward the last position received rather than jumping at
        // each one.
        positionSmoother.tick(time, delta);
        logicalPosition = positionSmoother.value;
    }

    // The facing.
    applyFacing();

    // Banking: sideways by the quadrant of the facing.
    static const Vector FORWARD[4] = {Vector(1, 0, 0), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, -1, 0)};
    static const Vector RIGHT[4] = {Vector(0, -1, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(-1, 0, 0)};
    // Each quadrant spans 90 degrees centred on an axis: a heading of 100 degrees lies between 45
    // and 135 and gives q 1. From 315 degrees upward no branch matches and q stays 0.
    const float a = InterpolatedValue::wrapAngle(heading);
    int q = 0;
    if (a >= PI / 4 && a < 3 * PI / 4)
        q = 1;
    else if (a >= 3 * PI / 4 && a < 5 * PI / 4)
        q = 2;
    else if (a >= 5 * PI / 4 && a < 7 * PI / 4)
        q = 3;
    const Vector moved = owner ? owner->controls.estimatedTargetDelta : Vector(0, 0, 0);
    // Projects the movement onto the ship's right. Facing along +x, a step of (0, -3) gives s = 3,
    // and the ship rolls to the positive side.
    const float s = moved.x * RIGHT[q].x + moved.y * RIGHT[q].y;
    if (s > 0)
        roll += 4 * dt;
    else if (s < 0)
        roll -= 4 * dt;
    else if (roll > 0)
        roll = std::max(0.0f, roll - 4 * dt);
    else
        roll = std::min(0.0f, roll + 4 * dt);
    // At 4 per second a full bank takes a quarter of a second from level. The branches above that
    // level the ship stop at 0, so it does not rock from side to side.
    roll = std::clamp(roll, -1.0f, 1.0f);

    // The engine flame. Only the own machine steers: other ships get 0.
    float vx = 0, vy = 0;
    if (owner && owner->isLocal()) {
        vx = owner->controls.estimatedVelocityX;
        vy = owner->controls.estimatedVelocityY;
    }
    const float sideways = vx * RIGHT[q].x + vy * RIGHT[q].y;
    const float forward = vx * FORWARD[q].x + vy * FORWARD[q].y;
    const float b = Scenery::of(playField()).hyperspaceVisibility();
    // At rest without hyperspace the value is 1. Full speed ahead gives 1.5, full speed astern
    // 0.5, and full hyperspace visibility alone 8. Sideways speed counts without its sign.
    model.setExhaust(1 + 7 * b + 0.5f * std::fabs(sideways) + 0.5f * forward);

    // The model, rolled and placed.
    PlayerObject::updateLook();
    // The model ticks after it has been rolled and placed, so it works from this frame's
    // transform.
    model.tick(time, delta);

    // The speech bubble.
    speechBubble.position = position + Vector(10, 10, 0);
    // Position and scale are set before keepInside, which moves the bubble by the room it takes
    // up; the visuals are refreshed after that.
    const float ws = pf ? pf->getWorldScale() : 1.0f;
    speechBubble.scale.x = ws;
    speechBubble.scale.y = ws;
    // Near the right or top edge it moves in, so that all of it shows.
    if (pf) speechBubble.keepInside(pf->getVisibleRect());
    speechBubble.updateVisuals();
    speechBubble.tick(time, delta);
}

void PlayerObject::placeModel() {
    const Vector drawn = position;
    model.setTransform(nullptr, &drawn, &rotation, nullptr, nullptr);
}

void PlayerObject::updateLook() {
    model.setRoll(SpaceshipModel::ROLL_FLYING, roll);
    placeModel();
}

// --- Docks ----------------------------------------------------------------------------

void PlayerObject::updateDocks() {
    // Chooses a satellite and a station anew on each tick and remembers nothing. The look is reset
    // first, even for a ship out of play, so that no station stays lit from an earlier choice.
    // Then one pass finds the satellite and a second lights the stations for it.
    if (!docks) return;
    // Every dock back to its plain look.
    for (BasicLink* link = docks->firstChild; link; link = link->next)
        if (isLive(link)) static_cast<SatelliteDock*>(static_cast<OqaBase*>(link))->setDisplayMode(1);

    // The candidate: the satellite nearest to a station that can take it.
    if (state != STATE_PLAYING) return;
    const PlayField* pf = playField();
    OqaBase* layer = pf ? pf->getLayer(LAYER_SATELLITES) : nullptr;
    if (!layer) return;
    Satellite* candidate = nullptr;
    // Starting at the squared reach makes it the limit: a satellite 90 units off has 8100 and
    // qualifies, while one at exactly 150 does not.
    float best = DOCK_REACH2;
    for (BasicLink* s = layer->firstChild; s; s = s->next) {
        Satellite* satellite = dynamic_cast<Satellite*>(static_cast<OqaBase*>(s));
        if (!satellite || !isLive(s)) continue;
        // Stays at -1 while no station accepts the satellite, which the test after the loop uses
        // to pass it over.
        float nearest = -1;
        for (BasicLink* d = docks->firstChild; d; d = d->next) {
            SatelliteDock* dock = dynamic_cast<SatelliteDock*>(static_cast<OqaBase*>(d));
            if (!dock || !isLive(d) || !dock->canAcceptSatellite(satellite)) continue;
            const float d2 = distance2(dock->position, satellite->position);
            if (nearest < 0 || d2 < nearest) nearest = d2;
        }
        if (nearest >= 0 && nearest < best) {
            best = nearest;
            candidate = satellite;
        }
    }
    if (!candidate) return;

    // The docks that can take it light up; the nearest one most.
    SatelliteDock* station = nullptr;
    float stationDistance = 0;
    for (BasicLink* d = docks->firstChild; d; d = d->next) {
        SatelliteDock* dock = dynamic_cast<SatelliteDock*>(static_cast<OqaBase*>(d));
        if (!dock || !isLive(d)) continue;
        if (!dock->canAcceptSatellite(candidate)) {
            dock->setDisplayMode(1);
            continue;
        }
        dock->setDisplayMode(2);
        const float d2 = distance2(dock->position, candidate->position);
        // The strict comparison leaves a tie with the earlier station.
        if (!station || d2 < stationDistance) {
            station = dock;
            stationDistance = d2;
        }
    }
    if (!station) return;
    station->setDisplayMode(3);

    // The server docks a satellite that has reached the station.
    serverOnly([&] {
        // Being lit is not enough to dock: a satellite can be within 150 units and still outside
        // the station's own bounds.
        if (station->isPointInsideCollisionBounds(candidate->position))
            SatelliteDockSetSatelliteRPC::send(station, candidate);
    });
}

// --- Crashes and damage ------------------------------------------------------------

void PlayerObject::checkTerrainCollisions() {
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", "checkTerrainCollisions", __FILE__, 503);
    // Only a scenery level has terrains.
    const Scenery& scenery = Scenery::of(playField());
    // Each enabled circle, while the drawn logicalPosition is over a solid
    // terrain, crashes the ship.
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next) {
        CollisionCircle* circle = asLiveCircle(link);
        // Circles switched off before the fly-in or after death cannot crash the ship.
        if (!circle || !circle->bEnabled) continue;
        if (scenery.isOverTerrain(position)) PlayerObjectCrashRPC::send(this, circle, nullptr);
    }
}

void PlayerObject::local_onCrash(ReceivedPacket* from, CollisionCircle* own, CollisionCircle* other) {
    if (!own) return;
    // A crash with another circle hurts both sides, each naming the other's owner as the source.
    // Terrain has no circle, so other is null and the damage has no source. The ship dies of
    // whatever amount it is dealt, so 5000 matters to the other side alone.
    if (other) {
        own->damageOwner(from, other->pOwner.get(), 5000, DAMAGE_CRASH, false, other->worldPosition);
        other->damageOwner(from, this, 5000, DAMAGE_CRASH, false, position);
    } else {
        own->damageOwner(from, nullptr, 5000, DAMAGE_CRASH, false, own->worldPosition);
    }
}

int PlayerObject::takeDamage(ReceivedPacket*, GameObject*, int32_t amount, int32_t, bool, CollisionCircle*,
                             const Vector&) {
    // Only a ship in play without a shield can be hit.
    if (state != STATE_PLAYING || isShielded()) return 0;
    // Any hit kills.
    scheduleState(STATE_DEAD, 0);
    // The explosion, for the eyes.
    presentationOnly([&] { explode(); });
    // Reports the whole amount as taken, although the ship has no hit points to subtract it from;
    // the refusal above reports 0.
    return amount;
}

void PlayerObject::explode() {
    PlayField* pf = playField();
    OqaBase* layer = pf ? pf->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
    const Vector at = position;
    // Low detail throws 2 pieces of flaming debris instead of 5 and leaves out the other two
    // emitters.
    const bool bHigh = isHighDetail();
    // The emitters are made just when there is a layer to own them; sound and camera shake do not
    // need one.
    if (layer) {
        layer->appendChild(new FlamingDebrisEmitter(findResource<Texture>(L"debrisPanel"), bHigh ? 5 : 2, 0x80000080u,
                                                    0u, 0xff0000ffu, at, 0.0f, PI / 2, 3 * PI / 2, 200, 400, 0.5f,
                                                    1.0f, 1.0, 0.125, 0xff000080u, 0x8000ffffu, 0x80000040u));
        if (bHigh) {
            layer->appendChild(new DebrisEmitter(7, 10, false, at, 0.0f, PI / 2, 3 * PI / 2, 100, 300, 1.0f, 1.0f,
                                                 1.0, 0.0));
            layer->appendChild(new SpriteBurstEmitter(findResource<Skin>(L"sparkB:0"), 10, at, 0.0f, 0.0f, 2 * PI,
                                                      200, 800, 0.5f, 1.0f, 1.0f));
        }
    }
    if (Sound* bang = findResource<Sound>(L"explosionPlayer")) playSoundAt(bang, at, 0.0f, 0.0f);
    if (pf) pf->shakeCamera(0.05f, 1.5f);
}

// --- States ---------------------------------------------------------------------------

void PlayerObject::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_SPAWN:
            // Add-ons left from before the spawn, a shield among them, do not carry over into the
            // new life.
            if (addons) addons->deleteChildren();
            scheduleState(STATE_FLYIN, 1.0);
            break;
        case STATE_FLYIN:
            enterFlyIn();
            break;
        case STATE_DEAD:
            enterDeath();
            break;
        case STATE_OUTOFLIVES:
            // The hint is pointless once play has ended, so it is shown just while a wave is on.
            // The state has no timer: tickServerHalf leaves it when the owner presses fire.
            if (PlayField* pf = playField(); pf && pf->isInPlay()) {
                if (PlayerInfo* owner = playerOwner.get())
                    pf->showMessageForPlayer(owner->connectionID, 9, TEXT_TIPZOMBIE, L"", 10.0f);
            }
            break;
        default:
            break;
    }
}

void PlayerObject::enterFlyIn() {
    const PlayField* pf = playField();
    // The exhaust starts afresh.
    model.restartExhaust();
    if (pf) {
        // The ship enters from behind, so both rays below run along the heading plus half a turn.
        const float angle = pf->getScrollAngle();
        const Vector dir(std::cos(angle), std::sin(angle), 0.0f);
        // Where the ship's back leaves the grown ship rectangle.
        const Vector e1 = Global::rayToRectEdge(rectOf(pf->getShipRectOuter()), logicalPosition, angle + PI);
        // A quarter of the visible area's half diagonal.
        const float* v = pf->getVisibleRect();
        const float hw = (v[2] - v[0]) / 2, hh = (v[1] - v[3]) / 2;
        // In a visible area of 800 x 600 the half diagonal is 500 and r is 125.
        const float r = 0.25f * std::sqrt(hw * hw + hh * hh);
        // The start point that far behind the edge, and where the back meets the visible edge.
        const Vector p = e1 + dir * r;
        // With angle 0, a grown left edge at -50 and a visible one at 0, p lies at x = 75, as dir
        // points ahead.
        const Vector e2 = Global::rayToRectEdge(rectOf(v), logicalPosition, angle + PI);
        // The ship starts there and recoils in from beyond the visible edge.
        PlayerObjectSetShipPositionRPC::send(this, p);
        // The recoil is the distance from the visible edge to p plus 50. In the numbers above that
        // is -125, so the ship is first drawn at 75 - 125 = -50, out of sight, and slides forward
        // to p as the recoil runs out.
        PlayerObjectSetRecoilRPC::send(this, -(std::sqrt(distance2(Vector(e2.x, e2.y, 0), Vector(p.x, p.y, 0))) + 50.0f), 1.0f);
    }
    // A full reserve also lets the server half lift an overheat left over from the last life.
    PlayerObjectSetHeatRPC::send(this, 1.0f);
    // The fly-in takes one of these three seconds, which leaves about two in play.
    PlayerObjectGiveInvulnerabilityRPC::send(this, 3.0);
    // The circles come on.
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = asLiveCircle(link)) CircleSetEnabledRPC::send(c, true);
    // In play after a second.
    scheduleState(STATE_PLAYING, 1.0);
}

void PlayerObject::enterDeath() {
    PlayField* pf = playField();
    PlayerInfo* owner = playerOwner.get();
    // The add-ons, the docked satellites and the circles go.
    if (addons) addons->deleteChildren();
    // Satellites are released from each station by sending it a null one; getDock gives null for a
    // station that was never made, and that index is skipped.
    for (int i = 0; i < NUM_DOCKS; ++i)
        if (SatelliteDock* dock = getDock(i)) SatelliteDockSetSatelliteRPC::send(dock, nullptr);
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* c = asLiveCircle(link)) CircleSetEnabledRPC::send(c, false);

    // The power level drops.
    if (primaryWeapon) {
        const int32_t l = primaryWeapon->powerLevel;
        // The smaller loss counts. Up to level 8 halving is at least as kind, so 6 drops to 3;
        // above that the subtraction wins, so 10 drops to 6 and 12 to 7. For low levels the half
        // also keeps the result from going negative: 1 gives 0.
        int32_t lowered = std::max(l / 2, l < 11 ? l - 4 : l - 5);
        // A boss wave never leaves the player below level 2, which can even raise a weapon that
        // was at 0 or 1.
        if (pf && pf->isBossWave() && lowered <= 1) lowered = 2;
        PlayerObjectInstallWeaponRPC::send(this, primaryWeapon->weaponType, lowered);
    }
    // Without an owner there are no lives to count, and no further state is scheduled.
    if (!owner) return;
    // One life less.
    PlayerInfoSetLivesRPC::send(owner, owner->lives - 1);
    // The lives call comes before the test of bGameOver below, because its handler sets that flag
    // when the count reaches 0. In a local game with no lives left no state is scheduled, and the
    // ship stays dead.
    if (pf) pf->getWaveStats().livesLost.add(1);
    // Another ship while lives last, else STATE_OUTOFLIVES in a network game.
    if (!owner->bGameOver)
        scheduleState(STATE_SPAWN, 1.0);
    else if (currentGameType() != GAME_LOCAL)
        scheduleState(STATE_OUTOFLIVES, 1.0);
}

// --- Drawing ------------------------------------------------------------------------------

void PlayerObject::render() {
    // Drawn only while flying in or in play.
    if (state != STATE_FLYIN && state != STATE_PLAYING) return;
    // What is drawn later covers what came before, so the order of the calls below is the layering
    // of the ship.
    const bool bClient = isClientSide();
    // The docks, on the client side.
    if (bClient && docks) docks->render();
    // The ship object and its circles.
    GameObject::render();
    // The local player's predicted position in internet games.
    PlayerInfo* owner = playerOwner.get();
    if (currentGameType() == GAME_INTERNET && owner && owner->isLocal()) networkPredictor.render();
    // Add-ons behind, weapons, the model, add-ons in front.
    auto renderAddons = [&](bool bBehind) {
        if (!addons) return;
        for (BasicLink* link = addons->firstChild; link; link = link->next) {
            Addon* addon = dynamic_cast<Addon*>(static_cast<OqaBase*>(link));
            // Called once for each value of bDrawBehind, so that a live add-on is drawn in exactly
            // one of the two passes.
            if (addon && isLive(link) && addon->bDrawBehind == bBehind) addon->render();
        }
    };
    renderAddons(true);
    if (primaryWeapon) primaryWeapon->render();
    if (superWeapon) superWeapon->render();
    model.render();
    renderAddons(false);
    // The speech bubble, on the client side.
    if (bClient) speechBubble.render();
}

// --- State copies --------------------------------------------------------------------------

void PlayerObject::netSerializeState(Packet& packet) {
    // One routine both writes and reads, so the order of these calls is the format on the wire and
    // must be the same on each peer.
    GameObject::netSerializeState(packet);
    serializeState(packet);
    doObjectRef(packet, addons);
    doObjectRef(packet, docks);
    doObjectRef(packet, primaryWeapon);
    doObjectRef(packet, superWeapon);
    packet.doHalfVector2(&logicalPosition.x);
    // Just x and y travel, so the reader fills in z itself.
    if (!packet.bWriting) logicalPosition.z = 0.0f;
    packet.doInt(&heatReserve);
    packet.doInt(&heatRecovery);
    packet.doInt(&bOverheated);
    model.netSerializeState(packet);
    if (!packet.bWriting) {
        // Received numbers are forced into the range that the heat logic in the tick expects, and
        // the flag into 0 or 1.
        heatReserve = std::clamp(heatReserve, 0, HEAT_SCALE);
        bOverheated = bOverheated ? 1 : 0;
    }
}

void PlayerObject::netPostReplicate() {
    if (PlayField* pf = playField()) registerCollisionCircles(pf->getPlayerCircles());
    model.setHullType(SpaceshipModel::HULL_CLASSIC);
    // Starts the smoother at the received position; otherwise another player's ship would glide in
    // from the smoother's old value.
    positionSmoother.setValue(logicalPosition);
    model.netPostReplicate();
}

void PlayerObject::serializeSavegame(int kind, Packet& packet) {
    // The ship's own object ID.
    if (LocalPacket* local = dynamic_cast<LocalPacket*>(&packet)) local->doLocalObjectID(this);
    // The weapon's type and power level.
    int32_t type = primaryWeapon ? primaryWeapon->weaponType : 0;
    int32_t level = primaryWeapon ? primaryWeapon->powerLevel : 0;
    packet.doInt(&type);
    packet.doInt(&level);
    ProfileData* profile = Global::currentProfile();
    // Remembers the level in the profile for the comparison made on loading.
    if (packet.bWriting && profile) profile->savedPowerLevel = level;
    // A ship that was never constructed (a check of the bytes) goes
    // through six stations of its own, alive until the part is read.
    std::unique_ptr<SatelliteDock[]> scratch;
    if (!getDock(NUM_DOCKS - 1)) scratch = std::make_unique<SatelliteDock[]>(NUM_DOCKS);
    for (int i = 0; i < NUM_DOCKS; ++i) {
        SatelliteDock* dock = scratch ? &scratch[i] : getDock(i);
        dock->saveState(packet);
    }
    if (packet.bWriting) return;
    // The type is checked before it can reach Weapon::createByType through the install call.
    if (!Weapon::isValidType(type)) {
        packet.setError(L"Unknown weapon type in a saved game.");
        return;
    }
    // A ship without a valid ID has now consumed its part of the bytes, but no remote call is sent
    // for it.
    if (packet.hasError() || !isValidUID()) return;
    // For a wave save the lower level wins: 8 in the save and 4 in the profile install 4. Other
    // kinds take the level as saved.
    if (kind == ProfileData::SAVEGAME_WAVE && profile && profile->savedPowerLevel < level)
        level = profile->savedPowerLevel;
    PlayerObjectInstallWeaponRPC::send(this, type, level);
}
