#pragma once
// A set of named bits: the row's focus opens one button per name; a pressed
// button toggles its bit and shows it set or clear.
#include "game/editor/PropertyWidgetEnum.h"

class PropertyWidgetBitflag : public PropertyWidgetEnum {
public:
    explicit PropertyWidgetBitflag(Property* shown);
    ~PropertyWidgetBitflag() override = default;

    // A pressed item toggles bit 1 << its index.
    bool handleBubbledEvent(Event* event) override;

private:
    // The mark of the bit's state, then the name.
    std::wstring captionOf(int index) const;
};
