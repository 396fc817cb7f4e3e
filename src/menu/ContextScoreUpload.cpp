#include "menu/ContextScoreUpload.h"

#include "app/GameConfiguration.h"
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

ContextScoreUpload::ContextScoreUpload() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;

    pTitle = addTitle(language.getText(TEXT_UPLOADSCORES));
    pConsole = new MessageConsole();
    appendChild(pConsole);
    pConsole->position[1] = -0.5f * static_cast<float>(pConsole->maxLines) * pConsole->lineStep;
    for (int id : {TEXT_UPLOADTEXT1, TEXT_UPLOADTEXT2, TEXT_UPLOADTEXT3}) pConsole->addMessage(language.getText(id));
    if (!OQA->bReleaseMode)
        pConsole->addMessage(formatString(L"Debug: sizeof(ScoreUploadData)=%d, mod8=%d", ScoreUploadData::SIZE,
                                          ScoreUploadData::SIZE % 8));

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
}

ContextScoreUpload::~ContextScoreUpload() = default;

void ContextScoreUpload::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (pUploadJob) showUploadOutcome(pUploadJob->poll(), *pUploadJob, pConsole, pNextButton);
    if (pNextButton->takeClicked()) {
        if (pUploadJob)
            bCloseRequested = true;
        else
            startUpload();
    }
}

void ContextScoreUpload::startUpload() {
    pNextButton->bItemDisabled = true;
    record.build(GLOBAL->config);
    pConsole->addMessage(OQA->pLanguage->getText(TEXT_STARTINGDOTS));
    pUploadJob = std::make_unique<WebUpload>(OQA->webHost, UPLOAD_PATH);
    pUploadJob->addStandardFields();
    pUploadJob->addFormPart(FILE_PART, GameConfiguration::getFileName(), record.bytes, ScoreUploadData::SIZE);
    pUploadJob->start();
}
