// The sound options on a screen stack with the real mixer (no device: the
// test runs the mix): the items, texts, places and fresh values; the bars'
// bounds; the volumes and the mute switch heard at once through the mix;
// the audio quality stored for the next start and applied on the close.
#include "menu/ContextSoundOptions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "app/Global.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuLevelBar.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "support/MenuScreenRig.h"

namespace {

struct SoundRig : MenuScreenRig {
    SoundRig() { global->menuBackground = new Context(); }
    ContextSoundOptions* show() {
        auto* screen = new ContextSoundOptions();
        stack->push(screen);
        frame();
        return screen;
    }
    // A press at the item's centre, or on its right or left arrow.
    void tapItem(const MenuItem* item, float dx = 0.0f) { tap(item->position.x + dx, item->position.y); }
    // The loudest sample of the next second of the mix.
    int loudness() const {
        int peak = 0;
        for (short s : audio.mixFrames(audio.mixer()->obtained.freq)) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
};

}  // namespace

TEST(SoundOptions, ItemsInOrderWithTextsPlacesAndFreshValues) {
    SoundRig rig;
    ContextSoundOptions screen;
    const GameConfiguration& config = rig.global->config;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.getRuntimeClass(), &ContextMenu::classRecord);
    EXPECT_EQ(screen.pTitle->text, L"Sound");
    EXPECT_EQ(screen.pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    struct Case {
        MenuItem* item;
        const char* type;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
    };
    const Case cases[] = {
        {screen.pQualityItem, typeid(MenuTextChoice).name(), L"Audio quality",
         L"Overall sound quality (requires restart)", {64, 100, 0}},
        {screen.pSoundVolumeItem, typeid(MenuLevelBar).name(), L"Sound volume", L"", {64, 50, 0}},
        {screen.pMusicVolumeItem, typeid(MenuLevelBar).name(), L"Music volume", L"", {64, 0, 0}},
        {screen.pInGameMusicItem, typeid(MenuValueItem).name(), L"In-game music",
         L"Enables music while you're playing", {-39, -50, 0}},
        {screen.pMuteItem, typeid(MenuCheckBox).name(), L"Mute audio", L"Completely silences all sounds and music",
         {-39, -100, 0}},
        {screen.pBackButton, typeid(MenuBackButton).name(), L"\t  Back", L"", {-305, -200, 0}},
    };
    ASSERT_EQ(screen.countNavigationItems(), 6);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(screen.getNavigationItem(index++), c.item);
        EXPECT_EQ(typeid(*c.item).name(), c.type);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, c.tooltip);
        EXPECT_EQ(c.item->position, c.position);
    }
    // Fresh: High, 24, 15, ticked, not ticked.
    EXPECT_EQ(screen.pQualityItem->getValueText(), L"High");
    EXPECT_EQ(screen.pQualityItem->maxValue, 2);
    EXPECT_EQ(screen.pSoundVolumeItem->pValue, &config.soundVolume);
    EXPECT_EQ(config.soundVolume, 24);
    EXPECT_EQ(screen.pMusicVolumeItem->pValue, &config.musicVolume);
    EXPECT_EQ(config.musicVolume, 15);
    EXPECT_EQ(screen.pSoundVolumeItem->maxValue, 24);
    EXPECT_EQ(screen.pMusicVolumeItem->maxValue, 24);
    EXPECT_EQ(screen.pInGameMusicItem->pValue, &config.bPlanetMusic);
    EXPECT_TRUE(config.bPlanetMusic);
    EXPECT_EQ(screen.pMuteItem->pValue, &config.bMute);
    EXPECT_FALSE(config.bMute);
}

