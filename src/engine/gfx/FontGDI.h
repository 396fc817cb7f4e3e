#pragma once
// The raster system font of the console and the debug overlays.
#include "engine/core/object/OqaBase.h"

class FontGDI : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    FontGDI() = default;
    ~FontGDI() override = default;
};
