#pragma once
// A windowless engine for the ship's picture, its flame and its speech
// bubble and the menu pieces: a logical 800 x 480 screen with text shadows on, an application
// object in a temporary user folder (the current profile, the detail
// setting) whose small font is a glyph font, and every picture they look up
// by name, as a texture of identical 16 x 16 frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"
#include "support/GlyphFont.h"
#include "support/MenuStage.h"
#include "support/ShipPictures.h"

struct ShipRig : WindowlessMenuEngine, MenuStage {
    std::vector<std::unique_ptr<Texture>> textures;
    GlyphFont glyphs{5, 8, 1};

    // Every ship layer gets that many frames.
    explicit ShipRig(int shipFrames = 8);
    ~ShipRig();
    ShipRig(const ShipRig&) = delete;
    ShipRig& operator=(const ShipRig&) = delete;

    // The texture registered under the name; null when there is none.
    Texture* frames(const std::wstring& name) const;
    // Adds a texture of that many frames, and each frame as "name:index"; a
    // name already listed keeps the texture it has.
    Texture* addFrames(const std::wstring& name, int count);
};
