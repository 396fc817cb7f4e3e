/*
 * Generates the whole sound archive once, decodes each file from memory with vorbisfile and checks
 * the samples that come out. The fixture keeps the archive and a map from file path to decoded
 * sound, and its tests read both without changing them. Encoded bytes pass through a small set of
 * read, seek and tell callbacks into a Decoded, which the peak and loop checks then examine. Two
 * further tests feed raw clips into the same checks, one without the codec and one through the
 * encoder alone.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datagen/GeneratedData.h"
#include "datagen/audio/SoundTable.h"
#include "datagen/audio/VorbisEncoder.h"

using namespace datagen;

namespace {

// The default state stands for a failed decode: bOk is false, and with no channels both frames()
// and peak() give 0. decode() and file() hand it out when there is nothing to show.
struct Decoded {
    bool bOk = false;
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // interleaved

    // A frame is one sample per channel, so 4410 stereo samples are 2205 frames. The test for zero
    // channels keeps a failed decode from dividing by zero.
    int frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
    float peak() const {
        float p = 0.0f;
        for (float v : samples)
            p = std::max(p, std::fabs(v));
        return p;
    }
};

// Borrows the bytes, so the vector must outlive the OggVorbis_File that reads through it.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

// Follows fread: the result counts whole items, and the integer division drops a partial one. With
// size 4, count 10 and 18 bytes left, min(40, 18) / 4 gives 4 items, and the position moves on by
// 16.
size_t readBytes(void* to, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    // seekBytes accepts a position past the end. The comparison catches that here, before the
    // unsigned subtraction below could wrap round to a huge length.
    if (size == 0 || r->position >= r->bytes->size())
        return 0;
    const size_t n = std::min(size * count, r->bytes->size() - r->position) / size;
    std::memcpy(to, r->bytes->data() + r->position, n * size);
    r->position += n * size;
    return n;
}

// A target before the start is refused with -1 and leaves the position as it was. One past the end
// is accepted, and the next read reports the end of the data.
int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->position)
                                                  : static_cast<ogg_int64_t>(r->bytes->size());
    if (base + offset < 0)
        return -1;
    r->position = static_cast<size_t>(base + offset);
    return 0;
}

long tellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->position); }

Decoded decode(const std::vector<uint8_t>& bytes) {
    Decoded d;
    Reader reader{&bytes};
    OggVorbis_File vf;
    // The order is read, seek, close, tell. The null close leaves the source alone in ov_clear,
    // and having seek and tell makes the stream seekable, which ov_pcm_total needs.
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0)
        return d;
    const vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    // n counts frames, is 0 at the end and negative on an error, so a damaged stream also ends the
    // loop. vorbisfile keeps one array per channel in a buffer of its own, which is why the
    // samples are copied out, interleaved, before the next call.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.channels; ++c)
                d.samples.push_back(pcm[c][i]);
    // Success needs a clean end and as many frames as the stream declares, so a cut-off file
    // fails. This has to come before ov_clear, which empties vf.
    d.bOk = n == 0 && ov_pcm_total(&vf, -1) == d.frames();
    ov_clear(&vf);
    return d;
}

// A click at the loop point: the step from the last frame to the first is
// larger than any step just before or after it, beyond `tolerance`.
bool loopClicks(const Decoded& d, float tolerance = 0.01f) {
    const int n = d.frames();
    const int near = 32;
    for (int c = 0; c < d.channels; ++c) {
        // Wraps round the loop: with 2000 frames, at(-1) is frame 1999 and at(2000) is frame 0.
        // The lowest index asked for is -32, so the clip needs at least 32 frames for the sum to
        // stay non-negative.
        auto at = [&](int i) { return d.samples[static_cast<size_t>((i + n) % n) * d.channels + c]; };
        // The largest of the 63 steps around the join. The step at i = -1, from the last frame to
        // the first, is left out because it is the one being judged.
        float neighbourhood = 0.0f;
        for (int i = -near; i < near; ++i)
            if (i != -1)
                neighbourhood = std::max(neighbourhood, std::fabs(at(i + 1) - at(i)));
        // The limit scales with the neighbouring steps, so a loud, bright sound may take a larger
        // step at its join than a quiet one. The tolerance keeps near-silent joins from counting
        // as clicks.
        if (std::fabs(at(0) - at(-1)) > 1.5f * neighbourhood + tolerance)
            return true;
    }
    return false;
}

class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content = new ArchiveContent(generateSounds());
        decoded = new std::map<std::string, Decoded>();
        // A repeated path would overwrite its earlier entry here, so duplicates have to be looked
        // for in content->files and not in this map.
        for (const GeneratedFile& f : content->files)
            (*decoded)[f.name] = decode(f.bytes);
    }
    static void TearDownTestSuite() {
        delete decoded;
        delete content;
        decoded = nullptr;
        content = nullptr;
    }

    // An unknown path gives the empty Decoded, so the caller's assertion on bOk or frames() fails
    // instead of the end iterator being read.
    static const Decoded& file(const std::string& name) {
        static const Decoded none;
        const auto it = decoded->find(name);
        return it == decoded->end() ? none : it->second;
    }

    static ArchiveContent* content;
    static std::map<std::string, Decoded>* decoded;
};

ArchiveContent* GeneratedSounds::content = nullptr;
std::map<std::string, Decoded>* GeneratedSounds::decoded = nullptr;

TEST(SoundLoopCheck, FindsAJumpAtTheLoopPoint) {
    // 10.25 cycles of a sine in the loop: the end does not lead into the start.
    Decoded clicking;
    Decoded smooth;
    clicking.channels = smooth.channels = 1;
    for (int i = 0; i < 2000; ++i) {
        // After 10.25 cycles the sine stands near its top, so the join steps from about 0.5 to 0,
        // while a normal step is at most 0.016 and the limit about 0.034. With 10 whole cycles the
        // join is a step like the others, about 0.016.
        clicking.samples.push_back(0.5f * std::sin(2.0f * 3.14159265f * 10.25f * i / 2000.0f));
        smooth.samples.push_back(0.5f * std::sin(2.0f * 3.14159265f * 10.0f * i / 2000.0f));
    }
    EXPECT_TRUE(loopClicks(clicking));
    EXPECT_FALSE(loopClicks(smooth));
}

TEST_F(GeneratedSounds, EveryRowHasAFileThatDecodesAtItsRateWithoutClipping) {
    std::set<std::string> rowFiles;
    for (const SoundRow& row : SoundTable::sounds())
        rowFiles.insert(row.file);
    for (const MusicRow& row : SoundTable::music())
        rowFiles.insert(row.file);
    std::set<std::string> files;
    for (const GeneratedFile& f : content->files)
        EXPECT_TRUE(files.insert(f.name).second) << f.name;  // one file per path
    // Equal sets rule out both a row without a file and a file without a row. Rows may share a
    // file, since the set keeps each path once.
    EXPECT_EQ(files, rowFiles);

    size_t total = 0;
    for (const GeneratedFile& f : content->files) {
        SCOPED_TRACE(f.name);
        total += f.bytes.size();
        const Decoded& d = file(f.name);
        ASSERT_TRUE(d.bOk);
        EXPECT_TRUE(d.channels == 1 || d.channels == 2);
        EXPECT_EQ(d.rate, 22050);
        EXPECT_GT(d.frames(), 0);
        EXPECT_LT(d.peak(), 1.0f);
        if (f.name == "sfx/silence.ogg") {
            EXPECT_LT(d.peak(), 1e-4f);
        } else {
            EXPECT_GT(d.peak(), 0.2f);  // nothing else is blank
        }
    }
    // 20 MiB, or 20971520 bytes, for all the encoded files together.
    EXPECT_LT(total, 20u << 20);
}

TEST_F(GeneratedSounds, LoopsJoinWithoutAClickAndOneShotsEndAtRest) {
    for (const SoundRow& row : SoundTable::sounds()) {
        SCOPED_TRACE(row.name);
        const Decoded& d = file(row.file);
        ASSERT_GT(d.frames(), 0);
        if (row.bLoops) {
            // The codec's own error shows at the ends too.
            EXPECT_FALSE(loopClicks(d, 0.06f));
        } else {
            // A one-shot stops here with nothing to follow it, so a last sample far from zero
            // would be heard as a click.
            EXPECT_LT(std::fabs(d.samples.back()), 0.02f);
        }
    }
    for (const MusicRow& row : SoundTable::music()) {
        SCOPED_TRACE(row.name);
        const Decoded& d = file(row.file);
        ASSERT_GT(d.frames(), 0);
        // The cast keeps the fraction that integer division would drop. At 22050 Hz, 176400 frames
        // are exactly 8 seconds.
        const double seconds = static_cast<double>(d.frames()) / d.rate;
        if (row.bLoops) {
            EXPECT_FALSE(loopClicks(d, 0.06f));
            EXPECT_GE(seconds, 8.0);
            EXPECT_LE(seconds, 20.0);
        } else {
            EXPECT_LE(seconds, 8.0);
            EXPECT_LT(std::fabs(d.samples.back()), 0.02f);
        }
    }
}

// Checks the rendered clips before encoding, so the tighter default tolerance of 0.01 applies, and
// a failure here points at the recipe or composer and not at the codec.
TEST(SoundRecipes, LoopsAreMadeToJoinExactly) {
    auto asDecoded = [](const AudioClip& clip) {
        Decoded d;
        d.channels = clip.channels;
        d.rate = clip.rate;
        d.samples = clip.samples;
        return d;
    };
    for (const SoundRow& row : SoundTable::sounds()) {
        if (!row.bLoops)
            continue;
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(loopClicks(asDecoded(SoundRecipes::render(row.recipe, row.params, true))));
    }
    // These pieces are listed by hand and not taken from the music table, so a new looping piece
    // has to be added here to be covered.
    for (const Piece piece : {Piece::Theme, Piece::Boss, Piece::Villain, Piece::Ingame1, Piece::Ingame2,
                              Piece::Ingame3, Piece::Win, Piece::WindHowl}) {
        SCOPED_TRACE(static_cast<int>(piece));
        EXPECT_FALSE(loopClicks(asDecoded(MusicComposer::render(piece))));
    }
}

TEST(VorbisEncoder, SilenceStaysSilentAndOddFormatsAreRefused) {
    AudioClip clip;
    clip.rate = 22050;
    clip.channels = 1;
    clip.samples.assign(2205, 0.0f);
    const VorbisEncoder encoder;
    const Decoded d = decode(encoder.encode(clip, 1));
    ASSERT_TRUE(d.bOk);
    // A tenth of a second at 22050 Hz. The count must match exactly, so padding from the codec's
    // blocks may not show in the decoded length.
    EXPECT_EQ(d.frames(), 2205);
    EXPECT_EQ(d.peak(), 0.0f);

    clip.channels = 3;
    clip.samples.assign(3 * 100, 0.0f);
    // An empty result is how the encoder reports a refusal.
    EXPECT_TRUE(encoder.encode(clip, 1).empty());
}

TEST_F(GeneratedSounds, TwoRunsGiveTheSameBytes) {
    const ArchiveContent again = generateSounds();
    ASSERT_EQ(again.files.size(), content->files.size());
    for (size_t i = 0; i < again.files.size(); ++i) {
        SCOPED_TRACE(again.files[i].name);
        EXPECT_EQ(again.files[i].name, content->files[i].name);
        // Comparing inside EXPECT_TRUE keeps the contents of the files out of the failure message.
        EXPECT_TRUE(again.files[i].bytes == content->files[i].bytes);
    }
    EXPECT_TRUE(again.pictures.empty());
}

}  // namespace
