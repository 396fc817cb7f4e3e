/*
 * Lays out a column of key rows that each hold a pointer straight into the shared configuration,
 * so nothing here has to write values back when the screen closes. The constructor does all the
 * work: a table pairs captions with actions, and a loop turns each pair into an item for the
 * chosen player.
 */
#include "menu/ContextKeyboardMapping.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuKeyBinding.h"

ContextKeyboardMapping::ContextKeyboardMapping(int player_) : player(player_) {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(player == 0 ? TEXT_CONTROLS1 : TEXT_CONTROLS2));

    using Cfg = GameConfiguration;
    struct Row {
        int captionId;
        int action;
    };
    // Table order sets both the place on screen and the index in pBindingItems: entry 2, left,
    // lands at (3 - 2) * s, one step above the middle.
    const Row rows[NUM_BINDINGS] = {
        {TEXT_CONTROLSUP, Cfg::KEY_UP},           {TEXT_CONTROLSDOWN, Cfg::KEY_DOWN},
        {TEXT_CONTROLSLEFT, Cfg::KEY_LEFT},       {TEXT_CONTROLSRIGHT, Cfg::KEY_RIGHT},
        {TEXT_CONTROLSFIRE, Cfg::KEY_FIRE},       {TEXT_CONTROLSALTFIRE, Cfg::KEY_ALT_FIRE},
        {TEXT_CONTROLSMISSILE, Cfg::KEY_MISSILE},
    };
    // Three row steps above the middle to three below.
    for (int i = 0; i < NUM_BINDINGS; ++i) {
        auto* item =
            new MenuKeyBinding(language.getText(rows[i].captionId), L"", &config.keyBindings[rows[i].action][player],
                               0.0f, static_cast<float>(3 - i) * s, 0.0f);
        item->setWidth(192);
        addItem(item, false);
        pBindingItems[i] = item;
    }
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}
