#include "game/screens/ContextSpaceshipCustomization.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"

ContextSpaceshipCustomization::ContextSpaceshipCustomization() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_CUSTOMIZATIONTITLE));
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}
