// A newcomer's first game on the real executable, driven by real X input:
// the name entry, Save the World, Fly mission, the Solo Game page, the
// first wave played with the hyper gun, the pause menu's Quit game back to
// the hub, and the program's end; then the saved profile read back with the
// program's own reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/ProfileManager.h"
#include "support/EndToEnd.h"
#include "support/PngFile.h"
#include "support/UserDataEngine.h"

namespace {

using PlayClock = std::chrono::steady_clock;

double secondsSince(PlayClock::time_point start) {
    return std::chrono::duration<double>(PlayClock::now() - start).count();
}

// Pixels of a logical box whose test holds, every second one in each row.
template <class Test>
int countPlayPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top, Test test) {
    int n = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2) n += test(picture.at(x, y)) ? 1 : 0;
    return n;
}

int brightPlayPixels(const EndToEnd::Picture& picture, int left, int bottom, int right, int top) {
    return countPlayPixels(picture, left, bottom, right, top, [](uint32_t c) {
        return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF) > 300;
    });
}

// Whether the picture has more than one colour: a blank or single-colour
// screenshot means nothing was drawn.
bool hasSeveralColours(const EndToEnd::Picture& picture) {
    if (picture.pixels.empty()) return false;
    const uint32_t first = picture.pixels.front() & 0xFFFFFFu;
    for (uint32_t c : picture.pixels)
        if ((c & 0xFFFFFFu) != first) return true;
    return false;
}

// Screenshots until the test holds for one; the last either way.
template <class Test>
EndToEnd::Picture playShotUntil(EndToEnd& game, std::string* path, Test test, int attempts = 40) {
    EndToEnd::Picture picture;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        *path = game.screenshot();
        if (path->empty()) return picture;
        picture = EndToEnd::readPicture(*path);
        if (test(picture)) break;
    }
    return picture;
}

// The mean loudness (root mean square of the 16-bit samples) of the disk
// audio between two byte offsets.
double loudnessBetween(const std::string& path, long from, long to) {
    std::ifstream in(path, std::ios::binary);
    if (!in || to <= from) return 0.0;
    in.seekg(from);
    std::vector<char> bytes(static_cast<size_t>(to - from));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const size_t n = static_cast<size_t>(in.gcount()) / 2;
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + 2 * i, 2);
        sum += double(sample) * double(sample);
    }
    return std::sqrt(sum / double(n));
}

// The mixer's rate, as the log gives the device's obtained format.
int obtainedFrequency(const std::string& log) {
    const size_t spec = log.find("Obtained audio spec:");
    const size_t freq = spec == std::string::npos ? spec : log.find("freq: ", spec);
    return freq == std::string::npos ? 0 : std::atoi(log.c_str() + freq + 6);
}

// The disk audio between two byte offsets as a WAV file (16-bit stereo).
void writeWav(const std::string& audio, long from, long to, int frequency, const std::string& path) {
    std::ifstream in(audio, std::ios::binary);
    if (!in || to <= from || frequency <= 0) return;
    std::vector<char> samples(static_cast<size_t>(to - from));
    in.seekg(from);
    in.read(samples.data(), static_cast<std::streamsize>(samples.size()));
    samples.resize(static_cast<size_t>(in.gcount()) & ~size_t(3));
    std::string wav;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(char((v >> (8 * i)) & 0xFF)); };
    wav += "RIFF";
    put32(uint32_t(36 + samples.size()));
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(uint32_t(frequency));
    put32(uint32_t(frequency) * 4);
    put16(4);
    put16(16);
    wav += "data";
    put32(uint32_t(samples.size()));
    wav.append(samples.data(), samples.size());
    writeFileBytes(path, wav);
}

long fileLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : 0;
}

// Processor seconds the process has used, from /proc.
double processorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// The window's logical points of the menus' buttons.
constexpr int SAVE_THE_WORLD_X = 0, SAVE_THE_WORLD_Y = -50;
constexpr int FLY_MISSION_X = 0, FLY_MISSION_Y = 100;
constexpr int NEXT_X = 305, NEXT_Y = -200;
constexpr int BACK_X = -305, BACK_Y = -200;
constexpr int QUIT_GAME_X = 0, QUIT_GAME_Y = 0;
// The sweep of the ship under the lattices, near the bottom of the field.
constexpr int SWEEP_LEFT = -110, SWEEP_RIGHT = 110, SWEEP_Y = -160;
// The wave's own limit: 29 birds on a slow sanitized build.
constexpr double WAVE_SECONDS = 900.0;

}  // namespace

