#pragma once
// The editor's resource picker screen: every loaded resource of one class as
// thumbnails in name order, filtered by the typed start of a name, zoomed by
// the wheel and panned by the middle button. Opened for one resource field
// of an object and pushed on the screen stack; the first click stores the
// clicked resource, if any, and closes it. Unregistered: the editor context
// owns one and never stores it.
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Context.h"

class ResourcePickerTile;
class RuntimeClass;
class Skin;

class ContextResourcePicker : public Context {
public:
    // Where the rows start, how far they run, and a thumbnail's largest side.
    static constexpr float MARGIN = 20.0f;
    static constexpr float LARGEST_THUMBNAIL = 40.0f;

    // Typed start of the resource names shown; empty at each opening.
    std::wstring filter;
    // The object whose field is set; it sends the edited event.
    ObjectRef<OqaBase> targetObject{this};
    // The field that receives the resource; not owned.
    OqaBase** field = nullptr;
    // The class a listed resource must derive from.
    RuntimeClass* requiredClass = nullptr;

    // Covers the screen in dark purple.
    ContextResourcePicker();
    ~ContextResourcePicker() override;

    // An empty filter, the target and field kept; a new class rebuilds the
    // tiles and puts the camera back over the origin. The camera depth shows
    // one world unit per pixel. The caller pushes the picker.
    void open(OqaBase* target, OqaBase** resourceField, RuntimeClass* resourceClass);
    // Tiles of every resource of the required class, in rows from the top left.
    void rebuildTiles();
    // Hover, zoom, pan, the click, typing and the filter.
    void tickContents(double time, double delta) override;
    // The tiles, the blinking mark on the current value, the hovered name.
    void renderContents() override;

    // The scale of a thumbnail of that size: at most 40 on its longer side
    // and at most half size.
    static float thumbnailScale(float width, float height);
    // The current value's mark shows 8 frames, then hides 8.
    static bool isMarkShown(int frameCount) { return (frameCount / 8) % 2 == 0; }
    // The live tiles in order.
    ResourcePickerTile* firstTile() const;
    static ResourcePickerTile* nextTile(const ResourcePickerTile* tile);
};
