#pragma once
// The in-game heads-up display context; its contents come later. It keeps
// the bonus popups and the side of its corner elements, and maps screen
// points to HUD units through its camera.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Vector.h"

// Program-wide positions of the touch buttons in HUD units (pause, missile,
// fire): the HUD writes them, the player controls read them.
extern Vector touchPauseButtonPos;
extern Vector touchMissileButtonPos;
extern Vector touchFireButtonPos;

class ContextHud : public Context {
    OQA_DECLARE_CLASS();

public:
    // The BonusPopups, oldest first; not part of the context's tree.
    OqaBase popupList;
    // The screen side of the corner elements, +1 or -1.
    int32_t side = -1;

    // A logical screen point in HUD units.
    Vector screenToHud(const Vector& screen) const;
};
