#include "game/enemies/FoodBubble.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FoodBubbleRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(FoodBubble, hashClassName(L"FoodBubble"), OQA_PARENT(Enemy), OQA_LINK_FACTORY(FoodBubble))

namespace {
constexpr float FOOD_BUBBLE_CIRCLE_RADIUS = 50.0f;
// The bubble's largest side over the food's.
constexpr float FOOD_BUBBLE_ROOM = 1.5f;
// Carried drop kind of each food type: the food of the same number.
constexpr int FOOD_BUBBLE_DROPS[FoodBubble::NUM_FOOD_TYPES] = {
    DROP_FOOD0, DROP_FOOD1, DROP_FOOD2, DROP_FOOD3, DROP_FOOD4,
    DROP_FOOD5, DROP_FOOD6, DROP_FOOD7, DROP_FOOD8, DROP_FOOD9,
};
}  // namespace

FoodBubble::FoodBubble() {
    pSkin = findGameResource<Skin>(L"bubble:0");
    bobPhase = programRandomFraction() * TWO_PI;
    updateVisuals();
}

int FoodBubble::dropKindOf(int32_t type) { return FOOD_BUBBLE_DROPS[type]; }

float FoodBubble::scaleAround(float foodWidth, float foodHeight, float bubbleHeight) {
    return bubbleHeight > 0.0f ? FOOD_BUBBLE_ROOM * std::max(foodWidth, foodHeight) / bubbleHeight : 1.0f;
}

void FoodBubble::construct(int32_t newFoodType) { FoodBubbleConstructRPC::send(this, newFoodType); }

void FoodBubble::local_construct(ReceivedPacket* from, int32_t newFoodType) {
    Enemy::local_construct(from);
    foodType = newFoodType;
    // One hit point, added to no statistics.
    EnemySetHitPointsRPC::send(this, 1, 0);
    // One circle through which every hit deals nothing.
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), FOOD_BUBBLE_CIRCLE_RADIUS,
                            [](CollisionCircle* circle) { CircleSetDamageFactorRPC::send(circle, 0.0f); });
}

void FoodBubble::netPostReplicate() {
    Enemy::netPostReplicate();
    if (foodType < 0 || foodType >= NUM_FOOD_TYPES) {
        // A peer's type never gets here: its construct record and the state
        // refuse it at read, and its copies and calls ask acceptsReplicated.
        oqaFatal("netPostReplicate", __FILE__, __LINE__, L"Unknown type.");
        return;
    }
    const std::wstring name = L"food:" + std::to_wstring(foodType);
    foodVisual.pSkin = findGameResource<Skin>(name.c_str());
    foodVisual.updateVisuals();
    setCarried(dropKindOf(foodType), 1, 1.0f);
    const Skin* food = foodVisual.pSkin;
    bubbleScale = food && pSkin ? scaleAround(food->size.width, food->size.height, pSkin->size.height) : 1.0f;
}

bool FoodBubble::acceptsReplicated(ReceivedPacket* from) {
    if (!Enemy::acceptsReplicated(from)) return false;
    return (foodType >= 0 && foodType < NUM_FOOD_TYPES) || !ReceivedPacket::refuse(from, L"Unknown type.");
}

void FoodBubble::tick(double time, double delta) {
    Navigator* nav = navigator.get();
    if (nav) nav->tick(time, delta);
    wobble.tick(time, delta);
    // Squashed in one axis as much as stretched in the other.
    const float k = BubbleShield::squash(wobble.value);
    const Vector at = nav ? nav->position : position;
    const Vector stretch(bubbleScale * k, bubbleScale / k, 1.0f);
    setTransform(nullptr, &at, nullptr, &stretch, nullptr);
    presentationOnly([&] { placeFood(at, time); });
    Enemy::tick(time, delta);
}

void FoodBubble::placeFood(const Vector& at, double time) {
    const float bob = 2.0f * std::cos(bobPhase + 4.0f * static_cast<float>(time));
    foodVisual.position = Vector(at.x, at.y + bob, at.z);
    foodVisual.updateVisuals();
}

void FoodBubble::updateLook() {
    // No game time here: the bob at its own phase.
    presentationOnly([&] { placeFood(position, 0.0); });
}

void FoodBubble::render() {
    if (bHidden) return;
    // The food shows through the bubble.
    foodVisual.render();
    Enemy::render();
}

void FoodBubble::local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) {
    Enemy::local_onZeroDamageTaken(from, attacker, hitPosition);
    // Restarts at full strength; a second hit does not add.
    wobble.setValue(1.0f);
    wobble.setTarget(0.0f);
    presentationOnly([&] {
        if (Sound* glop = findSoundResource(L"bubbleGlop")) playSoundAt(glop, hitPosition, 0.0f, 1.0f);
    });
}

void FoodBubble::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // A copy: a peer's type outside the table is refused and not kept.
    int32_t type = foodType;
    packet.doInt(&type);
    if (packet.bWriting || packet.hasError()) return;
    if (type < 0 || type >= NUM_FOOD_TYPES) {
        packet.setError(L"Unknown type.");
        return;
    }
    foodType = type;
}
