#pragma once
// A bare engine with a log and a user configuration and SDL's video running,
// ready for a real OqaGraphics (SDL's offscreen driver in headless runs).
#include <memory>
#include <string>

#include "engine/core/Oqa.h"

class MemoryIniFile;

struct HeadlessDevice {
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<MemoryIniFile> config;

    // The user configuration's text, e.g. a windowed video mode.
    explicit HeadlessDevice(const char* configText);
    ~HeadlessDevice();
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    // Empty when this machine can give a window with an OpenGL context;
    // otherwise why not, for GTEST_SKIP (and a failure of the running test
    // where OQA_REQUIRE_GL is set in the environment).
    static std::string unavailableReason();
};
