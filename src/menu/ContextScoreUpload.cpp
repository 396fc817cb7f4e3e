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
#include "menu/NetTestReply.h"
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
    if (pUploadJob) {
        const int32_t state = pUploadJob->poll();
        if (state == WebUpload::failed || state == WebUpload::done) showResult(state);
    }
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

void ContextScoreUpload::showResult(int32_t state) {
    const Language& language = *OQA->pLanguage;
    if (state == WebUpload::failed) {
        // Next stays disabled: a new attempt needs a new visit.
        pConsole->addMessage(NetTestReply::cleanLine(pUploadJob->getErrorText()));
        pConsole->addMessage(language.getText(TEXT_CHECKCONNECTION));
        pConsole->addMessage(language.getText(TEXT_FAILED));
        return;
    }
    pConsole->addMessage(language.getText(TEXT_CONNECTED));
    const ByteBuffer& reply = pUploadJob->getReply();
    for (const std::wstring& line : NetTestReply::plainLines(reply.data, reply.length)) pConsole->addMessage(line);
    pConsole->addMessage(language.getText(TEXT_DONEDOT));
    pNextButton->caption = language.getText(TEXT_FINISH);
    pNextButton->bItemDisabled = false;
}
