/*
 * Packs a player's career into the fixed byte record that gets uploaded. One build call clears the
 * buffer, copies in a slice of the serialised configuration, the profile's name and number and the
 * counters, and finally computes the digest over the result. The offsets in the header decide
 * where each value lands, so the fields may be written in any order, but the digest has to come
 * last.
 */
#include "game/screens/CareerUploadData.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/GameConfiguration.h"
#include "app/ProfileData.h"
#include "app/RecordBytes.h"
#include "platform/Md5.h"

static_assert(static_cast<int>(CareerUploadData::IDENTITY_SIZE) == static_cast<int>(GameConfiguration::HIGHSCORES));
static_assert(CareerUploadData::NUM_MEDAL_COUNTS == ProfileData::NUM_DIFFICULTIES * ProfileData::NUM_MEDALS);

namespace {

// Whole seconds; a stored time that is no number or out of range counts as 0
// or the largest count.
int32_t wholeSeconds(double seconds) {
    // The negated test also catches NaN, for which every comparison is false; both limits are
    // checked before the cast because converting an out-of-range double to an integer is
    // undefined.
    if (!(seconds > 0.0)) return 0;
    if (seconds >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(seconds));
}

// The name's bytes up to its end, at most NAME_SIZE - 1 so that a zero
// follows, not cutting a UTF-8 sequence.
int nameLength(const char* name) {
    int length = static_cast<int>(strnlen(name, CareerUploadData::NAME_SIZE - 1));
    // A nonzero byte at index 255 means the name was cut. If that byte continues a sequence, the
    // loop steps back to its lead byte: with a two-byte character at 254 and 255, length becomes
    // 254 and the whole character is dropped.
    if (length == CareerUploadData::NAME_SIZE - 1 && name[length] != 0)
        while (length > 0 && (static_cast<uint8_t>(name[length]) & 0xC0) == 0x80) --length;
    return length;
}

}  // namespace

void CareerUploadData::build(const GameConfiguration& config, const ProfileData& profile) {
    // Clearing first also removes the digest of an earlier build, so building twice from the same
    // data gives the same bytes.
    memset(bytes, 0, sizeof bytes);
    RecordBytes out(bytes, SIZE);

    // The configuration is serialised whole into a scratch buffer, since the record takes just its
    // leading bytes.
    std::vector<uint8_t> stored(GameConfiguration::SIZE);
    config.write(stored.data());
    out.putBytes(IDENTITY, stored.data(), IDENTITY_SIZE);
    out.putBytes(NAME, profile.name, nameLength(profile.name));
    out.putU32(NUMBER, profile.number);

    const Stats& career = profile.career;
    const struct {
        int offset;
        const Counter& counter;
    } counts[] = {
        {SCORE, career.score},
        {SCORE_BILLIONS, career.scoreBillions},
        {MISSIONS_FLOWN, career.missionsFlown},
        {MISSIONS_COMPLETED, career.missionsCompleted},
        {WAVES_COMPLETED, career.wavesFlown},
        {SHOTS_FIRED, career.shotsFired},
        {SHOTS_HIT, career.shotsImpacted},
        {MISSILES_FIRED, career.missilesUsed},
        {LIVES_LOST, career.livesLost},
        {POWERUPS_DROPPED, career.powerupsSpawned},
        {POWERUPS_COLLECTED, career.powerupsCollected},
        {FOOD_DROPPED, career.foodSpawned},
        {FOOD_COLLECTED, career.foodCollected},
        {COINS_DROPPED, career.coinsSpawned},
        {COINS_COLLECTED, career.coinsCollected},
        {ENEMIES_COUNTED, career.enemiesSpawned},
        {ENEMIES_KILLED, career.enemiesKilled},
        {ENEMY_HIT_POINTS, career.enemyHitPointsSpawned},
        {DAMAGE_DEALT, career.enemyDamageDealt},
        {LARGEST_MULTIKILL, career.largestMultikill},
        {KEYS_COLLECTED, career.keysCollected},
    };
    for (const auto& count : counts) out.putI32(count.offset, count.counter.get());
    out.putI32(FLIGHT_SECONDS, wholeSeconds(career.playTime));
    // The medal counters follow the keys' counter, difficulty by difficulty.
    for (int i = 0; i < NUM_MEDAL_COUNTS; ++i) out.putI32(MEDALS + 4 * i, profile.counters[1 + i].get());

    // Any field changed after this point would no longer match the digest.
    const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(profile.productChecksum), bytes, SIZE);
    memcpy(bytes + DIGEST, digest.bytes, sizeof digest.bytes);
}
