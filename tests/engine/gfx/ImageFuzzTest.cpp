// Seeded mutation runs over the picture readers, a few seconds each, with the
// same checks as the libFuzzer targets (fuzz/ImageReaderFuzz.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/ImageReaderFuzz.h"
#include "support/PictureFixtures.h"

namespace {

typedef std::vector<uint8_t> Bytes;
// A reader returns null when its checks hold, otherwise a text that says which one failed.
typedef const char* (*Reader)(const uint8_t*, size_t);

Bytes byteCopyOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The same seed gives the same sequence of edits, so a failure can be repeated from the seed and
// the run count.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng(seed) {}

    // One to four edits: bit flips, telling values, 16-bit sizes, cuts,
    // copies and removals of runs.
    Bytes mutate(Bytes b) {
        static const uint8_t telling[] = {0, 1, 2, 8, 10, 24, 32, 0x20, 0x7F, 0x80, 0xC0, 0xD8, 0xD9, 0xFF};
        static const uint16_t sizes[] = {0, 1, 2, 3, 0x7FFF, 0x8000, 0xFFFF, 4096, 16384, 16385};
        const int edits = 1 + pick(4);
        for (int e = 0; e < edits; ++e) {
            // Read again for each edit, since the one before may have changed the length or
            // emptied the input.
            const size_t n = b.size();
            switch (pick(7)) {
                case 0:
                    if (n) b[pick(n)] ^= static_cast<uint8_t>(1u << pick(8));
                    break;
                case 1:
                    if (n) b[pick(n)] = telling[pick(sizeof telling)];
                    break;
                case 2:
                    if (n >= 2) {
                        // The range n - 1 leaves room for the second byte at + 1.
                        const size_t at = pick(n - 1);
                        const uint16_t v = sizes[pick(sizeof sizes / sizeof sizes[0])];
                        // Two separate draws: 4096 = 0x1000 can land as 00 10 or 10 00, the two
                        // byte orders, or as the same byte twice.
                        b[at] = static_cast<uint8_t>(pick(2) ? v : v >> 8);
                        b[at + 1] = static_cast<uint8_t>(pick(2) ? v >> 8 : v);
                    }
                    break;
                case 3:
                    // The new length is at most n - 1, so a cut shortens any input that isn't
                    // empty.
                    b.resize(n ? pick(n) : 0);
                    break;
                case 4:
                    if (n) {
                        // The run stays inside the input: with from = n - 1 its length can only be
                        // 1.
                        const size_t from = pick(n), length = 1 + pick(std::min<size_t>(64, n - from));
                        // Copied out first, because a vector can't insert a range of its own
                        // elements. The target may be n, which appends.
                        const Bytes run(b.begin() + from, b.begin() + from + length);
                        b.insert(b.begin() + pick(n + 1), run.begin(), run.end());
                    }
                    break;
                case 5:
                    if (n) {
                        const size_t from = pick(n), length = 1 + pick(std::min<size_t>(64, n - from));
                        b.erase(b.begin() + from, b.begin() + from + length);
                    }
                    break;
                default:
                    b.push_back(static_cast<uint8_t>(pick(256)));
            }
        }
        return b;
    }

private:
    std::mt19937 rng;
    // The zero test prevents a remainder by zero.
    size_t pick(size_t n) { return n ? rng() % n : 0; }
};

struct Outcome {
    long runs = 0;
    std::string failure;
};

// Every seed unchanged, then mutations for the given time.
Outcome runMutations(Reader reader, const std::vector<Bytes>& seeds, double seconds, uint32_t seed) {
    Outcome out;
    // True means that the reader's checks held, not that a picture came out; a properly refused
    // input counts as true. The failing input is counted in runs too.
    auto decodes = [&](const Bytes& input) {
        ++out.runs;
        if (const char* failure = reader(input.data(), input.size())) {
            out.failure = failure;
            return false;
        }
        return true;
    };
    // The seeds come first and whatever the time limit, so a failure here isn't due to a mutation.
    for (const Bytes& s : seeds)
        if (!decodes(s)) return out;
    Mutator mutator(seed);
    // A steady clock, so a change of the system time can't stretch or cut the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Every mutation starts from an untouched seed, so damage doesn't pile up. The run count
        // takes the seeds in turn, which needs at least one of them.
        if (!decodes(mutator.mutate(seeds[out.runs % seeds.size()]))) break;
    }
    return out;
}

// How many of the inputs decode, to show both paths were taken.
long countDecoded(bool (ImageCodec::*decode)(const uint8_t*, int), const std::vector<Bytes>& inputs) {
    long n = 0;
    for (const Bytes& b : inputs) {
        ImageCodec codec;
        if ((codec.*decode)(b.data(), static_cast<int>(b.size()))) ++n;
    }
    return n;
}

}  // namespace

TEST(ImageFuzz, TgaReaderHoldsUnderMutation) {
    const std::vector<Bytes> seeds = {
        byteCopyOf(makeTga({2, 2}, {rgba(1, 2, 3, 4), rgba(5, 6, 7, 8), rgba(9, 10, 11, 12), rgba(13, 14, 15, 16)})),
        byteCopyOf(makeTga({3, 1, 2, 32, 8, 4}, {rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), 0})),
        byteCopyOf(makeTga({1, 1}, {rgba(7, 7, 7, 7)})),
    };
    EXPECT_EQ(countDecoded(&ImageCodec::decodeTGA, seeds), 3);
    const Outcome o = runMutations(imagefuzz::runTgaReader, seeds, 3.0, 1);
    EXPECT_EQ(o.failure, "") << "after " << o.runs << " inputs";
    // A floor on the count, so that a run which hardly tried anything can't pass.
    EXPECT_GT(o.runs, 1000);
}

TEST(ImageFuzz, JpegReaderHoldsUnderMutation) {
    const std::vector<Bytes> seeds = {
        byteCopyOf(makeJpeg(24, 16, JpegKind::Rgb)),
        byteCopyOf(makeJpeg(16, 8, JpegKind::ProgressiveRgb)),
        byteCopyOf(makeJpeg(8, 8, JpegKind::Grey)),
        byteCopyOf(makeJpeg(8, 8, JpegKind::Cmyk)),
    };
    // Three of four: the grey picture is refused, so mutations start from both outcomes.
    EXPECT_EQ(countDecoded(&ImageCodec::decodeJPG, seeds), 3);
    const Outcome o = runMutations(imagefuzz::runJpegReader, seeds, 4.0, 2);
    EXPECT_EQ(o.failure, "") << "after " << o.runs << " inputs";
    EXPECT_GT(o.runs, 500);
}
