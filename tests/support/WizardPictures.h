#pragma once
// Stand-ins of the network wizard's pictures at the data set's sizes:
// "percentageBar" (two 128 x 16 frames), "explosion" (four 32 x 32),
// "worldmap" (one 256 x 128), "pushpin" (two 16 x 24) and "crosshair" (one
// 32 x 32), each frame also as "name:index". Names already listed keep what
// they have.
#include <memory>
#include <vector>

class ResourceManager;
class Texture;

struct WizardPictures {
    std::vector<std::unique_ptr<Texture>> textures;

    // Registers them; the object must outlive the resource list's use of them.
    explicit WizardPictures(ResourceManager& resources);
    ~WizardPictures();
    WizardPictures(const WizardPictures&) = delete;
    WizardPictures& operator=(const WizardPictures&) = delete;
};
