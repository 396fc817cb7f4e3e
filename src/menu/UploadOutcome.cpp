/*
 * Turns the end state of a web job into console lines and, on success only, an enabled button. It
 * doesn't remember having run, so a polling caller must stop after the first ended state or the
 * lines appear again.
 */
#include "menu/UploadOutcome.h"

#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/WebUpload.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "menu/NetTestReply.h"

bool showUploadOutcome(int32_t state, const WebUpload& job, MessageConsole* console, MenuButton* nextButton) {
    const Language& language = *OQA->pLanguage;
    if (state == WebUpload::failed) {
        console->addMessage(NetTestReply::cleanLine(job.getErrorText()));
        console->addMessage(language.getText(TEXT_CHECKCONNECTION));
        console->addMessage(language.getText(TEXT_FAILED));
        return false;
    }
    // Idle and busy return false just as failure does, so a caller tells them apart by the state.
    if (state != WebUpload::done) return false;
    console->addMessage(language.getText(TEXT_CONNECTED));
    const ByteBuffer& reply = job.getReply();
    for (const std::wstring& line : NetTestReply::plainLines(reply.data, reply.length)) console->addMessage(line);
    console->addMessage(language.getText(TEXT_DONEDOT));
    nextButton->caption = language.getText(TEXT_FINISH);
    nextButton->bItemDisabled = false;
    return true;
}
