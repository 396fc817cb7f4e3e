// The crazy beam heard the whole way out: the game's audio service on SDL's
// disk driver, which writes the mixed 16-bit samples to a file in real
// time. The miss loop, then the hit loop, then the stop fade.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../enemies/EnemyProbes.h"
#include "BeamGame.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "game/framework/CollisionCircle.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/OutletContinuous.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponCrazy.h"
#include "support/DiskAudioCapture.h"
#include "support/DiskAudioFile.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

// The driver's output file and its settings, in place before the game
// opens the device, then the beam game on it.
// The output file and its environment come first, so the game's mixer opens
// on the disk driver.
struct DiskBeamGame : DiskAudioCapture {
    BeamGame game;

    DiskBeamGame() : DiskAudioCapture("beamaudio") {}
    ~DiskBeamGame() { SDL_PauseAudio(1); }
};

}  // namespace

// The miss loop while the beam finds nothing, the hit loop once it holds a
// target (heard on its own once the miss loop's 0.25 s hand-over fade is
// over), and silence 0.3 s after the burst ends, the fade still heard
// just after the stop.
TEST(BeamDiskAudio, CrazyBeamLoopsAreHeardWhileFiringAndSilentAfterTheStop) {
    DiskBeamGame disk;
    BeamGame& game = disk.game;
    Sound* miss = game.addSound(L"crazyBeamMiss");
    Sound* hit = game.addSound(L"crazyBeamHit");
    game.installKind(WeaponCrazy::TYPE, 0);
    auto* weapon = static_cast<WeaponContinuous*>(game.serverWeapon());
    const std::vector<OutletContinuous*> beams = BeamGame::beamsOf(game.clientWeapon());
    ASSERT_EQ(beams.size(), 1u);
    OutletContinuous* twin = beams[0];
    SDL_PauseAudio(0);

    // Nothing plays before the burst.
    const uintmax_t idle = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(idle, 0.2)));
    EXPECT_EQ(disk.levelBetween(disk.after(idle, 0.05), disk.after(idle, 0.2)).loud, 0u);

    // The burst starts with nothing ahead: the miss loop.
    game.onServer([&] { weapon->startFiring(); });
    game.frame(1);
    ASSERT_EQ(twin->beamSound.getSound(), miss);
    const uintmax_t missStart = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(missStart, 0.4)));
    const DiskBeamGame::Level missLevel = disk.levelBetween(disk.after(missStart, 0.05), disk.after(missStart, 0.4));
    EXPECT_GT(missLevel.loud, missLevel.samples / 2) << "the miss loop was not heard";

    // An enemy ahead: the next shot holds it and the hit loop takes over.
    const Vector ship = game.serverShip()->position;
    ProbeEnemy* enemy = game.target(Vector(ship.x, ship.y + 150.0f, 0), 10.0f);
    ASSERT_NE(enemy, nullptr);
    game.onServer([&] { weapon->fire(); });
    game.frame(2);
    ASSERT_NE(twin->lockedTarget.get(), nullptr);
    ASSERT_EQ(twin->beamSound.getSound(), hit);
    const uintmax_t hitStart = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(hitStart, 0.6)));
    const DiskBeamGame::Level hitLevel = disk.levelBetween(disk.after(hitStart, 0.3), disk.after(hitStart, 0.6));
    EXPECT_GT(hitLevel.loud, hitLevel.samples / 2) << "the hit loop was not heard";

    // The button let go: the loop fades out over 0.25 s, then nothing.
    game.onServer([&] { weapon->stopFiring(); });
    game.frame(1);
    ASSERT_FALSE(twin->bFiring);
    const uintmax_t stop = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(stop, 0.8)));
    EXPECT_GT(disk.levelBetween(stop, disk.after(stop, 0.1)).loud, 0u) << "cut, not faded";
    const DiskBeamGame::Level after = disk.levelBetween(disk.after(stop, 0.3), disk.after(stop, 0.8));
    EXPECT_GT(after.samples, 0u);
    EXPECT_EQ(after.peak, 0);
}
