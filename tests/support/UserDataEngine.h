#pragma once
// A bare engine with a log and a file manager that reads the disk, in a fresh
// temporary user folder (also the current folder), for the user data files.
#include <string>

#include "engine/core/FileManager.h"
#include "support/LoggedEngine.h"

struct UserDataEngine {
    LoggedEngine logged{true};
    FileManager files;

    UserDataEngine() {
        logged.engine.pFileManager = &files;
        files.bBypassWad = true;
    }
    ~UserDataEngine() { logged.engine.pFileManager = nullptr; }
    UserDataEngine(const UserDataEngine&) = delete;
    UserDataEngine& operator=(const UserDataEngine&) = delete;

    // A file in the user data folder.
    std::string at(const std::string& name) const { return logged.home.userDataFolder() + name; }
    bool logContains(const std::string& text) const { return logged.logContains(text); }
};
