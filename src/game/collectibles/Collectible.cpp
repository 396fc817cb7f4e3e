/*
 * Carries a pick-up from touch to reward. On the server each tick runs findCollector, collect
 * sends the match as a record, and local_collect scores the points and sets the destroy flag,
 * which also ends further tests. Kinds extend the tick and the handler, and call the base version
 * first. The remaining functions are building blocks for those kinds: motion, removal past an
 * edge, frame animation, resource lookup, and state helpers that keep running peers in step.
 */
#include "game/collectibles/Collectible.h"

#include <cmath>

#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/collectibles/CollectibleRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/framework/PlayerShip.h"

OQA_IMPLEMENT_HASHED_CLASS(Collectible, 0xc634e482, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Collectible))

Collectible::Collectible() { collisionSensitivity = 0.75f; }

void Collectible::tick(double time, double delta) {
    GameObject::tick(time, delta);
    if (!onServer()) return;
    // At most one collection a frame: the handler marks the pick-up, so no
    // later test sees it.
    if (bDestroyRequested) return;
    if (CollisionCircle* collector = findCollector()) collect(collector);
}

CollisionCircle* Collectible::findCollector() {
    PlayField* field = playField();
    if (!field) return nullptr;
    // The reach grows with the field's zoom: bounds of 20 at sensitivity 0.75 and zoom 2 give 30.
    const float r = boundsRadius * collisionSensitivity * field->getZoom();
    PlayerInfo* reserved = reservedPlayer.get();
    for (BasicLink* link = field->getPlayerCircles()->firstChild; link; link = link->next) {
        OqaBase* entryObject = static_cast<OqaBase*>(link);
        // The liveness test comes before the cast to an entry, and the entry's circle and the
        // circle's owner are each checked for null, since any of them may be gone while the link
        // is still listed.
        if (!isLive(entryObject)) continue;
        CollisionCircleEntry* entry = CollisionCircleEntry::from(entryObject);
        CollisionCircle* circle = entry ? entry->circle.get() : nullptr;
        if (!circle || !circle->bEnabled || !circle->bOnScreen || !circle->bPrimary || circle->bPassive) continue;
        GameObject* owner = circle->pOwner.get();
        // A circle without owner collects nothing.
        if (!owner || owner->bIntangible) continue;
        // With no reservation, or once the reserved player is gone and the reference has cleared,
        // any player's circle passes this test.
        if (reserved && owner->playerOwner.get() != reserved) continue;
        if (circle->overlapsPoint(position, r)) return circle;
    }
    return nullptr;
}

void Collectible::collect(CollisionCircle* collector) { CollectibleCollectRPC::send(this, collector); }

void Collectible::setReservedPlayer(PlayerInfo* player) { CollectibleSetReservedPlayerRPC::send(this, player); }

PlayerInfo* Collectible::playerOfCircle(const CollisionCircle* circle) {
    GameObject* owner = circle ? circle->pOwner.get() : nullptr;
    return owner ? owner->playerOwner.get() : nullptr;
}

void Collectible::local_collect(CollisionCircle* collector) {
    PlayerInfo* player = playerOfCircle(collector);
    if (player && points > 0) PlayerInfoAddScoreRPC::send(player, points);
    // Only the server marks the removal; the score above is handled whatever the role. An override
    // that calls this first therefore finds the flag already set on the server.
    if (onServer()) bDestroyRequested = true;
}

void Collectible::local_setReservedPlayer(PlayerInfo* player) { reservedPlayer.set(player); }

void Collectible::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    doObjectRef(packet, reservedPlayer);
}

void Collectible::placeAt(const Vector& where) {
    position = Vector(where.x, where.y, 0.0f);
    updateVisuals();
}

bool Collectible::acceptType(ReceivedPacket* from, int32_t type, int32_t count) {
    if (type >= 0 && type < count) return true;
    if (ReceivedPacket::refuse(from, L"Unknown type.")) return false;
    // The kinds apply their tables after construction.
    oqaFatal("netPostReplicate", __FILE__, __LINE__, L"Unknown type.");
}

void Collectible::drift(const Vector& velocity, double dt) {
    const float t = static_cast<float>(dt);
    position = Vector(position.x + velocity.x * t, position.y + velocity.y * t, position.z + velocity.z * t);
    updateVisuals();
}

