/*
 * Builds a beam quad and two flares in the constructor, then drives scrolling, flicker and fade
 * from tick. The level acts twice: it picks the texture frame and, through intensity, sets the
 * scroll speed and the flare sizes.
 */
#include "game/effects/LaserVisual.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectSkinSource.h"

namespace {

Renderable* newLaserFlare(const Vector& at) {
    auto* flare = new Renderable();
    flare->pSkin = findEffectSkin(L"flareSmall:2");
    flare->position = at;
    flare->updateVisuals();
    return flare;
}

}  // namespace

LaserVisual::LaserVisual(int level, const Vector& start, float length, float angle) {
    intensity = static_cast<float>(level + 1) * 0.5f;
    position = start;

    // A tiled quad on the level's frame: a random start along the texture, its
    // frame's rows centred across the beam.
    Texture* texture = findEffectTexture(L"laser");
    // A level past the last frame takes the last frame, while intensity still follows the level as
    // given.
    const size_t frameIndex = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(texture->skins.size()) - 1));
    const Quad* frame = dynamic_cast<const Quad*>(texture->skins[frameIndex]);
    OQA_ASSERT_MSG(frame != nullptr, L"The resource is not a picture frame");
    // The shot gets a quad of its own because tick shifts its texture coordinates; doing that to
    // the texture's frame would move it for its other users too.
    auto* quad = new Quad();
    quad->pTexture = texture;
    quad->texelRect = frame->texelRect;
    quad->uv = effectSkinSourceUV(*frame);
    quad->bTiled = true;
    quad->tileOffset.x = frame->size.width * (randomUnit() - 0.5f);
    // Rows 32 to 64 give -48 texels, then divided into units.
    quad->tileOffset.y = -static_cast<float>(frame->texelRect.top + frame->texelRect.bottom) / 2.0f /
                         static_cast<float>(Texture::getTexelsPerUnit());
    quad->setSize(length, frame->size.height);
    quad->setOriginAlignment(4);
    pSkin = quad;
    bOwnsSkin = true;
    rotation.z = angle;
    updateVisuals();

    pStartFlare = newLaserFlare(start);
    pEndFlare = newLaserFlare(Vector(start.x + length * std::cos(angle), start.y + length * std::sin(angle), start.z));
    appendChild(pStartFlare);
    appendChild(pEndFlare);
}

void LaserVisual::tick(double time, double delta) {
    Renderable::tick(time, delta);
    // The texture runs along the beam.
    const float shift = intensity * 0.5f * static_cast<float>(delta);
    // Level 3 has intensity 2 and moves u by 1 per second, so 0.2 over the shot's life.
    for (int i = 0; i < pSkin->vertexBuffer.vertexCount; ++i) pSkin->vertexBuffer.data[i].u -= shift;

    // Flickering flares that shrink with the fade.
    const float f = static_cast<float>(std::clamp(timeInState / LIFETIME, 0.0, 1.0));
    // The random factor lies between 0.75 and 1.25. Before it, level 0 starts with 1.3 here and
    // 1.0 at the far end, level 3 with 2.8 and 4.0.
    pStartFlare->setScale((randomUnit() * 0.5f + 0.75f) * (intensity + 0.8f) * (1.0f - f));
    pEndFlare->setScale((randomUnit() * 0.5f + 0.75f) * 2.0f * intensity * (1.0f - f));

    // The fade starts slowly: f = 0.5 still leaves 191 of 255. At f = 1 it reaches 0, which ends
    // the shot below.
    const int alpha = static_cast<int>(255.0f - 255.0f * f * f);
    color = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    if (alpha <= 0) bDestroyRequested = true;
}

void LaserVisual::render() {
    Renderable::render();
    OqaBase::render();
}
