#include "support/MenuResources.h"

#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"

MenuResources::MenuResources(ResourceManager& resources) {
    struct Frames {
        const wchar_t* name;
        int width;
        int height;
        int count;
    };
    for (const Frames& f : {Frames{L"gui-game-editbox", 128, 64, 2}, Frames{L"gui-game-button", 128, 64, 2},
                            Frames{L"gui-game-panel", 128, 128, 3}, Frames{L"languageFlags", 48, 32, 15}}) {
        if (resources.find(f.name, false)) continue;
        // Rows of two frames: no picture wider or taller than 256 texels.
        const int columns = f.count < 2 ? f.count : 2;
        const int rows = (f.count + 1) / 2;
        textures.emplace_back(new Texture(f.width * columns, f.height * rows, 0));
        Texture* texture = textures.back().get();
        // The constructor's one skin covers the whole picture: one per frame instead.
        for (Skin* skin : texture->skins) delete skin;
        texture->skins.clear();
        for (int i = 0; i < f.count; ++i) {
            const int x = f.width * (i % 2), y = f.height * (i / 2);
            texture->skins.push_back(texture->makeQuad(ImageRect{x, y, y + f.height, x + f.width}));
        }
        resources.addResource(f.name, texture);
        for (int i = 0; i < f.count; ++i)
            resources.addResource(std::wstring(f.name) + L":" + std::to_wstring(i),
                                  texture->skins[static_cast<size_t>(i)]);
    }
    // Registered without a file: a delayed load would look for one on disk
    // at once, and without a mixer an immediate load reads nothing.
    const bool bDelayedLoad = OQA->bEnableDelayedLoad;
    OQA->bEnableDelayedLoad = false;
    for (const wchar_t* name : {L"mouseClick", L"bling"}) {
        if (resources.find(name, false)) continue;
        sounds.push_back(std::make_unique<Sound>(name, 0, 2));
        resources.addResource(name, sounds.back().get());
    }
    OQA->bEnableDelayedLoad = bDelayedLoad;
}

MenuResources::~MenuResources() = default;
