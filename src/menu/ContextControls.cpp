#include "menu/ContextControls.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"

ContextControls::ContextControls() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_CONTROLS));
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}
