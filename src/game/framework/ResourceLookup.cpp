/*
 * Fetches resources by name for game objects. Each public function is a typed front of one
 * template, so the handling of an absent service, a missing name or a mismatched type lives in one
 * place.
 */
#include "game/framework/ResourceLookup.h"

#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/SoundGroup.h"

namespace {

template <class T>
T* findResourceAs(const wchar_t* name) {
    if (!OQA || !OQA->pResourceManager) return nullptr;
    // The cast yields null for a missing name and for a resource of another type alike, so asking
    // findSoundResource for a texture's name also reports "Could not find".
    auto* resource = dynamic_cast<T*>(OQA->pResourceManager->find(name, true));
    if (!resource) OQA_FATAL(L"Could not find resource '%ls'.", name);
    return resource;
}

}  // namespace

Texture* findTextureResource(const wchar_t* name) { return findResourceAs<Texture>(name); }

Sound* findSoundResource(const wchar_t* name) { return findResourceAs<Sound>(name); }

SoundGroup* findSoundGroupResource(const wchar_t* name) { return findResourceAs<SoundGroup>(name); }

SoundStream* findStreamResource(const wchar_t* name) { return findResourceAs<SoundStream>(name); }

Skin* findSkinResource(const wchar_t* name) { return findResourceAs<Skin>(name); }
