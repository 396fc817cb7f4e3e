/*
 * Serves folders, files, time, language and command line to the engine through POSIX calls and
 * SDL. Paths are turned from wide text into UTF-8 for the system, and its answers are turned back.
 * The user data path grows one level at a time from getLibraryFolder to getUserDataFolder, and
 * each level is created as it is added. The base path is found once and then shared, while the
 * command line helpers search the global commandLineParameters and find nothing until it is
 * filled.
 */
#include "platform/Platform.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/FileStream.h"
#include "platform/WideText.h"

std::wstring programName;
std::vector<std::wstring> commandLineParameters;

namespace {
std::wstring basePath;
std::once_flag basePathOnce;

// An unset variable and an empty one both give empty text, which is why getLibraryFolder asks
// getenv directly whether HOME exists.
std::wstring environmentText(const char* name) {
    const char* value = getenv(name);
    return value ? utf8ToWide(value) : std::wstring();
}
}  // namespace

std::wstring getLibraryFolder() {
    // The user's data folder root: $XDG_DATA_HOME, or $HOME/.local/share.
    std::wstring xdg = environmentText("XDG_DATA_HOME");
    // A relative path is passed over as if the variable were unset.
    if (!xdg.empty() && xdg[0] == L'/') {
        std::wstring path;
        size_t start = 1;
        // mkdir creates a single level, so the path is built part by part. "/a//b/" makes "/a" and
        // then "/a/b"; the empty parts between slashes are skipped.
        while (start <= xdg.size()) {
            size_t end = xdg.find(L'/', start);
            if (end == std::wstring::npos) end = xdg.size();
            if (end > start) {
                path += L"/" + xdg.substr(start, end - start);
                makeFolder(path);
            }
            start = end + 1;
        }
        // Nothing was added when the variable held slashes alone, which means the root.
        return path.empty() ? std::wstring(L"/") : path;
    }
    if (!getenv("HOME")) return L".";
    std::wstring path = environmentText("HOME") + L"/.local";
    makeFolder(path);
    path += L"/share";
    makeFolder(path);
    return path;
}

std::wstring getUserDataFolder() {
    std::wstring path = getLibraryFolder() + L"/" OQA_MAKER_NAME;
    makeFolder(path);
    path += L"/" OQA_PRODUCT_ID;
    makeFolder(path);
    path += L"/" OQA_VERSION;
    makeFolder(path);
    return path + L"/";
}

// The result is ignored because the folder usually exists already. The umask may narrow the 0755.
void makeFolder(const std::wstring& path) { mkdir(wideToUtf8(path).c_str(), 0755); }

const std::wstring& getBasePath() {
    // The first caller does the work and others wait for it. The text does not change afterwards,
    // so the returned reference can be read from several threads.
    std::call_once(basePathOnce, [] {
        char* base = SDL_GetBasePath();
        if (base) {
            basePath = utf8ToWide(base);
            // The string from SDL belongs to the caller and must go back through SDL_free.
            SDL_free(base);
            // SDL answers with a closing separator; the folder is kept without it.
            while (basePath.size() > 1 && basePath.back() == L'/') basePath.pop_back();
        } else {
            basePath = L".";
        }
    });
    return basePath;
}

std::wstring getApplicationFolder() { return getBasePath() + L"/"; }

// Tests by opening for reading, so a file that exists but may not be read counts as absent. The
// stream closes on return.
bool fileExists(const std::wstring& path) {
    FileStream stream(path, FileStream::MODE_READ);
    return stream.isOpen;
}

void deleteFile(const std::wstring& path) { remove(wideToUtf8(path).c_str()); }

void renameFile(const std::wstring& from, const std::wstring& to) {
    rename(wideToUtf8(from).c_str(), wideToUtf8(to).c_str());
}

void copyFile(const std::wstring& from, const std::wstring& to) {
    FileStream source(from, FileStream::MODE_READ);
    FileStream target(to, FileStream::MODE_WRITE);
    if (!source.isOpen || !target.isOpen) return;
    unsigned char buffer[1024];
    // Goes by the size of the source: 2500 bytes take three rounds of 1024, 1024 and 452. A read
    // that gives nothing ends the copy early.
    for (int offset = 0; offset < source.size; offset += 1024) {
        int n = source.read(buffer, 1024);
        if (n <= 0) break;
        target.write(buffer, n);
    }
}

void setCurrentFolder(const std::wstring& path) {
    if (chdir(wideToUtf8(path).c_str()) != 0) {
        // ignored: callers notice when they open a file
    }
}

std::wstring getCurrentFolder() {
    char buffer[1024];
    // Also reached when the path and its terminator do not fit into the 1024 bytes.
    if (!getcwd(buffer, sizeof buffer)) return L"Unknown";
    return utf8ToWide(buffer);
}

std::wstring getPlatformName() { return L"Linux"; }

std::wstring getVersionString() {
    return formatString(L"%s v%s.%s %s %s", OQA_PRODUCT_ID, OQA_VERSION, OQA_PATCH_TAG, OQA_BUILD_TAG, L"");
}

// "de_DE.UTF-8" gives "de"; an unset LANG gives empty text.
std::wstring getSystemLanguage() { return environmentText("LANG").substr(0, 2); }

double getTimeSeconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

// A negative time would become a huge unsigned delay, so it counts as 0.
void sleepMilliseconds(int ms) { SDL_Delay(ms < 0 ? 0 : static_cast<Uint32>(ms)); }

void showFatalError(const std::wstring& text) {
    std::string utf8 = wideToUtf8(text);
    fprintf(stdout, "*** ERROR *** %s\n", utf8.c_str());
    fflush(stdout);
    // Without a video driver that can show it, the box is skipped: nothing may
    // block a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", utf8.c_str(), nullptr);
}

void forceExit() {
    // _exit runs no exit handlers or destructors and flushes no C streams, so pending output has
    // to be written here.
    fflush(stdout);
    _exit(255);
}

bool hasCommandLineParameter(const std::wstring& text) {
    for (const std::wstring& p : commandLineParameters)
        if (p == text) return true;
    return false;
}

std::wstring getCommandLineValue(const std::wstring& name) {
    // Stops one short of the end because the last parameter has no value after it. Writing i + 1
    // on the left keeps an empty list from wrapping below zero. The first match wins.
    for (size_t i = 0; i + 1 < commandLineParameters.size(); ++i)
        if (commandLineParameters[i] == name) return commandLineParameters[i + 1];
    return L"";
}
