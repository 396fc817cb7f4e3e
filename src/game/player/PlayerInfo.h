#pragma once
// The replicated record of one player.
#include "engine/core/object/OqaBase.h"

class PlayerInfo : public OqaBase {
    OQA_DECLARE_CLASS();
};
