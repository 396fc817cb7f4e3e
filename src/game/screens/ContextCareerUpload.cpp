#include "game/screens/ContextCareerUpload.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "app/ProfileManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/language/StringIds.h"
#include "engine/net/WebUpload.h"

ContextCareerUpload::ContextCareerUpload()
    : ContextUploadPage(TEXT_UPLOADCAREER, L"CareerUploadData", CareerUploadData::SIZE, UPLOAD_PATH) {}

void ContextCareerUpload::buildRecord() {
    ProfileManager& profiles = GLOBAL->profiles;
    record.build(GLOBAL->config, profiles.profiles[profiles.currentProfile]);
}

void ContextCareerUpload::addParts(WebUpload& job) {
    // File names without the folder, which holds the user's name.
    const std::wstring fileName = ProfileManager::getFileName();
    job.addFormPart(RECORD_PART, fileName, record.bytes, CareerUploadData::SIZE);

    // Every profile as the disk holds it, saved first through the safe write;
    // a file the save did not reach is older than the record, and left out.
    if (!GLOBAL->profiles.save()) {
        OQA_LOG(L"%s left out: it could not be saved.", fileName.c_str());
        return;
    }
    std::vector<uint8_t> saved;
    std::wstring reason;
    if (OQA->pFileManager->readDiskFile(ProfileManager::getFilePath(), MAX_DISK_FILE_SIZE, &saved, &reason))
        job.addFormPart(DISK_FILE_PART, fileName, saved.data(), static_cast<int>(saved.size()));
    else
        OQA_LOG(L"%s left out: %s", fileName.c_str(), reason.c_str());
}
