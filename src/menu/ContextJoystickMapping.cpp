/*
 * Binds one player's joystick number and four button bindings directly to the configuration. The
 * constructor first collects the joystick names, then builds the items around them; the player
 * index selects the title and the fields. On closing, onDeactivate settles a clash over the same
 * joystick, so duplicates can exist while the screen is open.
 */
#include "menu/ContextJoystickMapping.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuKeyBinding.h"
#include "menu/MenuTextChoice.h"
#include "platform/WideText.h"

ContextJoystickMapping::ContextJoystickMapping(int player_) : player(player_) {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);

    // The names the input layer found at start-up.
    const OqaInput* input = OQA->pInput;
    // Without an input layer the names become "(1) --", "(2) --" and so on, so there is still one
    // per choice.
    for (int j = 0; j < OqaInput::MAX_JOYSTICKS; ++j)
        joystickNames.push_back(input ? input->joystickName[j] : formatString(L"(%d) --", j + 1));

    pTitle = addTitle(language.getText(player == 0 ? TEXT_CONTROLS1 : TEXT_CONTROLS2));
    // Takes the address of joystickNames, so the list is filled beforehand and has to stay a
    // member, not a local.
    pJoystickItem = new MenuTextChoice(language.getText(TEXT_DEVICE_JOYSTICK), L"", &config.joystickNumbers[player], 0,
                                       OqaInput::MAX_JOYSTICKS - 1, 0.0f, 2.0f * s, 0.0f, &joystickNames);
    addItem(pJoystickItem, false);

    using Cfg = GameConfiguration;
    const int rows[NUM_BINDINGS][2] = {
        {TEXT_CONTROLSFIRE, Cfg::JOY_FIRE},
        {TEXT_CONTROLSALTFIRE, Cfg::JOY_ALT_FIRE},
        {TEXT_CONTROLSMISSILE, Cfg::JOY_MISSILE},
        {TEXT_CONTROLSINGAMEMENU, Cfg::JOY_MENU},
    };
    // The middle row and three row steps below it.
    for (int i = 0; i < NUM_BINDINGS; ++i) {
        // Indexed by action first, then by player. The rows lie at 0, -s, -2s and -3s.
        auto* item = new MenuKeyBinding(language.getText(rows[i][0]), L"", &config.joystickBindings[rows[i][1]][player],
                                        0.0f, -static_cast<float>(i) * s, 0.0f);
        item->setWidth(192);
        addItem(item, false);
        pBindingItems[i] = item;
    }
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

void ContextJoystickMapping::onDeactivate(bool bClosing) {
    ContextMenu::onDeactivate(bClosing);
    // GLOBAL can already be gone when screens are closed at shutdown.
    if (!bClosing || !GLOBAL) return;
    int32_t* numbers = GLOBAL->config.joystickNumbers;
    const int other = 1 - player;
    // This player's choice wins. If both hold number 3 of four, the other moves to (3 + 1) % 4 =
    // 0.
    if (numbers[0] == numbers[1]) numbers[other] = (numbers[other] + 1) % OqaInput::MAX_JOYSTICKS;
}
