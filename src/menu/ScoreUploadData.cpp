/*
 * Serialises the configuration, copies two slices of it into a zeroed fixed-size record and seals
 * that with a digest.
 */
#include "menu/ScoreUploadData.h"

#include <cstring>
#include <vector>

#include "app/GameConfiguration.h"
#include "platform/Md5.h"

static_assert(ScoreUploadData::ENTRIES + GameConfiguration::NUM_HIGHSCORES * HIGHSCOREENTRY::SIZE ==
              ScoreUploadData::TIME);
static_assert(static_cast<int>(ScoreUploadData::IDENTITY_SIZE) == static_cast<int>(GameConfiguration::HIGHSCORES));

void ScoreUploadData::build(const GameConfiguration& config) {
    std::vector<uint8_t> stored(GameConfiguration::SIZE);
    config.write(stored.data());
    memset(bytes, 0, sizeof bytes);
    memcpy(bytes + IDENTITY, stored.data(), IDENTITY_SIZE);
    memcpy(bytes + ENTRIES, stored.data() + GameConfiguration::HIGHSCORES,
           GameConfiguration::NUM_HIGHSCORES * HIGHSCOREENTRY::SIZE);
    // This must come last: the digest covers the whole record while its own 16 bytes are still
    // zero, so changing a byte afterwards breaks the seal.
    const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(UPLOAD_KEY), bytes, SIZE);
    memcpy(bytes + DIGEST, digest.bytes, sizeof digest.bytes);
}
