#include "game/screens/ContextSaveTheWorld.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "game/framework/GameContextMain.h"

namespace {

// The game's main menu opens the hub through this.
[[maybe_unused]] const bool careerHubFactoryInstalled =
    (GameContextMain::newCareerHub = []() -> Context* { return new ContextSaveTheWorld(); }, true);

}  // namespace

ContextSaveTheWorld::ContextSaveTheWorld() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_STARTGAME));
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

ContextSaveTheWorld::~ContextSaveTheWorld() = default;
