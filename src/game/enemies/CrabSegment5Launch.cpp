/*
 * Carries, aims and throws the ball at the tip of the arm. Cargo type and target come in by remote
 * calls, and each tick moves the link first, then the cargo drawn on it. The server then tests the
 * aiming cone against the target's circle, or obeys a forced throw, and sends the cargo's world
 * position and launch angle to every peer. Each peer makes the ball from those values, and the
 * cargo is then emptied, which stops further throws until it is loaded again.
 */
#include "game/enemies/CrabSegment5Launch.h"

#include <cmath>

#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/DebugCone.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_HASHED_CLASS(CrabSegment5Launch, 0x32ae5b7bu, OQA_PARENT(CrabSegment5),
                           OQA_LINK_FACTORY(CrabSegment5Launch))

namespace {
// The cargo's size against the tip's chainScale: 1 / chainScale / 1.25.
constexpr float CRAB_CARGO_SIZE_DIVISOR = 1.25f;
}  // namespace

// The cargo's place and turn in the tip's frame are set once here; later only its outer matrix,
// scale and picture change. It has no picture until updateCargoSkin gives it one.
CrabSegment5Launch::CrabSegment5Launch() {
    pSkin = findGameResource<Skin>(L"bossCrab5Attachments:0");
    updateVisuals();
    cargo.position = Vector(CARGO_X, 0.0f, 0.0f);
    cargo.rotation = Vector(0.0f, 0.0f, CARGO_TURN);
    cargo.updateVisuals();
}

CrabSegment5Launch::~CrabSegment5Launch() { targetPlayer.setTarget(nullptr); }

void CrabSegment5Launch::local_construct(ReceivedPacket* from, bool bNewMirrored, Vector where, float newScale,
                                         float newChainScale) {
    if (!constructLink(from, bNewMirrored, where, newScale, newChainScale)) return;
    // constructLink has stored chainScale by now, so a tip of 0.75 gets a radius of 24 * 0.75 =
    // 18.
    CollisionCircle::create(this, Vector(CIRCLE_X, CIRCLE_Y, 0.0f), CIRCLE_RADIUS * chainScale);
}

void CrabSegment5Launch::netPostReplicate() {
    CrabSegment5::netPostReplicate();
    // A smaller tip gets a larger factor: chainScale 0.75 gives about 1.07, 0.5625 about 1.42. A
    // chainScale of 0 falls back to 1 instead of dividing by zero.
    const float s = chainScale != 0.0f ? 1.0f / chainScale / CRAB_CARGO_SIZE_DIVISOR : 1.0f;
    cargo.scale = Vector(s, s, cargo.scale.z);
    cargo.updateVisuals();
    updateCargoSkin();
}

// Derives the picture from cargoType, so it must run after each change of that field:
// local_setCargoType and netPostReplicate both call it.
void CrabSegment5Launch::updateCargoSkin() {
    switch (cargoType) {
        case CARGO_ENERGY_BALL: {
            Skin* ball = findGameResource<Skin>(L"energyBallLaunch:0");
            if (!ball) oqaFatal("updateCargoSkin", __FILE__, __LINE__, L"Missing picture energyBallLaunch:0.");
            if (ball != cargo.pSkin) {
                cargo.pSkin = ball;
                cargo.updateVisuals();
            }
            break;
        }
        case CARGO_NONE:
            cargo.pSkin = nullptr;
            cargo.updateVisuals();
            break;
        default:
            oqaFatal("updateCargoSkin", __FILE__, __LINE__, L"Unknown cargo type.");
    }
}

void CrabSegment5Launch::local_setCargoType(ReceivedPacket* from, int32_t type) {
    if (!acceptCondition(from, isCargoType(type), L"Unknown cargo type.")) return;
    cargoType = type;
    updateCargoSkin();
}

void CrabSegment5Launch::local_setTargetPlayer(PlayerInfo* player) { targetPlayer.set(player); }

void CrabSegment5Launch::local_setLaunchNow(bool bFlag) { bLaunchNow = bFlag; }

