/*
 * Puts a resource manager of its own into the engine's global slot for the object's lifetime and
 * fills it on demand: the first request for a name the manifest knows makes an empty quad, and
 * later requests get the same one.
 */
#include "ManifestPictures.h"

#include "app/ResourceManifest.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"

namespace levelgen {

namespace {
// The editor marks every editor object looks up when it is made.
constexpr int kEditorIconFrames = 27;
}  // namespace

// The initializer list saves the old manager before the body replaces it. The swap must come
// before the find() calls and last as long as level objects are being made.
ManifestPictures::ManifestPictures() : manager(std::make_unique<ResourceManager>()), previous(OQA->pResourceManager) {
    OQA->pResourceManager = manager.get();
    for (int frame = 0; frame < kEditorIconFrames; ++frame) find(L"editor_icons:" + std::to_wstring(frame));
    find(L"vantrelle:0");
}

ManifestPictures::~ManifestPictures() { OQA->pResourceManager = previous; }

bool ManifestPictures::isRegistered(const std::wstring& resourceName) {
    const size_t colon = resourceName.find(L':');
    if (colon == std::wstring::npos || colon + 1 == resourceName.size()) return false;
    // Digits alone may follow the first colon: "seaweed:0" passes this loop, "seaweed:0a" doesn't.
    for (size_t i = colon + 1; i < resourceName.size(); ++i)
        if (resourceName[i] < L'0' || resourceName[i] > L'9') return false;
    const std::wstring row = resourceName.substr(0, colon);
    for (const ResourceManifest::Picture& picture : ResourceManifest::pictures())
        if (row == picture.name) return true;
    return false;
}

Quad* ManifestPictures::find(const std::wstring& resourceName) {
    if (OqaBase* known = manager->find(resourceName, false)) return static_cast<Quad*>(known);
    if (!isRegistered(resourceName)) return nullptr;
    auto quad = std::make_unique<Quad>();
    quad->setSize(64.0f, 64.0f);
    // The manager is given a plain pointer; quads keeps the ownership.
    manager->addResource(resourceName, quad.get());
    quads.push_back(std::move(quad));
    return quads.back().get();
}

}  // namespace levelgen
