// The fence's hum heard on the game's audio service on SDL's disk driver,
// which writes the mixed 16-bit samples to a file in real time: loud while
// the fence is on, silent once the 0.25 s fade after switch-off is over.
#include <SDL.h>
#include <gtest/gtest.h>

#include "HazardRig.h"
#include "engine/audio/Sound.h"
#include "game/effects/LoopingSound.h"
#include "game/framework/ResourceLookup.h"
#include "support/DiskAudioCapture.h"

namespace {

// The driver's output file and its settings, in place before the game
// opens the device, then the fence game on it.
struct DiskFenceGame : DiskAudioCapture {
    HazardRig h;

    DiskFenceGame() : DiskAudioCapture("fenceaudio") {}
    ~DiskFenceGame() { SDL_PauseAudio(1); }
};

}  // namespace

TEST(FenceDiskAudio, HumHeardWhileOnAndSilentAfterSwitchOff) {
    DiskFenceGame disk;
    HazardRig& h = disk.h;
    Sound* hum = findSoundResource(L"plasmaMiss");
    ASSERT_NE(hum, nullptr);
    Barrier5A3* a = h.post(-200.0f, 100.0f);
    Barrier5A3* b = h.post(200.0f, 100.0f);
    h.rig.step(2);
    // Off for a second, on for a second, then off for long.
    Fence* f = h.fence(a, b, 1.0, 100.0, 1.0);
    h.rig.step(1);
    Fence* twin = h.rig.twinOnClient(f);
    ASSERT_NE(twin, nullptr);
    SDL_PauseAudio(0);

    const uintmax_t idle = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(idle, 0.2)));
    EXPECT_EQ(disk.levelBetween(disk.after(idle, 0.05), disk.after(idle, 0.2)).loud, 0u);

    while (twin->state != Fence::STATE_ON) h.rig.step(1);
    ASSERT_NE(twin->loopingSound, nullptr);
    ASSERT_EQ(twin->loopingSound->getSound(), hum);
    const uintmax_t on = disk.mark();
    // Past the 0.25 s fade-in.
    ASSERT_TRUE(disk.waitFor(disk.after(on, 0.6)));
    const DiskFenceGame::Level onLevel = disk.levelBetween(disk.after(on, 0.3), disk.after(on, 0.6));
    EXPECT_GT(onLevel.loud, onLevel.samples / 2) << "the hum was not heard";

    while (twin->state != Fence::STATE_OFF) h.rig.step(1);
    EXPECT_EQ(twin->loopingSound, nullptr);
    const uintmax_t off = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(off, 0.8)));
    const DiskFenceGame::Level after = disk.levelBetween(disk.after(off, 0.3), disk.after(off, 0.8));
    EXPECT_GT(after.samples, 0u);
    EXPECT_EQ(after.peak, 0);
}
