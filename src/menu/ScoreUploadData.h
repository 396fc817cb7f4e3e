#pragma once
// The record the score upload sends: the installation's identity (the first
// 88 bytes of the configuration record) and the ten hall of fame entries as
// stored, sealed with a keyed MD5 that a receiver checks with the first 16
// bytes zeroed. The digest is the upload protocol, not a protection.
#include <cstdint>

class GameConfiguration;

class ScoreUploadData {
public:
    static constexpr int SIZE = 3072;
    static constexpr uint32_t UPLOAD_KEY = 0x9e7bd0c3u;
    enum Offset {
        DIGEST = 0,
        IDENTITY = 16,
        IDENTITY_SIZE = 88,
        ENTRIES = 104,
        TIME = 3064,
    };

    uint8_t bytes[SIZE] = {};

    // Zero-filled, then the configuration's identity and entries, then the digest.
    void build(const GameConfiguration& config);
};
static_assert(ScoreUploadData::SIZE % 8 == 0);