void CrabSegment5Launch::local_launchCargo(ReceivedPacket* from, Vector where, float angle) {
    if (!acceptFinite(from, {where.x, where.y, where.z, angle}, L"A crab arm's throw")) return;
    where = asHalfVector2(where);
    // Rounded only after the finite check, so that the sender makes its ball from the same values
    // as the peers that read the record.
    angle = asHalf(angle);
    // An empty tip makes no ball, so a repeated throw order after the cargo is gone adds nothing.
    if (cargoType == CARGO_ENERGY_BALL) {
        PlayField* field = playField();
        createInOrder<BulletEnergyBall>(new BulletEnergyBall(), field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr,
                                        [&](BulletEnergyBall* ball) {
                                            ball->construct(BALL_COLOUR, where, where.z, angle, BALL_SPEED,
                                                            BALL_SCALE);
                                        });
    }
    // Goes through local_setCargoType, so the picture vanishes together with the type.
    CrabSegment5LaunchSetCargoTypeRPC::send(this, CARGO_NONE);
}

// --- Aim ---------------------------------------------------------------------------

float CrabSegment5Launch::launchAngle() {
    const Vector p1 = local2world(Vector(1.0f, 0.0f, 0.0f));
    const Vector p0 = local2world(Vector(0.0f, 0.0f, 0.0f));
    // The difference of two transformed points leaves only the direction of the tip's x axis,
    // whatever its position. A tip along world +x throws at -pi/2, a mirrored one at +pi/2. The
    // result is not wrapped and may pass pi in size.
    return std::atan2(p1.y - p0.y, p1.x - p0.x) - side() * HALF_PI;
}

// The launch angle is thus one edge of the cone, not its middle: at -pi/2 unmirrored, the cone
// reaches from -pi/2 to -pi/2 + pi/16.
float CrabSegment5Launch::coneDirection() { return launchAngle() + side() * aimAperture / 2.0f; }

Vector CrabSegment5Launch::cargoApex() { return local2world(cargo.position); }

CollisionCircle* CrabSegment5Launch::targetCircle() const {
    const PlayerInfo* player = targetPlayer.get();
    const PlayerObject* ship = player ? player->pPlayerObject.get() : nullptr;
    if (!ship) return nullptr;
    for (BasicLink* link = ship->collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* circle = asLiveCircle(link); circle && circle->bPrimary) return circle;
    return nullptr;
}

void CrabSegment5Launch::server_aim() {
    // This holds for a forced throw too: without cargo or target the order lapses, as tick clears
    // the flag afterwards.
    if (cargoType == CARGO_NONE || !targetPlayer.get()) return;
    const float angle = launchAngle();
    const Vector apex = cargoApex();
    bool bThrow = bLaunchNow;
    // Without a ship or a collector circle there is nothing to aim at this tick.
    if (!bThrow)
        if (const CollisionCircle* circle = targetCircle())
            bThrow = circle->hitsCone(apex, angle + side() * aimAperture / 2.0f, aimAperture, true);
    // The angle and apex are the server's, so peers whose arm stands slightly differently still
    // start the ball at the same place.
    if (bThrow) CrabSegment5LaunchLaunchCargoRPC::send(this, apex, angle);
}

void CrabSegment5Launch::tick(double time, double delta) {
    // The link moves first because the cargo and the aim both depend on where the tip stands.
    CrabSegment5::tick(time, delta);
    placeCargo();
    serverOnly([&] { server_aim(); });
    // Cleared on every peer, whether or not a ball was thrown, so an order never waits for a later
    // cargo.
    bLaunchNow = false;
}

void CrabSegment5Launch::updateLook() {
    CrabSegment5::updateLook();
    placeCargo();
}

void CrabSegment5Launch::placeCargo() {
    // The cargo is no child of the tip, so nothing else hands it the transform.
    cargo.setMatrix(Xform);
    cargo.updateVisuals();
}

void CrabSegment5Launch::render() {
    if (bHidden) return;
    CrabSegment5::render();
    cargo.render();
    if (OQA && (OQA->debugLevel & DEBUG_GAME_HELPERS))
        drawDebugCone(cargoApex(), coneDirection(), aimAperture, DEBUG_CONE_LENGTH);
}

void CrabSegment5Launch::netSerializeState(Packet& packet) {
    CrabSegment5::netSerializeState(packet);
    doObjectRef(packet, targetPlayer);
    int32_t type = cargoType;
    packet.doInt(&type);
    uint8_t bits = bLaunchNow ? 1 : 0;
    packet.doBit(&bits, 0);
    // A writer is done here. A reader goes on only with intact data, and cargoType and bLaunchNow
    // keep their old values if the type is refused. The picture is left to netPostReplicate.
    if (packet.bWriting || packet.hasError()) return;
    if (!isCargoType(type)) {
        packet.setError(L"Unknown cargo type.");
        return;
    }
    cargoType = type;
    bLaunchNow = (bits & 1) != 0;
}
