#pragma once
// The corn cob's shape shared by the floating cob and the firework: four
// circles along its long axis, and its burst of eight rounds of popcorn, one
// piece at each circle per round.
#include <functional>

#include "engine/core/math/Vector.h"

class CollectiblePopcorn;
class GameObject;

namespace corncob {

constexpr float CIRCLE_RADIUS = 22.0f;
constexpr int NUM_CIRCLES = 4;
constexpr int POPCORN_ROUNDS = 8;
// Local x of circle k along the cob's long axis.
constexpr float circleX(int k) { return -68.0f + 42.0f * static_cast<float>(k); }

// The four circles, created in order.
void createCircles(GameObject* cob);
// 32 pieces from `make`, each registered, thrown from its circle's world
// place with size 1 and added to the collectibles layer, in the same order
// on every peer.
void burst(GameObject* cob, const std::function<CollectiblePopcorn*()>& make);

}  // namespace corncob
