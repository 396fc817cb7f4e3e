/*
 * Lets the user choose one loaded resource and writes it into a pointer the caller supplied.
 * open() takes the target and field and, when the class differs from the last one, has
 * rebuildTiles() lay out one child tile per resource. Each tick then moves the camera, handles a
 * click and applies typing, in that order, so a click is judged before a key typed in the same
 * tick changes the filter. renderContents() reads the hidden and hovered state that the tick left
 * on the tiles.
 */
#include "game/editor/ContextResourcePicker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "game/editor/ResourcePickerTile.h"
#include "game/level/EditorObject.h"

namespace {

constexpr float kPickerNearestDepth = -25.0f;
constexpr float kPickerFarthestDepth = -6400.0f;
constexpr int kPickerPanButton = 2;
constexpr int kPickerBackspace = 8;
// FontQuad alignment of the hovered name.
constexpr int kPickerNameAlign = 3;

int pickerScreenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }
int pickerScreenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

}  // namespace

ContextResourcePicker::ContextResourcePicker() {
    // Red 64, green 0, blue 64, opaque.
    clearColor = 0xFF400040u;
    // Escape belongs to the editor: a click closes the picker.
    bCloseOnEscape = false;
}

ContextResourcePicker::~ContextResourcePicker() = default;

// Tiles flagged by rebuildTiles() may still be linked, so the walk skips children that are not
// live. The cast is unchecked: children must be ResourcePickerTile objects.
ResourcePickerTile* ContextResourcePicker::firstTile() const {
    for (BasicLink* link = firstChild; link; link = link->next)
        if (isLive(link)) return static_cast<ResourcePickerTile*>(link);
    return nullptr;
}

ResourcePickerTile* ContextResourcePicker::nextTile(const ResourcePickerTile* tile) {
    for (BasicLink* link = tile->next; link; link = link->next)
        if (isLive(link)) return static_cast<ResourcePickerTile*>(link);
    return nullptr;
}

// A 60 by 30 image gets 0.5 and shows as 30 by 15; a 160 by 80 one gets 40 / 160 = 0.25 and shows
// as 40 by 20. Both branches give 0.5 at a longer side of 80, so sizes do not jump there. A zero
// size takes the first branch and never divides.
float ContextResourcePicker::thumbnailScale(float width, float height) {
    const float longer = std::max(width, height);
    return longer < 2.0f * LARGEST_THUMBNAIL ? 0.5f : LARGEST_THUMBNAIL / longer;
}

void ContextResourcePicker::open(OqaBase* target, OqaBase** resourceField, RuntimeClass* resourceClass) {
    // An empty filter shows every tile.
    filter.clear();
    // Needed because the same tiles are used again when the class has not changed, and the last
    // filter may have hidden some.
    for (ResourcePickerTile* tile = firstTile(); tile; tile = nextTile(tile)) tile->thumbnail.bHidden = false;
    targetObject.set(target);
    field = resourceField;
    if (resourceClass != requiredClass) {
        requiredClass = resourceClass;
        rebuildTiles();
        if (pCamera) {
            pCamera->eye.x = pCamera->eye.y = 0.0f;
            pCamera->target.x = pCamera->target.y = 0.0f;
        }
    }
    // Runs at every opening, so the zoom starts afresh even when tiles and camera position are
    // kept. A width of 1280 gives a depth of -640.
    if (pCamera) pCamera->eye.z = -static_cast<float>(pickerScreenWidth() / 2);
}

void ContextResourcePicker::rebuildTiles() {
    // The old tiles are only flagged, not deleted here. This comes before the early return, so a
    // null class leaves the picker without live tiles.
    for (BasicLink* link = firstChild; link; link = link->next) link->bDestroyRequested = true;
    const ResourceManager* resources = OQA->pResourceManager;
    if (!resources || !requiredClass) return;

    // Every resource of the class, by name.
    std::vector<std::pair<std::wstring, OqaBase*>> found;
    resources->forEachName([&](const std::wstring& name, OqaBase* resource) {
        if (resource && resource->getRuntimeClass()->isDerivedFrom(requiredClass)) found.emplace_back(name, resource);
    });
    // Compares character codes, so "B" comes before "a".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // In rows from the top left, each thumbnail's top-left corner at the cursor.
    const float w = static_cast<float>(pickerScreenWidth());
    const float h = static_cast<float>(pickerScreenHeight());
    // The world origin is the middle of the screen and y points up: on 1280 by 720 the first
    // corner is at (-620, 340).
    float x = -w / 2.0f + MARGIN;
    float y = h / 2.0f - MARGIN;
    float rowHeight = 0.0f;
    for (const auto& [name, resource] : found) {
        auto* skin = dynamic_cast<Skin*>(resource);
        // A resource that is not a skin gets a shared icon. The tile still carries the resource's
        // own name, which is what a click looks up.
        if (!skin) skin = static_cast<Skin*>(resources->find(L"editor_icons:0", true));
        auto* tile = new ResourcePickerTile(name, skin);
        appendChild(tile);
        const float sw = skin->size.width;
        const float sh = skin->size.height;
        const float s = thumbnailScale(sw, sh);
        // Moves from the corner to the skin's placement point. With a zero origin, a 100 by 60
        // skin has scale 0.4, so a corner at (-620, 340) gives (-600, 328).
        const Vector at(x + skin->origin.x * s + sw / 2.0f * s, y + skin->origin.y * s - sh / 2.0f * s, 0.0f);
        const Vector scale(s, s, 1.0f);
        tile->thumbnail.setTransform(skin, &at, nullptr, &scale, nullptr);
        rowHeight = std::max(rowHeight, sh * s);
        x += sw * s;
        // Tested after placing, so the last thumbnail of a row may cross the margin: at width
        // 1280, one that is 40 wide and starts at 600 ends at 640, past the limit of 620, and the
        // next begins a new row below the tallest of this one.
        if (x > w / 2.0f - MARGIN) {
            x = -w / 2.0f + MARGIN;
            y -= rowHeight;
            rowHeight = 0.0f;
        }
    }
}

