#pragma once
// A bare engine whose file manager reads the disk, in a fresh temporary
// folder that is HOME, XDG_DATA_HOME and the current folder for its lifetime.
#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "support/TempHome.h"

struct DiskEngine {
    TempHome home{true};
    Oqa engine{Oqa::BareTag{}};
    FileManager files;

    DiskEngine() {
        engine.pFileManager = &files;
        files.bBypassWad = true;
    }
    ~DiskEngine() { engine.pFileManager = nullptr; }
    DiskEngine(const DiskEngine&) = delete;
    DiskEngine& operator=(const DiskEngine&) = delete;
};
