#pragma once
// The effect pictures plus the frames the beams, strips and rings are cut
// from: each a texture of 16 x 16 frames, also registered as "name:index".
#include "support/EffectPictures.h"

class Quad;

struct BeamPictures : EffectPictures {
    BeamPictures();

    // The registered frame "name:index" as a quad.
    Quad* frame(const wchar_t* name) const;
};
