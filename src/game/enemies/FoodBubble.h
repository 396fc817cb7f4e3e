#pragma once
// A soap bubble with a food item bobbing inside: its one circle passes no
// damage on, so shots and crashes only make it wobble; when it dies by other
// means it releases the food as a drop.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

class FoodBubble : public Enemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t NUM_FOOD_TYPES = 10;

    // 0 to 9: the food picture and the drop; 10 until constructed.
    int32_t foodType = NUM_FOOD_TYPES;
    // 1 right after a hit, back to 0 within a second.
    InterpolatedValue wobble{1, true, false, 1.0f};
    // The food picture inside the bubble.
    Renderable foodVisual;
    // Wraps the food with room to spare.
    float bubbleScale = 1.0f;
    // Of the food's bobbing; this peer's own.
    float bobPhase = 0.0f;

    // "bubble:0".
    FoodBubble();
    ~FoodBubble() override = default;

    // Sends the set-up to every peer and runs it here.
    void construct(int32_t newFoodType);
    // The food type, one hit point, the circle that passes no damage on.
    virtual void local_construct(ReceivedPacket* from, int32_t newFoodType);

    // Follows the navigator with the wobble's squash; clients bob the food.
    void tick(double time, double delta) override;
    // The food in the bubble where it stands.
    void updateLook() override;
    // The food first, then the bubble over it.
    void render() override;
    // Enemy's state, then the food type.
    void netSerializeState(Packet& packet) override;
    // The circle, then the food picture, the carried drop and the scale.
    void netPostReplicate() override;
    // A type outside the table (one no construct set) refuses from's packet.
    bool acceptsReplicated(ReceivedPacket* from) override;
    // The wobble restarts at full strength; clients: "bubbleGlop".
    void local_onZeroDamageTaken(ReceivedPacket* from, GameObject* attacker, const Vector& hitPosition) override;

    // The drop kind a food type carries.
    static int dropKindOf(int32_t type);
    // The bubble's scale around a food picture of that size.
    static float scaleAround(float foodWidth, float foodHeight, float bubbleHeight);

private:
    // The food at the bubble's place, bobbing by the game time.
    void placeFood(const Vector& at, double time);
};
