/*
 * Runs a spinning food pick-up whose kind, an index into one table, decides its picture, food
 * value and points. construct sends a record, and local_construct takes the random throw, stores
 * the kind and places the item. netPostReplicate derives the rest from the kind, so the kind is
 * the one field added to the falling base's state. On collection the base's handler runs first,
 * then the player's food count, bonus, sound and wave statistics follow.
 */
#include "game/collectibles/CollectibleFood.h"

#include "app/Stats.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/SoundGroup.h"
#include "game/collectibles/CollectibleFoodRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleFood, 0xe75f9eea, OQA_PARENT(CollectibleGravityBounce),
                           OQA_LINK_FACTORY(CollectibleFood))

namespace {
struct FoodKindRow {
    const wchar_t* skin;
    int32_t value;
    int32_t points;
};
constexpr FoodKindRow FOOD_KINDS[CollectibleFood::NUM_TYPES] = {
    {L"food:0", 1, 100},   {L"food:1", 10, 1000}, {L"food:2", 3, 1000},  {L"food:3", 1, 200},
    {L"food:4", 1, 400},   {L"food:5", 1, 800},   {L"food:6", 2, 1600},  {L"food:7", 3, 3200},
    {L"food:8", 4, 6400},  {L"food:9", 5, 12800},
};
}  // namespace

CollectibleFood::CollectibleFood() {
    // With a fraction from 0 to 1 the spin runs from -2pi to 2pi, so it turns either way: 0.75
    // gives pi, half a turn per second.
    spin = 4.0f * PI * programRandomFraction() - TWO_PI;
    spinAngle = TWO_PI * programRandomFraction();
}

void CollectibleFood::construct(int32_t kind, const Vector& where) { CollectibleFoodConstructRPC::send(this, kind, where); }

void CollectibleFood::local_construct(int32_t kind, const Vector& where) {
    // The record's range refuses a peer's type at read.
    if (!acceptType(nullptr, kind, NUM_TYPES)) return;
    // The throw draws from the play field's shared generator, so peers agree on it only if they
    // reach this call in the same order as their other shared draws.
    throwRandomly();
    foodKind = kind;
    placeAt(where);
}

void CollectibleFood::netPostReplicate() {
    CollectibleGravityBounce::netPostReplicate();
    if (!acceptType(nullptr, foodKind, NUM_TYPES)) return;
    const FoodKindRow& row = FOOD_KINDS[foodKind];
    // A bare engine (no resource service) has no pictures.
    if (OQA->pResourceManager) {
        auto* skin = dynamic_cast<Skin*>(OQA->pResourceManager->find(row.skin, true));
        if (!skin) OQA_FATAL(L"Could not find resource '%ls'.", row.skin);
        showSkin(skin);
    }
    // The statistic adds up food units, not items: a food of kind 1 counts as 10.
    foodValue = row.value;
    points = row.points;
    if (PlayField* field = playField()) field->getWaveStats().foodSpawned.add(foodValue);
}

bool CollectibleFood::acceptsReplicated(ReceivedPacket* from) {
    return CollectibleGravityBounce::acceptsReplicated(from) && acceptType(from, foodKind, NUM_TYPES);
}

void CollectibleFood::tick(double time, double delta) {
    CollectibleGravityBounce::tick(time, delta);
    spinAngle += spin * static_cast<float>(delta);
    rotation.z = spinAngle;
    updateVisuals();
}

const wchar_t* CollectibleFood::eatingSoundOf(int32_t kind) {
    // Kinds 0 and 2 to 5 fall through to the small sound, so kind 2 sounds small although it is
    // worth 3.
    if (kind == 1 || kind == 9) return L"eatHuge";
    if (kind >= 6 && kind <= 8) return L"eatLarges";
    return L"eatSmalls";
}

void CollectibleFood::local_collect(CollisionCircle* collector) {
    CollectibleGravityBounce::local_collect(collector);
    if (PlayerInfo* player = playerOfCircle(collector)) {
        // The record carries the new total, not the gain: a player with 7 who eats kind 2 is sent
        // 10.
        PlayerInfoSetFoodRPC::send(player, player->food + foodValue);
        if (foodKind == 9) PlayerInfoGiveBonusRPC::send(player, SUPER_SIZE_BONUS, 0);
    }
    // Heard at the ship that ate it.
    if (onClient() && OQA->pResourceManager && foodKind >= 0 && foodKind < NUM_TYPES) {
        // The name may stand for a group or a single sound, so both casts are tried; a group picks
        // one of its sounds.
        OqaBase* found = OQA->pResourceManager->find(eatingSoundOf(foodKind), true);
        auto* group = dynamic_cast<SoundGroup*>(found);
        Sound* sound = group ? group->pick() : dynamic_cast<Sound*>(found);
        if (sound && collector) playSoundAt(sound, collector->worldPosition, 0.0f, 0.1f);
    }
    if (PlayField* field = playField()) field->getWaveStats().foodCollected.add(foodValue);
}

void CollectibleFood::netSerializeState(Packet& packet) {
    CollectibleGravityBounce::netSerializeState(packet);
    packet.doInt(&foodKind);
    // Checked only when reading, because foodKind later indexes the table.
    if (!packet.bWriting && (foodKind < 0 || foodKind >= NUM_TYPES)) packet.setError(L"Unknown type.");
}
