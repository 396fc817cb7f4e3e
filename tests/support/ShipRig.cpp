#include "support/ShipRig.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"

ShipRig::ShipRig(int shipFrames) : MenuStage(engine()) {
    engine().hq2x = 1;
    graphics.bHighDetail = true;

    textures = addShipPictures(resources, shipFrames);
    // The menu sounds have no file: made before delayed loading, which
    // would look for one.
    addMenuPieces();
    engine().bEnableDelayedLoad = true;

    glyphs.finish();
    openApplication().fontSmall = glyphs.font.get();
}

// The application object goes before the pictures and the font it uses.
ShipRig::~ShipRig() { closeApplication(); }

Texture* ShipRig::frames(const std::wstring& name) const {
    return static_cast<Texture*>(resources.find(name, false));
}

Texture* ShipRig::addFrames(const std::wstring& name, int count) {
    // A name the rig already lists (the menu pieces) keeps its texture.
    if (Texture* listed = frames(name)) return listed;
    return addFrameTexture(resources, textures, name, count);
}
