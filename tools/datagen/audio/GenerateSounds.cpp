// datagen::generateSounds: every row of the sound table, synthesised and
// encoded, one file per distinct path.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SoundTable.h"
#include "VorbisEncoder.h"
#include "datagen/GeneratedData.h"

namespace datagen {

namespace {

constexpr float QUALITY = 0.3f;
constexpr float MAX_PEAK = 0.9f;

// The stream serial number of a file: a hash of its path, so it is fixed and
// differs between files.
int serialFor(const std::string& file) {
    uint32_t h = 2166136261u;
    for (unsigned char c : file)
        h = (h ^ c) * 16777619u;
    return static_cast<int>(h & 0x7FFFFFFF);
}

}  // namespace

ArchiveContent generateSounds() {
    // 1. One job per distinct file: music first, then the sounds.
    std::vector<std::function<AudioClip()>> jobs;
    ArchiveContent content;
    std::set<std::string> files;
    for (const MusicRow& row : SoundTable::music()) {
        if (!files.insert(row.file).second)
            continue;
        content.files.push_back({row.file, {}});
        const Piece piece = row.piece;
        jobs.push_back([piece] { return MusicComposer::render(piece); });
    }
    for (const SoundRow& row : SoundTable::sounds()) {
        if (!files.insert(row.file).second)
            continue;
        content.files.push_back({row.file, {}});
        const SoundRow* r = &row;
        jobs.push_back([r] { return SoundRecipes::render(r->recipe, r->params, r->bLoops); });
    }

    // 2. Render and encode on a few threads; each file lands in its own slot,
    // so the result does not depend on the order they finish in.
    std::atomic<size_t> next{0};
    auto work = [&] {
        const VorbisEncoder encoder(QUALITY);
        for (size_t i = next++; i < jobs.size(); i = next++) {
            AudioClip clip = jobs[i]();
            const int serial = serialFor(content.files[i].name);
            std::vector<uint8_t> bytes = encoder.encode(clip, serial);
            // Lossy coding lets noisy peaks overshoot: bring the decoded
            // peak back under full scale.
            const float peak = VorbisEncoder::decodedPeak(bytes);
            if (peak > MAX_PEAK) {
                for (float& v : clip.samples)
                    v *= MAX_PEAK * 0.97f / peak;
                bytes = encoder.encode(clip, serial);
            }
            content.files[i].bytes = std::move(bytes);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return content;
}

}  // namespace datagen
