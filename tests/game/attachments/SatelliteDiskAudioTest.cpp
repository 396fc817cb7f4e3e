// The microgun heard on the game's audio service on SDL's disk driver, which
// writes the mixed 16-bit samples to a file in real time: the spin-up, the
// fire loop and the spin-down while firing, silence 0.3 s after the release.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SatelliteGunRig.h"
#include "engine/audio/Sound.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "support/DiskAudioCapture.h"

namespace {

// The driver's output file and its settings, in place before the game
// opens the device, then the satellite game on it.
struct DiskSatelliteGame : DiskAudioCapture {
    SatelliteGunGame game;

    DiskSatelliteGame() : DiskAudioCapture("satelliteaudio") {}
    ~DiskSatelliteGame() { SDL_PauseAudio(1); }
};

}  // namespace

TEST(SatelliteDiskAudio, TheMicrogunIsHeardWhileFiringAndSilentAfterItsRelease) {
    DiskSatelliteGame disk;
    SatelliteGunGame& game = disk.game;
    SatelliteMicrogun* gun = game.mount<SatelliteMicrogun>(0);
    SatelliteMicrogun* seen = game.twinOnClient(gun);
    ASSERT_NE(seen, nullptr);
    SDL_PauseAudio(0);

    game.bHolding = true;
    while (seen->spinState != SatelliteMicrogun::SPIN_FIRING) game.frames(1);
    ASSERT_NE(seen->fireLoop.getSound(), nullptr);
    EXPECT_EQ(seen->fireLoop.getSound(), game.addSound(L"satelliteMicrogunFireLoop"));
    const uintmax_t firing = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(firing, 0.4)));
    const DiskAudioCapture::Level heard = disk.levelBetween(disk.after(firing, 0.1), disk.after(firing, 0.4));
    EXPECT_GT(heard.loud, 0u) << "the microgun was not heard";

    game.bHolding = false;
    while (seen->spinState == SatelliteMicrogun::SPIN_FIRING) game.frames(1);
    EXPECT_EQ(game.soundStarts(game.addSound(L"satelliteMicrogunSpinDown")), 1);
    const uintmax_t released = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(released, 0.8)));
    const DiskAudioCapture::Level after = disk.levelBetween(disk.after(released, 0.3), disk.after(released, 0.8));
    EXPECT_GT(after.samples, 0u);
    EXPECT_EQ(after.peak, 0);
}
