/*
 * Runs one upload per visit, with the existence of pUploadJob as the page's state. The first click
 * on Next has the derived page build its record, then creates, fills and starts the job. From the
 * next tick on, the job is polled and its result passed on with the console and the Next button,
 * and a further click on Next asks the page to close.
 */
#include "menu/ContextUploadPage.h"

#include <string>

#include "app/Global.h"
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

ContextUploadPage::ContextUploadPage(int32_t titleId, const wchar_t* recordName, int recordSize,
                                     const wchar_t* uploadPath_)
    : uploadPath(uploadPath_) {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;

    pTitle = addTitle(language.getText(titleId));
    pConsole = new MessageConsole();
    appendChild(pConsole);
    // Sets y to minus half the height of a full console: 10 lines with a step of 20 would give
    // -100.
    pConsole->position[1] = -0.5f * static_cast<float>(pConsole->maxLines) * pConsole->lineStep;
    for (int id : {TEXT_UPLOADTEXT1, TEXT_UPLOADTEXT2, TEXT_UPLOADTEXT3}) pConsole->addMessage(language.getText(id));
    if (!OQA->bReleaseMode)
        pConsole->addMessage(L"Debug: sizeof(" + std::wstring(recordName) +
                             formatString(L")=%d, mod8=%d", recordSize, recordSize % 8));

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
}

// Defined here because the header only forward-declares WebUpload, and unique_ptr needs the
// complete type to delete it.
ContextUploadPage::~ContextUploadPage() = default;

void ContextUploadPage::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (pUploadJob) showUploadOutcome(pUploadJob->poll(), *pUploadJob, pConsole, pNextButton);
    if (pNextButton->takeClicked()) {
        if (pUploadJob)
            bCloseRequested = true;
        else
            startUpload();
    }
}

void ContextUploadPage::startUpload() {
    pNextButton->bItemDisabled = true;
    // Runs before addParts, so the parts can use the finished record.
    buildRecord();
    pConsole->addMessage(OQA->pLanguage->getText(TEXT_STARTINGDOTS));
    pUploadJob = std::make_unique<WebUpload>(OQA->webHost, uploadPath);
    pUploadJob->addStandardFields();
    addParts(*pUploadJob);
    pUploadJob->start();
}
