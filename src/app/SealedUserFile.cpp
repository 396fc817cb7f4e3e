#include "app/SealedUserFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "platform/Platform.h"
#include "platform/WideText.h"

namespace {

FileManager* fileManager() { return OQA ? OQA->pFileManager : nullptr; }

// Whether anything is there under the name, readable or not.
bool isOnDisk(const std::wstring& path) {
    struct stat info;
    return lstat(wideToUtf8(path).c_str(), &info) == 0;
}

// The user data folder without its closing slash: the sealed files join
// folder and name with one.
std::wstring userFolder() {
    std::wstring folder = getUserDataFolder();
    if (!folder.empty() && folder.back() == L'/') folder.pop_back();
    return folder;
}

}  // namespace

std::wstring SealedUserFile::getFilePath() const { return getUserDataFolder() + fileName; }

std::wstring SealedUserFile::getKeyText() {
    FileManager* files = fileManager();
    return files ? files->sealedKeyText : std::wstring(L"5.05");
}

bool SealedUserFile::load(void* buffer, int length) {
    FileManager* files = fileManager();
    if (!files) return false;
    if (files->loadSealed(userFolder(), fileName, getKeyText(), buffer, length)) {
        bDamaged = false;
        return true;
    }
    // A missing file is a first start; one that is there holds what the
    // player had and must not be overwritten unseen.
    bDamaged = isOnDisk(getFilePath());
    return false;
}

bool SealedUserFile::save(const void* record, int length) {
    FileManager* files = fileManager();
    if (!files) return false;
    if (bDamaged) {
        const std::wstring path = getFilePath();
        const std::wstring keptPath = path + L".damaged";
        if (rename(wideToUtf8(path).c_str(), wideToUtf8(keptPath).c_str()) == 0) {
            OQA_LOG(L"Damaged file %s kept as %s.", path.c_str(), keptPath.c_str());
        } else {
            const int number = errno;
            // Gone meanwhile: nothing left to keep.
            if (isOnDisk(path)) {
                OQA_LOG(L"Damaged file %s could not be kept as %s (%s); not saved.", path.c_str(), keptPath.c_str(),
                        utf8ToWide(strerror(number)).c_str());
                return false;
            }
        }
        bDamaged = false;
    }
    return files->saveSealed(userFolder(), fileName, getKeyText(), record, length);
}
