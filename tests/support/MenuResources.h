#pragma once
// What the menu items, panels and message boxes look up by name, as stand-ins
// of the data set's pictures: "gui-game-editbox" and "gui-game-button" with two
// 128 x 64 frames (the data set's are 50 high; the item tests' hover edges,
// caption room and navigation points are worked out for 64), "gui-game-panel"
// with three 128 x 128 frames,
// "languageFlags" with fifteen 48 x 32 frames (each frame also as
// "name:index"), and the sounds "mouseClick" and "bling", silent
// unless a mixer plays them. Names already listed keep what they have.
#include <memory>
#include <vector>

class ResourceManager;
class Sound;
class Texture;

struct MenuResources {
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Sound>> sounds;

    // Registers them; the object must outlive the resource list's use of them.
    explicit MenuResources(ResourceManager& resources);
    ~MenuResources();
    MenuResources(const MenuResources&) = delete;
    MenuResources& operator=(const MenuResources&) = delete;
};
