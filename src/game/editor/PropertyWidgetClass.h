#pragma once
// A class of the editor's class list: folded at first, it shows the class's
// construct call; Ctrl+X from a row inside it places the class's prototype
// under the pointer, once.
#include "game/editor/PropertyWidgetContainer.h"

class PropertyWidgetClass : public PropertyWidgetContainer {
public:
    explicit PropertyWidgetClass(Property* shown);
    ~PropertyWidgetClass() override = default;

    // Ctrl+X from a row of the entry places the prototype.
    bool handleBubbledEvent(Event* event) override;
    // Ctrl+X on the row itself too.
    bool handleEvent(Event* event) override;

    // Into its home list of the edited level, moved under the pointer, told
    // it was edited; the class row forgets it. False when there is none left.
    bool placePrototype();
};
