#include "game/hud/BonusPopup.h"

BonusPopup::BonusPopup(const std::wstring& title_, const std::wstring& value_, uint32_t colour, int32_t side_)
    : side(side_), title(title_), value(value_) {
    color = colour;
}
