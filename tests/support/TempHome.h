#pragma once
// A fresh temporary folder as HOME and XDG_DATA_HOME for the life of the
// object, and optionally as the current folder. Restores everything after.
#include <string>

#include "support/TempFolder.h"

class TempHome {
public:
    explicit TempHome(bool bChangeCurrentFolder = false);
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The temporary folder, without a closing slash.
    const std::string& path() const { return folder.path(); }
    // The user data folder below it, with its closing slash.
    std::string userDataFolder() const;
    // The program's user data folder for a HOME (and XDG_DATA_HOME below it).
    static std::string userDataFolderOf(const std::string& home);

private:
    TempFolder folder;
    std::string oldHome, oldXdg, oldCwd;
    bool bHadHome = false, bHadXdg = false, bChangedFolder = false;
};

// Reads a whole file; empty when it cannot be opened.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
