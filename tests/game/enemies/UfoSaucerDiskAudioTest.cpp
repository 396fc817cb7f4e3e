// The saucer's hum heard on the game's audio service on SDL's disk driver,
// which writes the mixed 16-bit samples to a file in real time: loud while
// the saucer flies, silent once the 0.25 s fade after its deletion is over.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SaucerRig.h"
#include "engine/audio/Sound.h"
#include "game/effects/LoopingSound.h"
#include "game/framework/ResourceLookup.h"
#include "support/DiskAudioCapture.h"

namespace {

// The driver's output file and its settings, in place before the game
// opens the device, then the saucer game on it.
struct DiskSaucerGame : DiskAudioCapture {
    SaucerRig s;

    DiskSaucerGame() : DiskAudioCapture("sauceraudio") {}
    ~DiskSaucerGame() { SDL_PauseAudio(1); }
};

}  // namespace

TEST(UfoSaucerDiskAudio, HumHeardWhileFlyingAndSilentAfterDeletion) {
    DiskSaucerGame disk;
    SaucerRig& s = disk.s;
    Sound* hum = findSoundResource(L"engineUfo");
    ASSERT_NE(hum, nullptr);
    SDL_PauseAudio(0);
    const uintmax_t idle = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(idle, 0.2)));
    EXPECT_EQ(disk.levelBetween(disk.after(idle, 0.05), disk.after(idle, 0.2)).loud, 0u);

    UfoSaucerChick* e = s.make<UfoSaucerChick>();
    s.rig.step(2);
    UfoSaucerChick* twin = s.rig.twinOnClient(e);
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(twin->engineSound.getSound(), hum);
    const uintmax_t flying = disk.mark();
    // Past the 1 s fade-in.
    ASSERT_TRUE(disk.waitFor(disk.after(flying, 1.5)));
    const DiskAudioCapture::Level flyingLevel = disk.levelBetween(disk.after(flying, 1.1), disk.after(flying, 1.5));
    EXPECT_GT(flyingLevel.loud, flyingLevel.samples / 4) << "the hum was not heard";

    const int32_t uid = e->objectUID;
    s.rig.onServer([&] { e->requestDelete(); });
    s.rig.step(2);
    ASSERT_EQ(GameRig::twin<UfoSaucerChick>(s.rig.client, uid), nullptr);
    const uintmax_t gone = disk.mark();
    ASSERT_TRUE(disk.waitFor(disk.after(gone, 0.8)));
    const DiskAudioCapture::Level after = disk.levelBetween(disk.after(gone, 0.3), disk.after(gone, 0.8));
    EXPECT_GT(after.samples, 0u);
    EXPECT_EQ(after.peak, 0);
}
