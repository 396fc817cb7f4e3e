#pragma once
// The editor grid an in-game grid copies its settings from; the level's
// editor grid implements it.
#include "game/paths/LatticeSettings.h"

class HelperGridSource {
public:
    virtual const LatticeSettings& helperGridSettings() const = 0;

protected:
    ~HelperGridSource() = default;
};
