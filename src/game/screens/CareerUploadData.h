#pragma once
// The record the career upload sends (616 bytes, little-endian): the
// installation's identity (the first 88 bytes of the configuration record),
// the profile's name and number, its career totals and its 39 medal counts,
// sealed with an MD5 keyed by the profile's check value. The digest is the
// upload protocol, not a protection.
#include <cstdint>

class GameConfiguration;
class ProfileData;

class CareerUploadData {
public:
    static constexpr int SIZE = 616;
    static constexpr int NAME_SIZE = 256;
    static constexpr int NUM_MEDAL_COUNTS = 39;
    enum Offset {
        DIGEST = 0,
        IDENTITY = 16,
        IDENTITY_SIZE = 88,
        NAME = 104,
        NUMBER = 360,
        SCORE = 364,
        SCORE_BILLIONS = 368,
        FLIGHT_SECONDS = 372,
        MISSIONS_FLOWN = 376,
        MISSIONS_COMPLETED = 380,
        WAVES_COMPLETED = 384,
        SHOTS_FIRED = 388,
        SHOTS_HIT = 392,
        MISSILES_FIRED = 396,
        LIVES_LOST = 400,
        POWERUPS_DROPPED = 404,
        POWERUPS_COLLECTED = 408,
        FOOD_DROPPED = 412,
        FOOD_COLLECTED = 416,
        COINS_DROPPED = 420,
        COINS_COLLECTED = 424,
        ENEMIES_COUNTED = 428,
        ENEMIES_KILLED = 432,
        ENEMY_HIT_POINTS = 436,
        DAMAGE_DEALT = 440,
        LARGEST_MULTIKILL = 444,
        KEYS_COLLECTED = 448,
        MEDALS = 452,
        RESERVED = 608,
        END = 616,
    };

    uint8_t bytes[SIZE] = {};

    // Zero-filled, then the fields, then the digest over the key and the
    // record with the digest still zero.
    void build(const GameConfiguration& config, const ProfileData& profile);
};
static_assert(CareerUploadData::MEDALS + 4 * CareerUploadData::NUM_MEDAL_COUNTS == CareerUploadData::RESERVED);
static_assert(CareerUploadData::END == CareerUploadData::SIZE && CareerUploadData::SIZE % 8 == 0);
