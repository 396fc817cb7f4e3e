// Every number of the user configuration, set to 0, -1, the smallest and
// the largest int and to a word, on a real start-up in a real window with the
// generated data set: the engine reads its keys, the window, the input
// service and every font's cache read theirs as they are made, the main menu
// comes up and draws its frames with texts of two cache rows, and the audio
// service opens its device (SDL's dummy driver) from the same file.
// (-1 for defaultLanguage asks for the language: the flag screen comes first,
// as it should.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Global.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/FontQuad.h"
#include "engine/core/math/Vector.h"
#include "game/program/GameContextMain.h"
#include "support/MainMenuFrameRig.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace {

// The engine's own keys, read as the engine's start-up reads them.
void readEngineKeys(LoaderRig& rig) { rig.engine().readUserKeys(*rig.engine().pUserConfig); }

std::string logOf(LoaderRig& rig) {
    rig.engine().pLogger->flush();
    return readFileBytes(rig.scene.home->userDataFolder() + "QV5demo.log");
}

}  // namespace

TEST(ConfigurationRangesFrames, EveryNumberAtTheEndsOfIntOrNoNumberLetsTheMainMenuComeUpAndDraw) {
    SKIP_WITHOUT_WINDOW();
    struct Key {
        const char* section;
        const char* name;
    } const keys[] = {
        {"Oqa", "debugLevel"},           {"Oqa", "debugCode"},
        {"Oqa", "maxFrameDuration"},     {"Oqa", "defaultLanguage"},
        {"OqaGraphics", "videoModeWidth"}, {"OqaGraphics", "videoModeHeight"},
        {"OqaInput", "joystickDeadZone"}, {"OqaInput", "repeatRate"},
        {"OqaInput", "repeatDelay"},      {"OqaAudio", "frequency"},
        {"OqaAudio", "mixBufferDuration"}, {"FontCache", "cacheTTLframes"},
    };
    const char* const values[] = {"0", "-1", "-2147483648", "2147483647", "many"};
    for (const Key& key : keys) {
        for (const char* value : values) {
            const std::string line = std::string(key.name) + "=" + value;
            if (line == "defaultLanguage=-1") continue;
            SCOPED_TRACE("[" + std::string(key.section) + "] " + line);
            // The first line of a key wins: the key before the window's settings.
            const std::string config =
                "[" + std::string(key.section) + "]\n" + line + "\n" + GraphicsScene::WINDOW_800x480;
            MainMenuFrameRig app(config.c_str(), readEngineKeys);
            // The studio logo and the story intro, each skipped by a click.
            for (int i = 0; i < 10 && !isA<GameContextMain>(app.active()); ++i) app.click(0.0f, 0.0f);
            // A failed row leaves the others to run.
            if (!isA<GameContextMain>(app.active())) {
                ADD_FAILURE() << "no main menu\n" << logOf(app.rig);
                continue;
            }

            // Frames of the main menu, each with texts of one to several
            // cache rows in every font that keeps a cache: one of exactly
            // two rows once looped on its own first row.
            for (int frame = 0; frame < 2; ++frame) {
                app.frames(1);
                app.rig.frame();
                for (FontQuad* font : {GLOBAL->fontTiny, GLOBAL->fontSmall, GLOBAL->fontMedium})
                    for (int length = 10; length <= 100; length += 6)
                        font->drawText(0xFFFFFFFFu, 0, std::wstring(length, L'W'), Vector(-390.0f, 0.0f, 0.0f));
            }
            EXPECT_TRUE(isA<GameContextMain>(app.active())) << logOf(app.rig);

            // The audio service from the same file.
            ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
            {
                OqaAudio audio;
                EXPECT_NE(audio.pMixer, nullptr) << logOf(app.rig);
                if (audio.pMixer) {
                    EXPECT_GT(audio.pMixer->obtained.freq, 0);
                }
                SDL_PauseAudio(1);
            }
            SDL_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
}
