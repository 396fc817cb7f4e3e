#pragma once
// The engine's index of named resources.
#include "engine/core/RuntimeClass.h"

class ResourceManager {
    OQA_DECLARE_CLASS();

public:
    ResourceManager();
    virtual ~ResourceManager() = default;
};
