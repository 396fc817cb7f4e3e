#pragma once
// One thumbnail of the resource picker: the resource's name and a
// renderable that shows it (a skin shows itself, anything else the generic
// editor icon), hovered while the pointer is over it.
#include <string>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Renderable.h"

class Skin;

class ResourcePickerTile : public OqaBase {
public:
    Renderable thumbnail;
    std::wstring name;
    bool hovered = false;

    ResourcePickerTile(const std::wstring& resourceName, Skin* skin);
    ~ResourcePickerTile() override = default;

    // Hovered: the shown thumbnail under the current context's pointer.
    void tick(double time, double delta) override;
    void render() override;
};
