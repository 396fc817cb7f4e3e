#pragma once
// A chick saucer that never fires on its own.
#include "game/enemies/UfoSaucerChick.h"

class UfoSaucerChickVariant : public UfoSaucerChick {
    OQA_DECLARE_CLASS();

public:
    // The chick saucer with its autofire off.
    UfoSaucerChickVariant();
    ~UfoSaucerChickVariant() override = default;
};
