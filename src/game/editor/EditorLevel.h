#pragma once
// A level of the level editor: a context whose camera follows the scroll of
// the scenery. So far only what play reads of it: its camera, whose look
// point (Camera::target) is the level position shown at the centre.
#include "engine/gfx/Context.h"

class EditorLevel : public Context {
    OQA_DECLARE_CLASS();
};
