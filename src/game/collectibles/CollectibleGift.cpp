/*
 * Handles a drifting gift that carries a weapon type and is drawn as two layers, a box and a bow.
 * local_construct stores the type, position and drift; netPostReplicate turns the type into the
 * two colours. In tick the server only moves and removes the gift, while clients also animate it,
 * with the bow taking its frame and position from the box. Collecting reads the ship's current
 * weapon and level and sends back either a higher level or a different weapon.
 */
#include "game/collectibles/CollectibleGift.h"

#include <iterator>

#include "app/Stats.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/effects/EffectRandom.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/framework/PlayerShip.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleGift, 0xe76010ac, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleGift))

namespace {
// Box and bow colour of each weapon type.
constexpr uint32_t GIFT_COLOURS[][2] = {
    {0xff0000c0u, 0xff0040ffu}, {0xff00c000u, 0xff00ff80u}, {0xff0073e5u, 0xff0080ffu}, {0xffff0000u, 0xffff4000u},
    {0xffffffccu, 0xffffffffu}, {0xffc000c0u, 0xff800080u}, {0xff808080u, 0xff404040u}, {0xff00ffffu, 0xff80ffffu},
    {0xffff8000u, 0xffffc080u}, {0xffff00ffu, 0xffff80ffu}, {0xff404040u, 0xffffff00u}, {0xffff80ffu, 0xffffff80u},
    {0xff006080u, 0xff00c0ffu},
};
static_assert(std::size(GIFT_COLOURS) == CollectibleGift::NUM_TYPES, "a gift's colours for each weapon type");
// The step that brings a weapon to full power.
constexpr int32_t GIFT_MAX_POWER_LEVEL = 20;
}  // namespace

CollectibleGift::CollectibleGift() {
    // Either frame set may be missing or empty, so the first picture is set only after both tests;
    // showFrames tests the bow's set again.
    boxFrames = findFrames(L"giftbox");
    bowFrames = findFrames(L"giftbow");
    if (boxFrames && !boxFrames->skins.empty()) pSkin = boxFrames->skins[0];
    if (bowFrames && !bowFrames->skins.empty()) bow.pSkin = bowFrames->skins[0];
    phase = randomUnit();
    updateVisuals();
    bow.updateVisuals();
}

void CollectibleGift::construct(int32_t type, const Vector& where) { CollectibleGiftConstructRPC::send(this, type, where); }

void CollectibleGift::local_construct(int32_t type, const Vector& where) {
    // The record's range refuses a peer's type at read.
    if (!acceptType(nullptr, type, NUM_TYPES)) return;
    weaponType = type;
    placeAt(where);
    velocity = powerupDrift();
    if (PlayField* pf = playField()) pf->getWaveStats().powerupsSpawned.add(1);
}

// Neither colour lookup checks its index; netPostReplicate passes the type through acceptType
// first, which keeps an unset type away from the table.
uint32_t CollectibleGift::boxColourOf(int32_t type) { return GIFT_COLOURS[type][0]; }

uint32_t CollectibleGift::bowColourOf(int32_t type) { return GIFT_COLOURS[type][1]; }

void CollectibleGift::netPostReplicate() {
    Collectible::netPostReplicate();
    if (!acceptType(nullptr, weaponType, NUM_TYPES)) return;
    color = boxColourOf(weaponType);
    bow.color = bowColourOf(weaponType);
}

bool CollectibleGift::acceptsReplicated(ReceivedPacket* from) {
    return Collectible::acceptsReplicated(from) && acceptType(from, weaponType, NUM_TYPES);
}

void CollectibleGift::tick(double time, double delta) {
    Collectible::tick(time, delta);
    drift(velocity, delta);
    if (onServer()) {
        // Base tick may already have asked for removal, in which case the sight test is skipped.
        if (!bDestroyRequested) removeWhenGone(velocity);
        return;
    }
    if (!onClient()) return;
    showFrames(delta);
}

void CollectibleGift::showFrames(double delta) {
    // The bow follows the box's frame.
    const int k = animateFrames(boxFrames, &phase, delta);
    // The bow may have fewer frames than the box: with 8 bow frames and k at 9 it keeps the
    // picture it has.
    if (bowFrames && k < static_cast<int>(bowFrames->skins.size()) && bow.pSkin != bowFrames->skins[k]) {
        bow.pSkin = bowFrames->skins[k];
        bow.updateVisuals();
    }
    // The bow is not a child of the box, so its position must be copied after each move or it
    // would stay behind.
    bow.position = position;
    bow.updateVisuals();
}

void CollectibleGift::updateLook() {
    // A delta of zero puts the bow back on the box without moving the animation on.
    if (onClient()) showFrames(0.0);
}

void CollectibleGift::render() {
    Renderable::render();
    // Drawn second so that the bow lies over the box.
    bow.render();
}

void CollectibleGift::local_collect(CollisionCircle* collector) {
    Collectible::local_collect(collector);
    PlayerInfo* player = playerOfCircle(collector);
    // Without an armed ship the gift changes no weapon and gives no bonus, but the statistic at
    // the end still counts it.
    if (PlayerShip* ship = armedShipOf(player)) {
        int32_t current = 0;
        int32_t level = 0;
        ship->readCarriedWeapon(&current, &level);
        // With the same weapon, level 19 sends level 20 together with the full-power bonus. Level
        // 20 sends 21 without that bonus, since the test is for equality.
        if (weaponType == current) {
            // One level up; the twentieth is full power.
            if (level + 1 == GIFT_MAX_POWER_LEVEL) PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_MAXPOWER, 0);
            ship->sendInstallWeapon(current, level + 1);
        } else {
            // Another weapon at the same level.
            ship->sendInstallWeapon(weaponType, level);
        }
        // Sent for an upgrade as well as for a switch, with the gift's type as its argument.
        PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_WEAPON, weaponType);
        playSoundAt(findSound(L"switchWeaponSound"), position, 0.0f, 0.0f);
    }
    if (PlayField* pf = playField()) pf->getWaveStats().powerupsCollected.add(1);
}

void CollectibleGift::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    packet.doInt(&weaponType);
    // A peer's type outside the table is malformed.
    if (!packet.bWriting && (weaponType < 0 || weaponType >= NUM_TYPES)) packet.setError(L"Unknown type.");
    // Reading and writing share this method, so the order of base state, type and velocity is the
    // packet's layout.
    doHalfVectorUnrounded(packet, &velocity);
}
