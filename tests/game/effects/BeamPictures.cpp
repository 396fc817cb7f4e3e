/*
 * Builds one frame texture per listed picture name into the inherited resources and textures, from
 * which single frames are then looked up as quads.
 */
#include "game/effects/BeamPictures.h"

#include "engine/gfx/Quad.h"
#include "support/ShipPictures.h"

BeamPictures::BeamPictures() {
    for (const wchar_t* name : {L"crazyBeam", L"lightning", L"plasmaSmooth", L"plasmaNoise", L"laser", L"flareSmall",
                                L"bulletUzi", L"electroBeam1", L"warningBeam", L"warningStrip", L"ringB", L"ringC",
                                L"ringD"})
        addFrameTexture(resources, textures, name, FRAMES);
}

// Null when the object found is not a Quad.
Quad* BeamPictures::frame(const wchar_t* name) const { return dynamic_cast<Quad*>(resources.find(name, false)); }
