#include "game/screens/ContextCareerUpload.h"

#include <vector>

#include "app/Global.h"
#include "app/ProfileManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/WebUpload.h"
#include "fx/TextLabel.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "menu/UploadOutcome.h"
#include "platform/WideText.h"

ContextCareerUpload::ContextCareerUpload() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;

    pTitle = addTitle(language.getText(TEXT_UPLOADCAREER));
    pConsole = new MessageConsole();
    appendChild(pConsole);
    pConsole->position[1] = -0.5f * static_cast<float>(pConsole->maxLines) * pConsole->lineStep;
    for (int id : {TEXT_UPLOADTEXT1, TEXT_UPLOADTEXT2, TEXT_UPLOADTEXT3}) pConsole->addMessage(language.getText(id));
    if (!OQA->bReleaseMode)
        pConsole->addMessage(formatString(L"Debug: sizeof(CareerUploadData)=%d, mod8=%d", CareerUploadData::SIZE,
                                          CareerUploadData::SIZE % 8));

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
}

ContextCareerUpload::~ContextCareerUpload() = default;

void ContextCareerUpload::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (pUploadJob) showUploadOutcome(pUploadJob->poll(), *pUploadJob, pConsole, pNextButton);
    if (pNextButton->takeClicked()) {
        if (pUploadJob)
            bCloseRequested = true;
        else
            startUpload();
    }
}

void ContextCareerUpload::startUpload() {
    pNextButton->bItemDisabled = true;
    ProfileManager& profiles = GLOBAL->profiles;
    record.build(GLOBAL->config, profiles.profiles[profiles.currentProfile]);
    pConsole->addMessage(OQA->pLanguage->getText(TEXT_STARTINGDOTS));
    pUploadJob = std::make_unique<WebUpload>(OQA->webHost, UPLOAD_PATH);
    pUploadJob->addStandardFields();
    // File names without the folder, which holds the user's name.
    const std::wstring fileName = ProfileManager::getFileName();
    pUploadJob->addFormPart(RECORD_PART, fileName, record.bytes, CareerUploadData::SIZE);

    // Every profile as the disk holds it, saved first through the safe write.
    profiles.save();
    std::vector<uint8_t> saved;
    std::wstring reason;
    if (OQA->pFileManager->readDiskFile(ProfileManager::getFilePath(), MAX_DISK_FILE_SIZE, &saved, &reason))
        pUploadJob->addFormPart(DISK_FILE_PART, fileName, saved.data(), static_cast<int>(saved.size()));
    else
        OQA_LOG(L"%s left out: %s", fileName.c_str(), reason.c_str());
    pUploadJob->start();
}
