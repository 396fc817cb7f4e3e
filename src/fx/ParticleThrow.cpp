/*
 * Turns two random draws into a throw distance and angle, and looks up the resources that effects
 * draw with. Both lookups go through one helper that insists on a resource manager, then check the
 * type of what was found.
 */
#include "fx/ParticleThrow.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "platform/ProgramRandom.h"

namespace {

OqaBase* findResource(const wchar_t* name) {
    OQA_ASSERT_MSG(OQA->pResourceManager != nullptr, L"No resource manager");
    return OQA->pResourceManager->find(name, true);
}
}  // namespace

ParticleThrow ParticleThrow::draw(float minDistance, float maxDistance, float direction, float spread) {
    const float r1 = programRandomFraction();
    const float r2 = programRandomFraction();
    ParticleThrow t;
    t.distance = minDistance + r2 * (maxDistance - minDistance);
    // r1 also sets the angle, so the two stay linked: r1 = 0.5 flies straight ahead at full
    // distance, while r1 = 0 lies on the edge and gets distance 0, even below minDistance.
    if (spread < TWO_PI) t.distance *= std::cos((2.0f * r1 - 1.0f) * HALF_PI);
    t.angle = direction + 0.5f * spread * (2.0f * r1 - 1.0f);
    return t;
}

Texture* findEffectTexture(const wchar_t* name) {
    // The cast also gives null for a null pointer, so one check covers both a missing resource and
    // one of another type.
    Texture* texture = dynamic_cast<Texture*>(findResource(name));
    OQA_ASSERT_MSG(texture != nullptr, L"The resource is not a texture");
    return texture;
}

Skin* findEffectSkin(const wchar_t* name) {
    Skin* skin = dynamic_cast<Skin*>(findResource(name));
    OQA_ASSERT_MSG(skin != nullptr, L"The resource is not a skin");
    return skin;
}
