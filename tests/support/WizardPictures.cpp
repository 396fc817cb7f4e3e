/*
 * Fills the list of pictures with textures built in code, each cut into equal frames, so that a
 * lookup by picture or by "name:index" succeeds without a picture file.
 */
#include "support/WizardPictures.h"

#include <string>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"

WizardPictures::WizardPictures(ResourceManager& resources) {
    struct Frames {
        const wchar_t* name;
        int width;
        int height;
        int count;
    };
    for (const Frames& f : {Frames{L"percentageBar", 128, 16, 2}, Frames{L"explosion", 32, 32, 4},
                            Frames{L"worldmap", 256, 128, 1}, Frames{L"pushpin", 16, 24, 2},
                            Frames{L"crosshair", 32, 32, 1}}) {
        if (resources.find(f.name, false)) continue;
        // Frames side by side.
        textures.emplace_back(new Texture(f.width * f.count, f.height, 0));
        Texture* texture = textures.back().get();
        // The constructor's one skin covers the whole picture: one per frame instead.
        for (Skin* skin : texture->skins) delete skin;
        texture->skins.clear();
        // The rectangle's order is left, top, bottom, right: frame 1 of "pushpin" is {16, 0, 24,
        // 32}.
        for (int i = 0; i < f.count; ++i)
            texture->skins.push_back(texture->makeQuad(ImageRect{f.width * i, 0, f.height, f.width * (i + 1)}));
        resources.addResource(f.name, texture);
        for (int i = 0; i < f.count; ++i)
            resources.addResource(std::wstring(f.name) + L":" + std::to_wstring(i),
                                  texture->skins[static_cast<size_t>(i)]);
    }
}

// Defined here, where Texture is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete one.
WizardPictures::~WizardPictures() = default;
