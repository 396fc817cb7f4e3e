#pragma once
// An object or resource field of the inspector. Besides typing an address
// or a name: Ctrl+G grabs the object under the pointer, Ctrl+F inspects the
// pointed object, Ctrl+B opens the resource picker. The row shows whether a
// grab would fit: green when it would, red when not.
#include "game/editor/PropertyWidgetText.h"

class PropertyPointer;

class PropertyWidgetPointer : public PropertyWidgetText {
public:
    static constexpr uint32_t GRAB_FITS = 0xFF00FF00u;
    static constexpr uint32_t GRAB_REFUSED = 0xFFFF0000u;
    static constexpr uint32_t PLAIN = 0xFFFFFFFFu;

    explicit PropertyWidgetPointer(Property* shown);
    ~PropertyWidgetPointer() override = default;

    // The keys while the edit box has the focus; each one ends the event.
    bool handlePreviewEvent(Event* event) override;
    // The colour of the frame, then the row and a line to the pointed object.
    void render() override;

    // White, or green or red while focused with an object under the pointer.
    uint32_t grabColor() const;
    // What Ctrl+G would store for the object; null when it does not fit.
    OqaBase* grabbable(OqaBase* under) const;
    // The object under the pointer; null when none.
    static OqaBase* underPointer();

private:
    PropertyPointer* pointer() const;
};
