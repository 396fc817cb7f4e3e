#include "menu/ContextHallOfFame.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"

ContextHallOfFame::ContextHallOfFame() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_HIGHSCORES));
    pOkButton = addBackButton(language.getText(TEXT_OK));
}
