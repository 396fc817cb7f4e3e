#pragma once
// The game's background context behind the play field. So far it keeps the
// scenery kind it is given; the starfield and the scenery pictures come later.
#include <cstdint>

#include "fx/ContextBlender.h"

class ContextBackground : public ContextBlender {
    OQA_DECLARE_CLASS();

public:
    // 0 before the first kind is set, then 1 to 5.
    int32_t sceneryKind = 0;

    void setSceneryType(int32_t kind);
    void local_setSceneryType(int32_t kind);
    void setStarfieldStyle(int32_t style);
    void local_setStarfieldStyle(int32_t style);
};
