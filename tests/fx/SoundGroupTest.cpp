/*
 * Checks how a sound group chooses among its sounds and limits how often they start. The fixture
 * writes one short sound file, and its group builder makes several sounds from it, so picks differ
 * by pointer alone. Tests seed or watch the shared random state to judge the picks, and move the
 * static clock by hand to judge the timing.
 */
#include "fx/SoundGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "platform/ProgramRandom.h"
#include "support/AudioEngine.h"
#include "support/ExpectFatal.h"
#include "support/OggFixtures.h"

namespace {

class SoundGroupTest : public testing::Test {
protected:
    AudioEngine audio;
    // Owns the sounds, as the groups are handed raw pointers; declared after the audio engine, so
    // destroyed before it.
    std::vector<std::unique_ptr<Sound>> sounds;

    void SetUp() override {
        audio.writeFile("hit.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 500, 440.0, 0.5)));
        AudioEngine::now += 10.0;
    }
    // A group of n sounds with the interval.
    std::unique_ptr<SoundGroup> makeGroup(int n, double interval) {
        auto group = std::make_unique<SoundGroup>();
        group->minInterval = interval;
        for (int i = 0; i < n; ++i) {
            sounds.push_back(std::make_unique<Sound>(L"hit.ogg", 0, 4));
            group->add(sounds.back().get());
        }
        return group;
    }
};

TEST_F(SoundGroupTest, OneSoundIsAlwaysPickedWithoutADraw) {
    auto group = makeGroup(1, 0);
    // An arbitrary marker: a draw would be expected to change it.
    programRandomState = 77;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(group->pick(), sounds[0].get());
    EXPECT_EQ(programRandomState, 77u);
}

TEST_F(SoundGroupTest, NeverRepeatsTheLastPickAmongThree) {
    auto group = makeGroup(3, 0);
    seedProgramRandom(1234);
    std::vector<int> counts(3);
    Sound* last = nullptr;
    for (int i = 0; i < 300; ++i) {
        Sound* picked = group->pick();
        // With last still null, the first round checks that a pick is not null.
        ASSERT_NE(picked, last) << i;
        last = picked;
        for (int s = 0; s < 3; ++s) counts[static_cast<size_t>(s)] += picked == sounds[static_cast<size_t>(s)].get();
    }
    // An even spread gives about 100 each, so 50 leaves wide room for chance.
    for (int count : counts) EXPECT_GT(count, 50);
}

TEST_F(SoundGroupTest, TwoSoundsMayRepeat) {
    auto group = makeGroup(2, 0);
    seedProgramRandom(99);
    int repeats = 0;
    Sound* last = nullptr;
    for (int i = 0; i < 100; ++i) {
        Sound* picked = group->pick();
        repeats += picked == last;
        last = picked;
    }
    EXPECT_GT(repeats, 0);
}

TEST_F(SoundGroupTest, AddingGivesTheSoundsTheGroupInterval) {
    auto group = makeGroup(3, 0.1);
    for (const auto& sound : sounds) EXPECT_DOUBLE_EQ(sound->minInterval, 0.1);
}

// A pick within the interval after a counted pick gives a sound that does not start.
TEST_F(SoundGroupTest, KeepsItsIntervalAcrossAllItsSounds) {
    // Steps of whole binary fractions, so that the sums are exact.
    auto group = makeGroup(3, 0.125);
    struct Step {
        double after;  // seconds since the previous step
        bool plays;
    };
    // Refused plays do not restart the interval: 0.0625 + 0.03125 + 0.03125 = 0.125 after the
    // first start, and exactly the interval is enough.
    const Step steps[] = {{0, true},         {0.0625, false},  {0.03125, false},
                          {0.03125, true},   {0.09375, false}, {0.03125, true}, {0.5, true}};
    for (const Step& step : steps) {
        AudioEngine::now += step.after;
        // Taken anew at each step, so channels left from earlier steps do not matter.
        const int before = audio.mixer()->getNumChannels();
        group->pick()->play();
        EXPECT_EQ(audio.mixer()->getNumChannels(), before + (step.plays ? 1 : 0)) << step.after;
    }
}

TEST_F(SoundGroupTest, EmptyGroupIsFatal) {
    SoundGroup group;
    EXPECT_FATAL(group.pick(), "!sounds.isEmpty\\(\\)");
}

}  // namespace
