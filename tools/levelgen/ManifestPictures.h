#pragma once
// The pictures a generated level may name: those the game's resource
// manifest registers. The generator has no window and loads no data, so a
// picture stands in as an empty quad under its resource name ("name:frame"),
// which is all a level file stores of it.
#include <memory>
#include <string>
#include <vector>

class Quad;
class ResourceManager;

namespace levelgen {

class ManifestPictures {
public:
    // Becomes the engine's resource manager for its lifetime.
    ManifestPictures();
    ~ManifestPictures();
    ManifestPictures(const ManifestPictures&) = delete;
    ManifestPictures& operator=(const ManifestPictures&) = delete;

    // Whether the manifest registers the picture of "name:frame".
    static bool isRegistered(const std::wstring& resourceName);
    // The stand-in quad; NULL when the manifest has no such picture.
    Quad* find(const std::wstring& resourceName);

private:
    std::unique_ptr<ResourceManager> manager;
    ResourceManager* previous;
    std::vector<std::unique_ptr<Quad>> quads;
};

}  // namespace levelgen