void Collectible::removeWhenGone(const Vector& v) {
    PlayField* field = playField();
    // A pick-up that still shows is kept even when its centre has passed an edge.
    if (!field || isVisible()) return;
    const float* rect = field->getVisibleRect();
    const Vector& p = position;
    // The rectangle is left, top, right, bottom, with y growing upwards. A speed of 0 counts as
    // not coming back, so a resting pick-up outside is removed. Past the right edge, v.x = -5
    // keeps it, unless it is also beyond the top or bottom and not returning on that axis.
    if ((p.x > rect[2] && v.x >= 0.0f) || (p.x < rect[0] && v.x <= 0.0f) || (p.y > rect[1] && v.y >= 0.0f) ||
        (p.y < rect[3] && v.y <= 0.0f))
        bDestroyRequested = true;
}

int Collectible::animateFrames(Texture* frames, float* phase, double dt) {
    *phase = static_cast<float>(std::fmod(*phase + dt, 1.0));
    if (!frames || frames->skins.empty()) return 0;
    const int n = static_cast<int>(frames->skins.size());
    // With 9 frames a phase of 0.5 gives floor(0.5 * 8) = 4. Should the conversion to float round
    // the phase up to 1, the index is 8, still inside the list. A single frame gives 0.
    const int k = std::max(0, static_cast<int>(std::floor(*phase * static_cast<float>(n - 1))));
    showSkin(frames->skins[static_cast<size_t>(k)]);
    return k;
}

Texture* Collectible::findFrames(const wchar_t* name) {
    // A bare engine (no resource service) has no pictures.
    if (!OQA->pResourceManager) return nullptr;
    // A resource of another class under this name counts as missing.
    auto* texture = dynamic_cast<Texture*>(OQA->pResourceManager->find(name, true));
    if (!texture) OQA_FATAL(L"Could not find resource '%ls'.", name);
    return texture;
}

void Collectible::showSkin(Skin* skin) {
    if (pSkin == skin) return;
    pSkin = skin;
    updateVisuals();
}

bool Collectible::onServer() {
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer();
}

bool Collectible::onClient() {
    NetRole* role = NetRole::getCurrent();
    return role && role->isClient();
}

Skin* Collectible::findSkin(const wchar_t* name) {
    return OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

Sound* Collectible::findSound(const wchar_t* name) {
    return OQA->pResourceManager ? static_cast<Sound*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

Vector Collectible::powerupDrift() {
    PlayField* field = playField();
    NetRandom* random = field ? field->getSharedRandom() : nullptr;
    if (!random) return Vector(0.0f, 0.0f, 0.0f);
    // This draw advances the field's shared generator, so each peer must reach it at the same
    // point of the same construct handler; an extra or skipped call would give the peers different
    // speeds here and different values in later draws. A target angle of 0 then yields the
    // direction PI, a drift straight to the left.
    const float speed = 50.0f + random->getF(50.0f);
    // Against where the scrolling is heading, as the scenery moves. The
    // target as a half float: a join rounds the server's and the joiner's
    // target but not the other peers', and rounding again changes no half.
    const float target = Packet::halfToFloat(Packet::floatToHalf(field->getScrollTargetAngle()));
    const float direction = target + PI;
    return Vector(std::cos(direction) * speed, std::sin(direction) * speed, 0.0f);
}

void Collectible::doHalfVectorUnrounded(Packet& packet, Vector* value) {
    // The packet call works on a copy, so rounding while writing never reaches the live value. As
    // the copy starts from the current vector, a reader keeps its own z, which does not travel.
    Vector copy = *value;
    packet.doHalfVector2(&copy.x);
    if (!packet.bWriting) *value = copy;
}

void Collectible::doHalfDoubleUnrounded(Packet& packet, double* value) {
    double copy = *value;
    packet.doHalfDouble(&copy);
    if (!packet.bWriting) *value = copy;
}

PlayerShip* Collectible::armedShipOf(PlayerInfo* player) {
    PlayerShip* ship = player ? player->getShip() : nullptr;
    // Kinds that read or replace the gun go through this check first, because reading the carried
    // weapon requires that there is one.
    return ship && ship->getPrimaryWeapon() ? ship : nullptr;
}