void ContextResourcePicker::tickContents(double time, double delta) {
    // The tiles note whether the pointer is over them.
    Context::tickContents(time, delta);
    OqaInput* input = OQA->pInput;
    if (!input || !pCamera) return;
    Camera* camera = pCamera;
    // With the eye at x 0, z -640 and the pointer at x 100, zooming in gives x 50, z -320 and
    // zooming out x -100, z -1280. The ratio of offset to depth stays the same, which holds the
    // point under the pointer still.
    const Vector c = camera->eye;
    const Vector p = pointerPos;

    // Zoom at the pointer; x and y move even at a depth limit.
    if (input->pointerMotion.z > 0.0f)
        camera->eye = Vector(c.x + (p.x - c.x) / 2.0f, c.y + (p.y - c.y) / 2.0f,
                             std::clamp(c.z * 0.5f, kPickerFarthestDepth, kPickerNearestDepth));
    else if (input->pointerMotion.z < 0.0f)
        camera->eye = Vector(2.0f * c.x - p.x, 2.0f * c.y - p.y,
                             std::clamp(c.z * 2.0f, kPickerFarthestDepth, kPickerNearestDepth));
    // The target follows the eye so that the view keeps facing straight along z.
    camera->target.x = camera->eye.x;
    camera->target.y = camera->eye.y;

    // Pan with the middle button.
    if (input->isMouseButtonPressed(kPickerPanButton)) {
        camera->eye = camera->eye - input->pointerMotion * camera->getDepthScale(0.0f);
        camera->target.x = camera->eye.x;
        camera->target.y = camera->eye.y;
    }

    // A click stores the tile under it (the last of overlapping ones) and closes.
    if (input->isPointerDown(0)) {
        for (ResourcePickerTile* tile = firstTile(); tile; tile = nextTile(tile)) {
            if (!tile->hovered || !field) continue;
            *field = OQA->pResourceManager->find(tile->name, true);
            if (OqaBase* target = targetObject.get())
                sendEvent(OQA->pPointerEventManager, EditorObject::EVENT_EDITED, target, nullptr);
        }
        bCloseRequested = true;
    }

    // Typing filters; backspace clears the whole filter.
    const int typed = input->typedChar;
    if (typed == kPickerBackspace)
        filter.clear();
    else if (typed != 0)
        filter.push_back(static_cast<wchar_t>(typed));

    for (ResourcePickerTile* tile = firstTile(); tile; tile = nextTile(tile)) {
        // The match is case-sensitive and anchored at the start: "ab" shows "abc" but hides "Abc"
        // and "a". With an empty filter this is false, yet the next line hides nothing.
        const bool bShown = !filter.empty() && tile->name.compare(0, filter.size(), filter) == 0;
        tile->thumbnail.bHidden = !bShown && !filter.empty();
        // A hidden tile is neither hovered nor picked.
        if (tile->thumbnail.bHidden) tile->hovered = false;
    }
}

void ContextResourcePicker::renderContents() {
    Context::renderContents();
    const bool bBlinkOn = isMarkShown(OQA->frameCount);
    // A field holding something other than a skin gives null here, and no tile is marked.
    Skin* current = field ? dynamic_cast<Skin*>(*field) : nullptr;
    Skin* mark = OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(L"editor_circle:0", false))
                                       : nullptr;
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    for (ResourcePickerTile* tile = firstTile(); tile; tile = nextTile(tile)) {
        if (tile->thumbnail.bHidden) continue;
        if (current && tile->thumbnail.pSkin == current && bBlinkOn && mark) {
            Renderable stamp;
            stamp.bSkipVisibility = true;
            stamp.setTransform(mark, &tile->thumbnail.position, nullptr, nullptr, nullptr);
            stamp.render();
        }
        if (tile->hovered && font)
            font->drawText(0xFFFFFFFFu, kPickerNameAlign, tile->name, pointerPos + Vector(10.0f, -10.0f, 0.0f));
    }
}
