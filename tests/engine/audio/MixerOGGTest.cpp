/*
 * Runs Ogg Vorbis data, encoded in memory by the fixtures, through two sample sources: one that
 * decodes the whole sound when constructed and one that decodes block by block. Both hand out
 * interleaved stereo floats through refill, where the caller passes its cursor and the block's end
 * and gets them back updated. The tests compare the two decodes with each other, then check
 * looping, seeking and the end of the sound. The rest feed damaged, cut, chained or overlong data,
 * for which a source must set bError, log a message naming the file, or stop within its bounds.
 */
#include "engine/audio/MixerOGG.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixerOGGstatic.h"
#include "engine/audio/MixerOGGstream.h"
#include "engine/core/io/MemoryFile.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"
#include "support/OggFixtures.h"

namespace {

class MixerOGGTest : public testing::Test {
protected:
    LoggedEngine logged;
    MemoryFile file;

    void setBytes(const std::string& bytes) {
        // The log checks below look for this name in front of each message, so it must stay in
        // step with them.
        file.name = L"sfx/test.ogg";
        file.bytes.assign(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Every block a stream source gives until it ends (or `maxBlocks`).
    static std::vector<float> drain(MixerOGG& source, int maxBlocks = 1000, int* blocks = nullptr) {
        std::vector<float> all;
        // -1 in both means that no block has been handed out yet, so the first refill has to
        // supply one.
        int cursor = -1, max = -1, n = 0;
        // The block limit is tested first, so no further refill is made once it is reached. A
        // looping source does not end by itself and relies on this limit.
        while (n < maxBlocks && source.refill(&cursor, &max)) {
            all.insert(all.end(), source.buffer.get() + cursor, source.buffer.get() + max);
            // Moving the cursor to the block's end tells the source that the block is used up and
            // the next one is wanted.
            cursor = max;
            ++n;
        }
        if (blocks) *blocks = n;
        return all;
    }
};

TEST_F(MixerOGGTest, DecodesAMonoFileWholeIntoIdenticalSides) {
    setBytes(encodeOgg(1, 22050, sineFrames(1, 22050, 5000, 440.0, 0.5)));
    MixerOGGstatic source(&file, false, 4);
    EXPECT_FALSE(source.bError);
    EXPECT_EQ(source.rate, 22050);
    EXPECT_EQ(source.channels, 1);
    EXPECT_EQ(source.totalFrames, 5000);
    // Mono is widened to two floats a frame, so 5000 frames take 10000 floats.
    EXPECT_EQ(source.numFloats, 10000);
    EXPECT_EQ(source.maxPlaybacks, 4);
    EXPECT_EQ(source.pMemoryFile, nullptr);  // never read again
    float peak = 0;
    for (int f = 0; f < 5000; ++f) {
        ASSERT_EQ(source.buffer[2 * f], source.buffer[2 * f + 1]) << f;
        peak = std::max(peak, source.buffer[2 * f]);
    }
    // Vorbis is lossy, so the peak is only near the encoded amplitude of 0.5.
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST_F(MixerOGGTest, KeepsTheSidesOfAStereoFile) {
    std::vector<float> samples = sineFrames(2, 22050, 4000, 300.0, 0.5);
    for (size_t i = 1; i < samples.size(); i += 2) samples[i] = 0.0f;  // right silent
    setBytes(encodeOgg(2, 22050, samples));
    MixerOGGstatic source(&file, false, 1);
    ASSERT_EQ(source.numFloats, 8000);
    float left = 0, right = 0;
    for (int f = 0; f < 4000; ++f) {
        left = std::max(left, std::abs(source.buffer[2 * f]));
        right = std::max(right, std::abs(source.buffer[2 * f + 1]));
    }
    // The bounds leave room for coding loss: the left side was encoded at 0.5 and the right at 0.
    // Swapped or blended sides would fail one of them.
    EXPECT_GT(left, 0.4f);
    EXPECT_LT(right, 0.02f);
}

TEST_F(MixerOGGTest, StreamedBlocksEqualTheWholeDecode) {
    const std::string bytes = encodeOgg(1, 22050, sineFrames(1, 22050, 30000, 523.0, 0.4));
    setBytes(bytes);
    MixerOGGstatic whole(&file, false, 1);
    setBytes(bytes);
    MixerOGGstream stream(&file, false, 1);
    EXPECT_EQ(stream.capacity, 65536);
    int blocks = 0;
    const std::vector<float> streamed = drain(stream, 1000, &blocks);
    // The 60000 floats would fit in the buffer of 65536 at once, so more than ten blocks shows
    // that a refill hands out much less than the buffer could hold.
    EXPECT_GT(blocks, 10);
    ASSERT_EQ(streamed.size(), 60000u);
    // The comparison is exact, without a tolerance: cutting the decode into blocks must not change
    // a single sample.
    EXPECT_EQ(streamed, std::vector<float>(whole.buffer.get(), whole.buffer.get() + whole.numFloats));
}

TEST_F(MixerOGGTest, WholeSourceLoopsOrEndsAtItsEnd) {
    setBytes(encodeOgg(1, 22050, sineFrames(1, 22050, 1000, 440.0, 0.5)));
    struct Case {
        bool loop;
        bool more;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        MixerOGGstatic source(&file, c.loop, 1);
        file.bytes.assign(file.bytes.data, file.bytes.length);
        int cursor = -1, max = -1;
        ASSERT_TRUE(source.refill(&cursor, &max));
        EXPECT_EQ(cursor, 0);
        EXPECT_EQ(max, 2000);
        // 1200 lies inside the block of 2000 floats, so refill has nothing to do and must leave
        // the cursor where it is.
        cursor = 1200;
        EXPECT_TRUE(source.refill(&cursor, &max));
        EXPECT_EQ(cursor, 1200);
        // At the block's end a looping source puts the cursor back to 0 and goes on, while the
        // other returns false.
        cursor = 2000;
        EXPECT_EQ(source.refill(&cursor, &max), c.more);
        if (c.more) {
            EXPECT_EQ(cursor, 0);
        }
    }
}

TEST_F(MixerOGGTest, StreamLoopsOrEndsAfterItsLastBlock) {
    const std::string bytes = encodeOgg(1, 22050, sineFrames(1, 22050, 3000, 440.0, 0.5));
    setBytes(bytes);
    MixerOGGstream once(&file, false, 1);
    int blocks = 0;
    const std::vector<float> first = drain(once, 1000, &blocks);
    EXPECT_EQ(first.size(), 6000u);

    MixerOGGstream looping(&file, true, 1);
    // The looping stream gets twice the block count of one pass. This works because the second
    // pass splits into the same number of blocks as the first, giving 12000 floats.
    const std::vector<float> twice = drain(looping, 2 * blocks);
    ASSERT_EQ(twice.size(), 2 * first.size());
    EXPECT_EQ(std::vector<float>(twice.begin() + long(first.size()), twice.end()), first);
    // Equal cursor and max stand for a used-up block. Even after two whole passes the looping
    // stream must offer another.
    int cursor = 0, max = 0;
    EXPECT_TRUE(looping.refill(&cursor, &max));
}

TEST_F(MixerOGGTest, StreamPositionSeeksAndClamps) {
    setBytes(encodeOgg(1, 22050, sineFrames(1, 22050, 4000, 440.0, 0.5)));
    MixerOGGstream stream(&file, false, 1);
    struct Case {
        float fraction;
        // The fraction is scaled by the last frame number, 3999, and truncated, while getPosition
        // divides by all 4000 frames. So 0.5 gives 1999.5, frame 1999, and reads back as
        // 1999/4000. Fractions outside 0..1 end at the first or the last frame.
        float position;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 1999.0f / 4000}, {1.0f, 3999.0f / 4000}, {7.0f, 3999.0f / 4000}, {-2.0f, 0.0f}};
    for (const Case& c : cases) {
        stream.setPosition(c.fraction);
        EXPECT_FLOAT_EQ(stream.getPosition(), c.position) << c.fraction;
    }
    // From the last frame, one frame is left to play.
    stream.setPosition(1.0f);
    int blocks = 0;
    EXPECT_EQ(drain(stream, 10, &blocks).size(), 2u);
    EXPECT_EQ(blocks, 1);
    // Playing out the last frame brings the position to 4000/4000. Seeking alone gets no further
    // than 3999/4000.
    EXPECT_FLOAT_EQ(stream.getPosition(), 1.0f);
}

TEST_F(MixerOGGTest, StreamAcceptsOnlyOnePlayback) {
    setBytes(encodeOgg(1, 22050, sineFrames(1, 22050, 100, 440.0, 0.5)));
    // The expected text is the condition that the constructor checks, so rewording that condition
    // breaks this test.
    EXPECT_FATAL(MixerOGGstream(&file, false, 2), "maxPlaybacks==1");
}

// Hostile files are reported in the log and play nothing; nothing is read
// or written past the data or the block.
TEST_F(MixerOGGTest, ReportsDataItCannotDecode) {
    const std::string good = encodeOgg(1, 22050, sineFrames(1, 22050, 3000, 440.0, 0.5));
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The first three cases fail while the data is being opened. The last is sound Vorbis data
    // that opens, and is then turned down for its three channels.
    const Case cases[] = {
        {"empty", "", "sfx/test.ogg: Could not open the Ogg Vorbis data"},
        {"garbage", std::string(5000, 'x'), "sfx/test.ogg: Could not open the Ogg Vorbis data"},
        {"headers only", good.substr(0, 200), "sfx/test.ogg: Could not open the Ogg Vorbis data"},
        {"three channels", encodeOgg(3, 22050, sineFrames(3, 22050, 500, 440.0, 0.5)),
         "sfx/test.ogg: Unhandled number of channels: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setBytes(c.bytes);
        // Looping is on so that a source without any samples is shown to end at once instead of
        // starting over for ever.
        MixerOGGstatic whole(&file, true, 1);
        EXPECT_TRUE(whole.bError);
        int cursor = -1, max = -1;
        EXPECT_FALSE(whole.refill(&cursor, &max));
        setBytes(c.bytes);
        MixerOGGstream stream(&file, true, 1);
        EXPECT_TRUE(stream.bError);
        cursor = max = -1;
        EXPECT_FALSE(stream.refill(&cursor, &max));
        // Seeking in a failed stream must be harmless and leave its position at 0.
        stream.setPosition(0.5f);
        EXPECT_EQ(stream.getPosition(), 0.0f);
        EXPECT_TRUE(logged.logContains(c.logged));
    }
}

// A chain whose last link stops after its first page: the decoder refuses
// it, and what it held goes with it (LeakSanitizer checks after the test).
TEST_F(MixerOGGTest, RefusesAChainWhoseLastLinkStopsAfterItsFirstPage) {
    const std::string first = encodeOgg(1, 22050, sineFrames(1, 22050, 3000, 440.0, 0.5));
    const std::string second = encodeOgg(1, 22050, sineFrames(1, 22050, 3000, 300.0, 0.5), -1, 777);
    // Ogg files placed one after another form a chain, so this is one whole link followed by the
    // bare start of a second. Both sources must refuse it when they are constructed, although the
    // first link alone would play.
    setBytes(first + firstOggPage(second));
    MixerOGGstatic whole(&file, false, 1);
    EXPECT_TRUE(whole.bError);
    MixerOGGstream stream(&file, false, 1);
    EXPECT_TRUE(stream.bError);
    EXPECT_TRUE(logged.logContains("sfx/test.ogg: Could not open the Ogg Vorbis data"));
}

TEST_F(MixerOGGTest, ACutFileDecodesWhatItHolds) {
    // Noise, so that the file spans many pages.
    std::vector<float> noise(100000);
    uint32_t x = 1;
    // The generator starts from a fixed value and relies on unsigned wrapping, so each run encodes
    // the same noise. The top 16 bits are scaled to -0.5 up to just below 0.5: the first value is
    // 16838 / 65536 - 0.5, about -0.243.
    for (float& v : noise) v = static_cast<float>((x = x * 1103515245u + 12345u) >> 16) / 65536.0f - 0.5f;
    const std::string good = encodeOgg(1, 22050, noise);
    setBytes(good.substr(0, good.size() / 2));
    MixerOGGstatic whole(&file, false, 1);
    // A cut in the middle is not an error, because the beginning still decodes. The frames decoded
    // may fall short of totalFrames but must not pass it.
    EXPECT_FALSE(whole.bError);
    EXPECT_LE(whole.numFloats, 2 * whole.totalFrames);
    EXPECT_GT(whole.numFloats, 0);
    MixerOGGstream stream(&file, false, 1);
    EXPECT_GT(drain(stream).size(), 0u);
}

// A file whose end claims fewer frames than its packets hold is cut at the claim.
TEST_F(MixerOGGTest, WholeDecodeStopsAtTheReportedLength) {
    setBytes(encodeOgg(1, 22050, sineFrames(1, 22050, 20000, 440.0, 0.5), 3000));
    MixerOGGstatic whole(&file, false, 1);
    EXPECT_LE(whole.totalFrames, 3000);
    EXPECT_LE(whole.numFloats, 2 * whole.totalFrames);
    // The buffer is sized from the claimed length, at most 6000 floats here, while the packets
    // hold 20000 frames. The decode has to stop at the capacity or it would write past the buffer.
    EXPECT_EQ(whole.capacity, 2 * whole.totalFrames);
}

// A sound longer than a sound decoded whole may be is refused before its
// block is made: it would take 128 MB and more.
TEST_F(MixerOGGTest, WholeDecodeRefusesASoundPastItsFrameCap) {
    // One frame more than 2^24. As stereo floats it would need 16777217 * 8 = 134217736 bytes.
    setBytes(encodeOgg(1, 8000, std::vector<float>((1 << 24) + 1, 0.0f)));
    MixerOGGstatic tooLong(&file, false, 1);
    EXPECT_TRUE(tooLong.bError);
    EXPECT_EQ(tooLong.capacity, 0);
    EXPECT_EQ(tooLong.buffer, nullptr);
    EXPECT_TRUE(logged.logContains("sfx/test.ogg: Sound too long: 16777217 frames.")) << logged.logText();
}

// A chain whose links differ in their channel count is refused where the
// decoder meets the other count: its frames are never read as the first's.
TEST_F(MixerOGGTest, AChainThatChangesItsChannelCountIsRefused) {
    const std::string stereo = encodeOgg(2, 22050, sineFrames(2, 22050, 3000, 440.0, 0.5));
    const std::string mono = encodeOgg(1, 22050, sineFrames(1, 22050, 3000, 300.0, 0.5), -1, 777);
    setBytes(stereo + mono);
    MixerOGGstatic whole(&file, false, 1);
    // The whole decode runs into the mono link while it is being constructed, so its error is
    // known straight away.
    EXPECT_TRUE(whole.bError);
    EXPECT_LE(whole.numFloats, 2 * 3000);
    EXPECT_TRUE(logged.logContains("sfx/test.ogg: Unhandled number of channels: 1"));

    setBytes(stereo + mono);
    MixerOGGstream stream(&file, false, 1);
    // The stream opens without an error because its first link is valid stereo. It meets the mono
    // link only while draining, so a caller has to look at bError again after a refill returns
    // false.
    ASSERT_FALSE(stream.bError);
    EXPECT_LE(drain(stream).size(), 2u * 3000u);
    EXPECT_TRUE(stream.bError);
}

}  // namespace