TEST(FirstPlayable, FromTheNameEntryThroughTheFirstWaveAndBackToTheHub) {
    EndToEnd game;
    // A first start with frames counted on the screen: the configuration
    // record as the program writes it.
    {
        UserDataEngine user;
        {
            auto config = std::make_unique<GameConfiguration>();
            config->bShowFps = true;
        }
        writeFileBytes(game.userFolder() + "QV5demo.hst", readFileBytes(user.at("QV5demo.hst")));
    }
    const std::string audio = game.audioPath();
    std::vector<std::string> stages;
    auto keep = [&](const std::string& shot, const char* what) {
        stages.push_back(std::string(what) + ": " + shot);
        const EndToEnd::Picture picture = EndToEnd::readPicture(shot);
        EXPECT_TRUE(hasSeveralColours(picture)) << what << " is a single colour: " << shot;
    };

    // 1: the studio's logo on black, the menu music playing since loading.
    ASSERT_TRUE(game.start()) << game.report();
    ASSERT_TRUE(game.waitForLog("initPostLoader(): Global initialization complete at t=")) << game.report();
    const long audioAtLogo = fileLength(audio);
    std::string shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "studio logo");
    EXPECT_GT(brightPlayPixels(EndToEnd::readPicture(shot), -150, -50, 150, 50), 100) << shot;

    // 2: two clicks skip the logo and the intro; the name entry covers the
    // main menu.
    ASSERT_TRUE(game.click(350, 220)) << game.report();
    ASSERT_TRUE(game.click(350, 220)) << game.report();
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    EndToEnd::Picture picture = playShotUntil(game, &shot, [](const EndToEnd::Picture& p) {
        return brightPlayPixels(p, -326, -100, -310, 100) > 40;
    });
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "name entry");
    EXPECT_GT(brightPlayPixels(picture, -326, -100, -310, 100), 40) << "no name entry panel in " << shot;

    // 3: the name; the main menu greets the pilot.
    ASSERT_TRUE(game.typeText("Tester")) << game.report();
    ASSERT_TRUE(game.pressKey("Return")) << game.report();
    ASSERT_TRUE(game.waitForLog("Changing profile to 'Tester'...")) << game.report();
    ASSERT_TRUE(game.waitForLog("saveUserData(): Saving.")) << game.report();
    picture = playShotUntil(game, &shot, [](const EndToEnd::Picture& p) {
        return brightPlayPixels(p, -326, -100, -310, 100) < 10;
    });
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "main menu");
    EXPECT_GT(brightPlayPixels(picture, -120, -60, 120, -40), 10) << "no Save the World in " << shot;
    const long audioAtMenu = fileLength(audio);

    // 4: Save the World opens the career hub.
    ASSERT_TRUE(game.click(SAVE_THE_WORLD_X, SAVE_THE_WORLD_Y)) << game.report();
    picture = playShotUntil(game, &shot, [](const EndToEnd::Picture& p) {
        return brightPlayPixels(p, -120, 90, 120, 110) > 10;
    });
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "career hub");

    // 5: Fly mission: the five kinds of game, "Fly solo" chosen.
    ASSERT_TRUE(game.click(FLY_MISSION_X, FLY_MISSION_Y)) << game.report();
    shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "fly mission");

    // 6: Next: the Solo Game page of the net manager.
    ASSERT_TRUE(game.click(NEXT_X, NEXT_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("Starting net manager for gametype 0, bFriendsGame=0")) << game.report();
    shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "solo game");
    const long audioAtSolo = fileLength(audio);

    // 7: Next starts a new mission; the story scenes end by themselves.
    ASSERT_TRUE(game.click(NEXT_X, NEXT_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("Sending initial client state")) << game.report();
    ASSERT_TRUE(game.waitForLog("State=7")) << game.report();

    // 8: the first wave's intro over the starfield, the ship and the HUD.
    shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "wave intro");

    // 9: the left button held, the ship swept under the lattices until the
    // wave is won.
    const pid_t program = game.programProcess();
    const double processorAtStart = processorSeconds(program);
    const long audioAtWave = fileLength(audio);
    const auto waveStart = PlayClock::now();
    ASSERT_TRUE(game.movePointer(0, SWEEP_Y)) << game.report();
    ASSERT_TRUE(game.pressButton()) << game.report();
    bool bWon = false;
    bool bMidShot = false;
    for (int step = 0; !bWon && secondsSince(waveStart) < WAVE_SECONDS; ++step) {
        const int x = (step / 8) % 2 == 0 ? SWEEP_LEFT + 28 * (step % 8) : SWEEP_RIGHT - 28 * (step % 8);
        ASSERT_TRUE(game.movePointer(x, SWEEP_Y)) << game.report();
        bWon = game.logHas("Wave is now 1");
        if (!bMidShot && secondsSince(waveStart) > 20.0) {
            shot = game.screenshot();
            ASSERT_FALSE(shot.empty()) << game.report();
            keep(shot, "mid-wave");
            bMidShot = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double waveSeconds = secondsSince(waveStart);
    const double processorUsed = processorSeconds(program) - processorAtStart;
    ASSERT_TRUE(game.releaseButton()) << game.report();
    ASSERT_TRUE(bWon) << "the first wave was not won in " << WAVE_SECONDS << " s\n" << game.report();
    ASSERT_TRUE(game.waitForLog("Wave is now 1")) << game.report();
    ASSERT_TRUE(game.waitForLog("Saving progress: WAVE (1)")) << game.report();
    const long audioAfterWave = fileLength(audio);
    std::printf("[ figures  ] wave won in %.1f s, processor %.1f s (%.0f%% of one core)\n", waveSeconds,
                processorUsed, 100.0 * processorUsed / waveSeconds);

    // 10: Escape pauses; Quit game ends the game and brings back the hub.
    ASSERT_TRUE(game.pressKey("Escape")) << game.report();
    shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "pause menu");
    ASSERT_TRUE(game.click(QUIT_GAME_X, QUIT_GAME_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("State=8")) << game.report();
    ASSERT_TRUE(game.waitForLog("Reset OK.")) << game.report();
    shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "hub again");

    // 11: Fly mission, Next: the saved wave can be continued.
    ASSERT_TRUE(game.click(FLY_MISSION_X, FLY_MISSION_Y)) << game.report();
    ASSERT_TRUE(game.click(NEXT_X, NEXT_Y)) << game.report();
    ASSERT_TRUE(game.waitForLog("Starting net manager for gametype 0, bFriendsGame=0")) << game.report();
    shot = game.screenshot();
    ASSERT_FALSE(shot.empty()) << game.report();
    keep(shot, "solo game again");

    // 12: Back, Back, Quit.
    ASSERT_TRUE(game.click(BACK_X, BACK_Y)) << game.report();
    ASSERT_TRUE(game.click(BACK_X, BACK_Y)) << game.report();
    ASSERT_TRUE(game.click(BACK_X, BACK_Y)) << game.report();
    EXPECT_EQ(game.waitForExit(), 0) << game.report();
    EXPECT_TRUE(game.waitForLog("~Oqa(): Done. Clean exit.")) << game.report();
    EXPECT_FALSE(game.logHas("OpenGL error")) << game.report();
    EXPECT_FALSE(game.logHas("FATAL")) << game.report();
    EXPECT_EQ(game.programOutput().find("Sanitizer"), std::string::npos) << game.programOutput();

    // The sound: the menu music from loading to the solo page, and the wave.
    EXPECT_GT(loudnessBetween(audio, audioAtLogo, audioAtSolo), 100.0);
    EXPECT_GT(loudnessBetween(audio, audioAtWave, audioAfterWave), 100.0);
    (void)audioAtMenu;
    // A minute around the wave, kept for listening.
    const int frequency = obtainedFrequency(game.log());
    EXPECT_GT(frequency, 0);
    const long minute = 60L * 4L * frequency;
    const long wavFrom = std::max(0L, std::min(audioAtWave - 10L * 4L * frequency, audioAfterWave - minute)) & ~3L;
    const std::string wavPath = testOutputPath("wave.wav");
    writeWav(audio, wavFrom, std::min(audioAfterWave, wavFrom + minute), frequency, wavPath);
    std::printf("[ sound    ] %s\n", wavPath.c_str());

    for (const std::string& stage : stages) std::printf("[ stage    ] %s\n", stage.c_str());

    // The saved profile: "Tester", its wave save, and the first wave's
    // statistics at the first difficulty.
    UserDataEngine user;
    writeFileBytes(user.at("QV5demo.pro"), readFileBytes(game.userFolder() + "QV5demo.pro"));
    auto profiles = std::make_unique<ProfileManager>();
    ASSERT_EQ(profiles->countProfiles(), 1);
    EXPECT_EQ(profiles->getProfileName(0), L"Tester");
    const ProfileData& tester = profiles->profiles[0];
    EXPECT_TRUE(tester.bSavedGame[ProfileData::SAVEGAME_WAVE]);
    const Stats& first = tester.waveStats[0][0];
    EXPECT_EQ(first.enemiesKilled.get(), 29);
    EXPECT_GT(first.shotsFired.get(), 0);
    EXPECT_GT(first.shotsImpacted.get(), 0);
    EXPECT_GT(first.foodSpawned.get() + first.coinsSpawned.get() + first.powerupsSpawned.get(), 0);
    std::printf("[ figures  ] first wave: %d killed, %d shots, %d hits, food %d, coins %d, power-ups %d\n",
                first.enemiesKilled.get(), first.shotsFired.get(), first.shotsImpacted.get(),
                first.foodSpawned.get(), first.coinsSpawned.get(), first.powerupsSpawned.get());
}
