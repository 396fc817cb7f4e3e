#pragma once
// What the effect skins take from the atlas quad they draw: its texture
// coordinates worked out afresh from its texel rectangle, as the texture maps
// them now (the quad's own uv where it has no texture).
#include "engine/core/ErrorManager.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/ParticleThrow.h"

inline UVRect effectSkinSourceUV(const Quad& source) {
    return source.pTexture ? source.pTexture->pixelRectToUV(source.texelRect) : source.uv;
}

// A named atlas frame the skins are cut from; a missing one, or one that is
// no quad, is fatal.
inline Quad* findEffectQuad(const wchar_t* name) {
    Quad* quad = dynamic_cast<Quad*>(findEffectSkin(name));
    OQA_ASSERT_MSG(quad != nullptr, L"The resource is not a picture frame");
    return quad;
}
