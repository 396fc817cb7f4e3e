#include "game/enemies/FootballFree.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FootballFreeRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_HASHED_CLASS(FootballFree, 0x5e7293f5u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(FootballFree))

namespace {
constexpr int32_t BALL_HIT_POINTS = 3000;
constexpr int32_t BALL_POINTS = 3000;
constexpr float BALL_RADIUS = 15.0f;
// The kick point is held this long before the flight starts.
constexpr double KICK_HOLD = 0.001;
// Bytes red, green, blue 0x80, alpha 0xFF: grey smoke; white flash.
constexpr uint32_t PUFF_SMOKE = 0xFF808080u;
constexpr uint32_t PUFF_FLASH = 0xFFFFFFFFu;
}  // namespace

FootballFree::FootballFree() {
    pSkin = findGameResource<Skin>(L"football:0");
    points = BALL_POINTS;
    bCountedInStatistics = false;
    updateVisuals();
}

float FootballFree::kickSpin(const Vector& from, const Vector& to) {
    return -8.0f * std::cos(std::atan2(to.y - from.y, to.x - from.x));
}

// --- Remote calls -------------------------------------------------------------------

void FootballFree::construct(Enemy* newHolder, double kickDelay, const Vector& newKickOffset) {
    FootballFreeConstructRPC::send(this, newHolder, kickDelay, newKickOffset);
}

void FootballFree::local_construct(ReceivedPacket* from, Enemy* newHolder, double kickDelay,
                                   const Vector& newKickOffset) {
    if (!acceptCondition(from, newHolder != this, L"A football cannot hold itself.")) return;
    if (!acceptTimes(from, {kickDelay}, L"A football's kick delay")) return;
    if (!acceptFinite(from, newKickOffset, L"A football's kick point")) return;
    Enemy::local_construct(from);
    holder.set(newHolder);
    kickOffset = Vector(newKickOffset.x, newKickOffset.y, 0.0f);
    EnemySetHitPointsRPC::send(this, BALL_HIT_POINTS, -1);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), BALL_RADIUS);
    gotoState(STATE_HELD, 0.0);
    gotoState(STATE_KICKED, kickDelay);
}

void FootballFree::local_onStateChange(ReceivedPacket* from) {
    if (state != STATE_KICKED) return;
    PlayField* field = playField();
    Navigator* nav = navigator.get();
    if (!field || !nav) return;
    const float* rect = field->getVisibleRect();
    const float width = rect[2] - rect[0];
    Enemy* kicker = holder.get();
    const Vector kickPoint = kicker ? kicker->local2world(kickOffset) : position;
    const Vector to(-width / 2.0f + enemySharedRandom(from).getF(width), 1.1f * rect[3], 0.0f);
    const Vector start(kickPoint.x, kickPoint.y, kickPoint.z);
    NavStatic* hold = createInOrder<NavStatic>(new NavStatic(), nullptr, [&](NavStatic* c) {
        NavStaticConstructRPC::send(c, start, 0.0f);
        NavSetDurationRPC::send(c, KICK_HOLD);
    });
    NavGotoPoint* flight = createInOrder<NavGotoPoint>(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, KICK_SPEED, false, to);
    });
    NavKill* end = registerInOrder(new NavKill());
    for (NavCommand* command : {static_cast<NavCommand*>(hold), static_cast<NavCommand*>(flight),
                                static_cast<NavCommand*>(end)})
        if (command) NavigatorAppendCommandRPC::send(nav, command);
    clientOnly([&] { spin = kickSpin(kickPoint, to); });
    presentationOnly([&] {
        if (Sound* kick = findSoundResource(L"footballKick")) playSoundAt(kick, position, 0.0f, 0.25f);
    });
}

void FootballFree::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    puff();
}

void FootballFree::local_vanish() { puff(); }

void FootballFree::puff() {
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SmokeEmitter(5, 0, PUFF_SMOKE, PUFF_FLASH, nullptr, position, position.z,
                                                0.5f * boundsRadius, 1.5f * boundsRadius, 0.0f, TWO_PI, 2.0, 4.0,
                                                0.25f, 0.5f, nullptr, nullptr));
        if (Sound* pop = findSoundResource(L"pop")) playSound(pop, 1.0f);
    });
}

void FootballFree::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    serializeState(packet);
    Enemy* held = holder.get();
    Vector offset = kickOffset;
    doTypedPointer(packet, &held);
    packet.doHalfVector2(&offset.x);
    if (packet.bWriting || packet.hasError()) return;
    if (held == this) {
        packet.setError(L"A football cannot hold itself.");
        return;
    }
    holder.set(held);
    kickOffset = Vector(offset.x, offset.y, 0.0f);
}

// --- Tick ---------------------------------------------------------------------------

void FootballFree::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        const Vector turn(rotation.x, rotation.y, rotation.z + spin * static_cast<float>(delta));
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    serverOnly([&] {
        if (state == STATE_HELD && !holder) {
            FootballFreeVanishRPC::send(this);
            bDestroyRequested = true;
        }
    });
    if (!bDestroyRequested) Enemy::tick(time, delta);
}
