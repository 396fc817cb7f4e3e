#include "game/attachments/SuperDetonation.h"

#include "app/Global.h"
#include "engine/audio/Sound.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/SmokeEmitter.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"

void SuperDetonation::detonate(GameObject* blast, uint32_t ringColour, bool bSmoke) {
    PlayField* pf = GameObject::playField();
    const Vector at = blast->position;

    // Every enemy projectile, however far.
    if (OqaBase* bullets = pf ? pf->getLayer(LAYER_ENEMY_BULLETS) : nullptr) bullets->deleteChildren();
    // Every enemy on screen; the server deals it.
    if (pf) pf->damageAllEnemies(blast, DAMAGE, 0, at);

    presentationOnly([&] {
        OqaBase* effects = pf ? pf->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
        // The ring, at high detail: radius 800, the hole a quarter behind, 0.8 s.
        if (effects && isHighDetail()) {
            if (Quad* ring = findGameResource<Quad>(L"ringB:0"))
                effects->appendChild(new ExpandingRing(*ring, 6, ringColour, at, at.z, 800.0f, 0.25, 1.25));
        }
        // The missile's smoke and fire, whatever the detail.
        if (effects && bSmoke)
            effects->appendChild(new SmokeEmitter(isHighDetail() ? 40 : 10, 0x80000080u, 0xff0000ffu, 0x8000ffffu,
                                                  nullptr, at, at.z, 50.0f, 500.0f, 0.0f, TWO_PI, 1.0, 1.5, 3.0f,
                                                  9.0f, nullptr, nullptr));
        if (pf) pf->shakeCamera(0.15f, 0.75f);
        if (Sound* bang = findGameResource<Sound>(L"explosionMissile")) playSoundAt(bang, at, 0.0f, 0.25f);
    });
}
