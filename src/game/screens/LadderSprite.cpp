#include "game/screens/LadderSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/paths/BezierPath.h"

namespace {
constexpr float RUNG_SPACING = 12.0f;
}  // namespace

LadderSprite::LadderSprite() {
    quad = new Quad();
    quad->pTexture = static_cast<Texture*>(OQA->pResourceManager->find(L"ladder", true));
    quad->updateSizeFromTexture();
    pSkin = quad;
    bOwnsSkin = true;
}

LadderSprite::~LadderSprite() = default;

void LadderSprite::setLength(const BezierPath& path, float length) {
    const float l = std::max(0.0f, length);
    const int32_t pairs = static_cast<int32_t>(l / RUNG_SPACING) + 2;
    VertexBuffer& buffer = quad->vertexBuffer;
    buffer.resize(2 * pairs);

    // Frame 0 spans the texture's width at its top; the picture repeats along the path.
    Texture* texture = quad->pTexture;
    float h = 0.0f, tw = 0.0f, th = 0.0f;
    if (texture) {
        if (!texture->skins.empty()) h = texture->skins[0]->size.height;
        tw = static_cast<float>(texture->width);
        th = static_cast<float>(texture->height);
    }
    const float uPerUnit = tw > 0.0f ? 1.0f / tw : 0.0f;
    const float vAcross = th > 0.0f ? h / th : 0.0f;

    for (int32_t k = 0; k < 2 * pairs; ++k) {
        const float d = std::min(l, RUNG_SPACING * static_cast<float>(k / 2));
        float angle = 0.0f;
        const Vector p = path.evaluate(d, &angle, false, false);
        const bool bEven = (k % 2) == 0;
        const float a = bEven ? angle + HALF_PI : angle - HALF_PI;
        Vertex& v = buffer.data[k];
        v.x = p.x + std::cos(a) * h * 0.5f;
        v.y = p.y + std::sin(a) * h * 0.5f;
        v.z = p.z;
        v.u = d * uPerUnit;
        v.v = bEven ? 0.0f : vAcross;
        v.color = color;
    }
    buffer.markWritten();
}