// The bars stop at 0 and 24, whichever way they are pressed.
TEST(SoundOptions, BarsStopAt0And24) {
    struct Case {
        const char* name;
        MenuLevelBar* ContextSoundOptions::*bar;
        int32_t GameConfiguration::*field;
        int start;
        float arrow;
        int after1;
        int after2;
    };
    const Case cases[] = {
        {"sound up", &ContextSoundOptions::pSoundVolumeItem, &GameConfiguration::soundVolume, 23, 104, 24, 24},
        {"sound down", &ContextSoundOptions::pSoundVolumeItem, &GameConfiguration::soundVolume, 1, -104, 0, 0},
        {"music up", &ContextSoundOptions::pMusicVolumeItem, &GameConfiguration::musicVolume, 23, 104, 24, 24},
        {"music down", &ContextSoundOptions::pMusicVolumeItem, &GameConfiguration::musicVolume, 1, -104, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRig rig;
        rig.global->config.*c.field = c.start;
        ContextSoundOptions* screen = rig.show();
        for (int expected : {c.after1, c.after2}) {
            rig.tapItem(screen->*c.bar, c.arrow);
            EXPECT_EQ(rig.global->config.*c.field, expected);
        }
    }
}

// A click mixed at full volume is heard; at volume 0 and while muted it is
// silent; after unmuting it is heard again, each at once.
TEST(SoundOptions, VolumeAndMuteAreHeardAtOnce) {
    SoundRig rig;
    GameConfiguration& config = rig.global->config;
    ContextSoundOptions* screen = rig.show();
    const float right = 104.0f, left = -104.0f;

    // 24: the bar's own click is heard.
    rig.tapItem(screen->pSoundVolumeItem, right);
    EXPECT_EQ(config.soundVolume, 24);
    EXPECT_GT(rig.loudness(), 1000);

    // 0: the click of the step down is silent.
    config.soundVolume = 1;
    rig.tapItem(screen->pSoundVolumeItem, left);
    EXPECT_EQ(config.soundVolume, 0);
    EXPECT_EQ(rig.loudness(), 0);

    // Back to 24: heard again.
    config.soundVolume = 23;
    rig.tapItem(screen->pSoundVolumeItem, right);
    EXPECT_EQ(config.soundVolume, 24);
    EXPECT_GT(rig.loudness(), 1000);

    // Muted: the next click is silent though the bar is full.
    rig.tapItem(screen->pMuteItem);
    EXPECT_TRUE(config.bMute);
    rig.tapItem(screen->pQualityItem);
    EXPECT_EQ(rig.loudness(), 0);

    // Unmuted: heard again.
    rig.tapItem(screen->pMuteItem);
    EXPECT_FALSE(config.bMute);
    rig.tapItem(screen->pQualityItem);
    EXPECT_GT(rig.loudness(), 1000);
}

// The quality is only stored while the screen is open; the close hands its
// rate to the audio service, which opens its device with it at the next
// start: the mixer keeps its rate.
TEST(SoundOptions, QualityStoresItsRateForTheNextStart) {
    struct Case {
        int quality;
        float arrow;
        int presses;
        int frequency;
    };
    const Case cases[] = {{0, -104, 1, 11025}, {1, 0, 0, 22050}, {2, 104, 1, 44100}, {2, 104, 3, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        SoundRig rig;
        OqaAudio& audio = *rig.audio.audio;
        const int mixing = rig.audio.mixer()->obtained.freq;
        audio.frequency = 8000;
        ContextSoundOptions* screen = rig.show();
        for (int i = 0; i < c.presses; ++i) rig.tapItem(screen->pQualityItem, c.arrow);
        EXPECT_EQ(rig.global->config.soundQuality, c.quality);
        EXPECT_EQ(audio.frequency, 8000);
        rig.tapItem(screen->pBackButton);
        EXPECT_EQ(rig.stack->getActive(), nullptr);
        EXPECT_EQ(audio.frequency, c.frequency);
        EXPECT_EQ(rig.audio.mixer()->obtained.freq, mixing);
    }
}

// In-game music is only stored, and kept when the screen closes.
TEST(SoundOptions, InGameMusicIsOnlyStored) {
    SoundRig rig;
    ContextSoundOptions* screen = rig.show();
    rig.tapItem(screen->pInGameMusicItem);
    EXPECT_FALSE(rig.global->config.bPlanetMusic);
    ObjectRef<Context> watch(nullptr);
    watch = screen;
    rig.tapItem(screen->pBackButton);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_FALSE(rig.global->config.bPlanetMusic);
}
