/*
 * Places and draws one inspector row, and gives the editing rows derived from it their shared
 * helpers. layout() sets size and position and moves the caller's cursor down, so rows laid out in
 * turn stack up. render() then draws name and value relative to the row, fetching the value each
 * time.
 */
#include "game/editor/PropertyWidget.h"

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/Property.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "game/editor/ContextEditor.h"
#include "game/level/EditorLevel.h"

namespace {

GUItheme* propertyRowTheme() { return GLOBAL ? static_cast<GUItheme*>(GLOBAL->themeMinimal) : nullptr; }

// FontQuad alignment: left or right of the point, centred vertically.
constexpr int PROPERTY_ROW_ALIGN_LEFT = 18;
constexpr int PROPERTY_ROW_ALIGN_RIGHT = 24;

}  // namespace

PropertyWidget::PropertyWidget(Property* shown) : GUIitem(propertyRowTheme(), ROW_STYLE), property(shown) {
    captionLocation = CAPTION_INSIDE_LEFT;
}

bool PropertyWidget::isReadOnly() const { return (property->flags & Property::PROPERTY_READ_ONLY) != 0; }

// Without a theme the height falls back to 10, the same as the default row height.
int PropertyWidget::lineHeight() const { return theme ? theme->itemHeight : 10; }

void PropertyWidget::sendEdited() { sendEvent(OQA->pPointerEventManager, EVENT_VALUE_EDITED, this, this); }

ContextEditor* PropertyWidget::editor() {
    EditorLevel* level = EditorLevel::theLevel;
    return level ? level->editor.get() : nullptr;
}

Context* PropertyWidget::contextOf(const OqaBase* object) {
    // The search starts at the parent, so a context passed in is not its own answer.
    for (BasicLink* link = object ? object->parent : nullptr; link; link = link->parent)
        if (auto* context = dynamic_cast<Context*>(static_cast<OqaBase*>(link))) return context;
    return nullptr;
}

bool PropertyWidget::ctrlKeyDown(int key) {
    const OqaInput* input = OQA ? OQA->pInput : nullptr;
    // Compared for equality rather than as a bit, so Ctrl with another modifier does not count.
    return input && input->modifierState == MODIFIER_CTRL && input->isKeyDown(key);
}

void PropertyWidget::layout(Vector& cursor, int width) {
    setSize(width, rowHeight);
    // With the cursor at y 100 and a height of 10, the centre is at 95 and the cursor moves on to
    // 90.
    position = Vector(cursor.x, cursor.y - static_cast<float>(rowHeight) / 2.0f, cursor.z);
    updateVisuals();
    cursor.y -= static_cast<float>(rowHeight);
}

void PropertyWidget::render() {
    GUIitem::render();
    FontQuad* font = GLOBAL ? GLOBAL->fontTiny : nullptr;
    if (!font) return;
    // Keeps the text on the top line of a grown row: height 50 and line height 10 give 25 - 5 = 20
    // above the centre, while a single-line row gives 0.
    const float y = static_cast<float>(rowHeight) / 2.0f - static_cast<float>(lineHeight()) / 2.0f;
    const float half = static_cast<float>(width) / 2.0f;
    const struct {
        float x;
        int flags;
        std::wstring text;
    } texts[] = {
        {2.0f - half, PROPERTY_ROW_ALIGN_LEFT, labelPrefix + property->name},
        {half - 2.0f, PROPERTY_ROW_ALIGN_RIGHT, property->getValueString()},
    };
    for (const auto& text : texts) {
        Renderable at;
        at.bSkipVisibility = true;
        // The row's transform is applied on top, so the positions here count from the row's
        // centre: a width of 200 puts the texts at -98 and 98.
        at.postXform = Xform;
        at.color = 0xFFFFFFFFu;
        at.position = Vector(text.x, y, 0.0f);
        at.updateVisuals();
        font->drawTextWith(&at, text.flags, text.text);
    }
}
