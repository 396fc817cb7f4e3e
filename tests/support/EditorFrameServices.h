#pragma once
// For headless frames of a level being edited: a resource manager (for the
// data set's pictures) and a pointer-event manager installed in the engine
// for the scope's lifetime.
#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ResourceManager.h"

struct EditorFrameServices {
    ResourceManager resources;
    PointerEventManager pointerEvents;
    EditorFrameServices() {
        OQA->pResourceManager = &resources;
        OQA->pPointerEventManager = &pointerEvents;
    }
    ~EditorFrameServices() {
        OQA->pPointerEventManager = nullptr;
        OQA->pResourceManager = nullptr;
    }
};
