/*
 * Points the process's environment at a temporary folder and puts the old values back, with two
 * helpers for whole files. Environment and current folder belong to the whole process, so objects
 * whose lives overlap must end in reverse order.
 */
#include "support/TempHome.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

TempHome::TempHome(bool bChangeCurrentFolder) {
    const std::string& root = folder.path();
    // The flags tell an unset variable from an empty one, so the destructor knows whether to set
    // or unset it.
    if (const char* h = getenv("HOME")) { bHadHome = true; oldHome = h; }
    if (const char* x = getenv("XDG_DATA_HOME")) { bHadXdg = true; oldXdg = x; }
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
    if (bChangeCurrentFolder) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) oldCwd = buffer;
        bChangedFolder = chdir(root.c_str()) == 0;
    }
}

TempHome::~TempHome() {
    // This body runs before the folder member is destroyed, so the process steps out of the folder
    // before it is removed.
    if (bChangedFolder && !oldCwd.empty() && chdir(oldCwd.c_str()) != 0) {
    }
    if (bHadHome) setenv("HOME", oldHome.c_str(), 1); else unsetenv("HOME");
    if (bHadXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

std::string TempHome::userDataFolder() const { return userDataFolderOf(folder.path()); }

std::string TempHome::userDataFolderOf(const std::string& home) { return home + "/.local/share/Quilvane/QV5demo/5.05/"; }

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
