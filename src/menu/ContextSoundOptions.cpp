/*
 * Offers the sound settings as items that hold pointers into the global configuration, so the page
 * keeps no copies and has no step that undoes a change. The constructor lays out the rows, and
 * closing the page applies the configuration as a whole.
 */
#include "menu/ContextSoundOptions.h"

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuLevelBar.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"

ContextSoundOptions::ContextSoundOptions() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    const float s = static_cast<float>(rowStep);
    pTitle = addTitle(language.getText(TEXT_SOUND));

    // The value runs from 0 to 2, and its texts start at the given text id, so the order of those
    // texts has to match the values.
    pQualityItem = new MenuTextChoice(language.getText(TEXT_SOUNDQUALITY), language.getText(TEXT_SOUNDQUALITYHINT),
                                      &config.soundQuality, 0, 2, 64.0f, 2.0f * s, 0.0f, TEXT_ENUMSOUNDQUALITY0);
    addItem(pQualityItem, false);
    // Both volumes use the same scale of 0 to 24, with 0 as the lowest setting.
    pSoundVolumeItem =
        new MenuLevelBar(language.getText(TEXT_SOUNDVOLUME), L"", &config.soundVolume, 0, 24, 64.0f, s, 0.0f);
    addItem(pSoundVolumeItem, false);
    pMusicVolumeItem =
        new MenuLevelBar(language.getText(TEXT_MUSICVOLUME), L"", &config.musicVolume, 0, 24, 64.0f, 0.0f, 0.0f);
    addItem(pMusicVolumeItem, false);
    // Only stored: the game starts its music by it.
    pInGameMusicItem = new MenuValueItem(language.getText(TEXT_INGAMEMUSIC), language.getText(TEXT_INGAMEMUSICHINT),
                                         &config.bPlanetMusic, -39.0f, -s, 0.0f);
    addItem(pInGameMusicItem, false);
    pMuteItem = new MenuCheckBox(language.getText(TEXT_MUTEAUDIO), language.getText(TEXT_MUTEAUDIOHINT),
                                 &config.bMute, -39.0f, -2.0f * s, 0.0f);
    addItem(pMuteItem, false);
    pBackButton = addBackButton(language.getText(TEXT_BACK));
}

// A deactivation that is not a close, such as another screen taking over, applies nothing; the
// work waits until the page really goes away.
void ContextSoundOptions::onDeactivate(bool bClosing) {
    ContextMenu::onDeactivate(bClosing);
    if (bClosing) GLOBAL->applyConfiguration(-1, -1);
}
