#include "menu/ContextHelp.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuLinkButton.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

ContextHelp::ContextHelp() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_HELPTITLE));

    pDocumentationButton = new MenuLinkButton(language.getText(TEXT_DOCUMENTATION),
                                              language.getText(TEXT_DOCUMENTATIONHINT), 0.0f, s, 0.0f);
    pDocumentationButton->address = documentationAddress();
    addItem(pDocumentationButton, false);
    pOnlineHelpButton = new MenuLinkButton(language.getText(TEXT_ONLINEHELP), language.getText(TEXT_ONLINEHELPHINT),
                                           0.0f, 0.0f, 0.0f);
    pOnlineHelpButton->address = onlineHelpAddress();
    addItem(pOnlineHelpButton, false);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

// Absolute, so the browser finds it whatever folder the program was started from.
std::wstring ContextHelp::documentationAddress() { return getApplicationFolder() + UrlOpener::DOCUMENTATION_FILE; }

// The engine refused a host that is not plain when it read the setting.
std::wstring ContextHelp::onlineHelpAddress() { return OQA->getWebAddress(ONLINE_HELP_PATH); }
