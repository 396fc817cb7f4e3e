#include "game/screens/LadderSprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/framework/ResourceLookup.h"
#include "game/paths/BezierPath.h"

namespace {
constexpr float RUNG_SPACING = 12.0f;

// One rung of the ribbon: where along the path, and where across the picture.
struct Rung {
    float distance;
    float u;
};
}  // namespace

LadderSprite::LadderSprite() {
    quad = new Quad();
    // None on a peer without a resource service.
    quad->pTexture = findTextureResource(L"ladder");
    if (quad->pTexture) quad->updateSizeFromTexture();
    pSkin = quad;
    bOwnsSkin = true;
}

LadderSprite::~LadderSprite() = default;

void LadderSprite::setLength(const BezierPath& path, float length) {
    const float l = std::max(0.0f, length);
    const int32_t pairs = static_cast<int32_t>(l / RUNG_SPACING) + 2;

    // Frame 0 spans the ribbon's width; its picture repeats along the path.
    Texture* texture = quad->pTexture;
    float h = 0.0f, pictureLength = 0.0f, tw = 0.0f;
    UVRect frame;
    frame.uRight = 1.0f;
    if (texture) {
        tw = static_cast<float>(texture->width);
        const float th = static_cast<float>(texture->height);
        if (!texture->skins.empty()) {
            const Skin* skin = texture->skins[0];
            h = skin->size.height;
            pictureLength = skin->size.width;
            if (const auto* picture = dynamic_cast<const Quad*>(skin)) frame = picture->uv;
            else frame.vBottom = th > 0.0f ? h / th : 0.0f;
        }
    }
    // A frame as wide as its texture repeats by itself; a narrower one (a
    // padded texture) restarts at its left edge after each picture length,
    // with a second rung in the same place.
    const bool bWholeWidth = frame.uLeft == 0.0f && frame.uRight == 1.0f;
    const float uPerUnit = tw > 0.0f ? 1.0f / tw : 0.0f;
    std::vector<Rung> rungs;
    rungs.reserve(static_cast<size_t>(pairs) + (pictureLength > 0.0f ? static_cast<size_t>(l / pictureLength) * 2 : 0));
    for (int32_t k = 0; k < pairs; ++k) {
        const float d = std::min(l, RUNG_SPACING * static_cast<float>(k));
        if (bWholeWidth || pictureLength <= 0.0f) {
            rungs.push_back({d, d * uPerUnit});
            continue;
        }
        const float span = frame.uRight - frame.uLeft;
        const float previous = rungs.empty() ? 0.0f : rungs.back().distance;
        // The picture ends between the previous rung and this one.
        const float wraps = std::floor(d / pictureLength);
        const float edge = wraps * pictureLength;
        if (!rungs.empty() && edge > previous && edge <= d) {
            rungs.push_back({edge, frame.uRight});
            rungs.push_back({edge, frame.uLeft});
        }
        rungs.push_back({d, frame.uLeft + (d - edge) / pictureLength * span});
    }

    VertexBuffer& buffer = quad->vertexBuffer;
    buffer.resize(2 * static_cast<int32_t>(rungs.size()));
    for (size_t i = 0; i < rungs.size(); ++i) {
        float angle = 0.0f;
        const Vector p = path.evaluate(rungs[i].distance, &angle, false, false);
        for (int side = 0; side < 2; ++side) {
            const float a = side == 0 ? angle + HALF_PI : angle - HALF_PI;
            Vertex& v = buffer.data[2 * i + side];
            v.x = p.x + std::cos(a) * h * 0.5f;
            v.y = p.y + std::sin(a) * h * 0.5f;
            v.z = p.z;
            v.u = rungs[i].u;
            v.v = side == 0 ? frame.vTop : frame.vBottom;
            v.color = color;
        }
    }
    buffer.markWritten();
}
