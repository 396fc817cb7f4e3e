#include "game/screens/ContextCareerUpload.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"

ContextCareerUpload::ContextCareerUpload() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_UPLOADCAREER));
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}
