/*
 * Uses one set of local x positions for both the collision circles and the popcorn, so the pieces
 * leave from where the circles sit.
 */
#include "game/enemies/CornCob.h"

#include "game/collectibles/CollectiblePopcorn.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"

namespace corncob {

void createCircles(GameObject* cob) {
    // The centres are -68, -26, 16 and 58; with radius 22 neighbours overlap by 2 units.
    for (int k = 0; k < NUM_CIRCLES; ++k) CollisionCircle::create(cob, Vector(circleX(k), 0.0f, 0.0f), CIRCLE_RADIUS);
}

void burst(GameObject* cob, const std::function<CollectiblePopcorn*()>& make) {
    PlayField* field = GameObject::playField();
    OqaBase* layer = field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr;
    for (int round = 0; round < POPCORN_ROUNDS; ++round)
        for (int k = 0; k < NUM_CIRCLES; ++k) {
            // Converted through the cob's transform, so its place and turn carry over.
            const Vector at = cob->local2world(Vector(circleX(k), 0.0f, 0.0f));
            createInOrder<CollectiblePopcorn>(make(), layer,
                                              [&](CollectiblePopcorn* piece) { piece->construct(at, 1.0f); });
        }
}

}  // namespace corncob
