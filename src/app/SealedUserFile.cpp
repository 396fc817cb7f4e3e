#include "app/SealedUserFile.h"

#include <sys/stat.h>

#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/DamagedFile.h"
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
        if (!DamagedFile::keepAside(getFilePath())) return false;
        bDamaged = false;
    }
    return files->saveSealed(userFolder(), fileName, getKeyText(), record, length);
}
