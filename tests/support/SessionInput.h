#pragma once
// An input service on an engine that has none (a RolePair's or a user data
// engine's), grabbing neither keyboard nor joystick; removed again with
// the object. Tests set key and touch states by hand.
#include <memory>

#include "engine/core/OqaInput.h"
#include "engine/core/io/MemoryIniFile.h"

class Oqa;

struct SessionInput {
    Oqa& engine;
    MemoryIniFile* previousConfig;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaInput> input;

    explicit SessionInput(Oqa& engine);
    ~SessionInput();
    SessionInput(const SessionInput&) = delete;
    SessionInput& operator=(const SessionInput&) = delete;

    OqaInput& in() { return *input; }
};
