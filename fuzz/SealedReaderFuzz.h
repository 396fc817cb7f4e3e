#pragma once
// The sealed block reader as the fuzz target and the mutation test drive it:
// the bytes are a sealed file. Each input is unsealed as it is and again with
// a correct digest put over it, so that the length and inflate steps see the
// mutations too; both with and without an expected record length.
//
// Checked on every input: a refused block leaves no contents and names its
// problem; an accepted one holds exactly the record length it states (and the
// expected one, when given).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/io/SealedBlock.h"
#include "engine/core/io/WadFormat.h"
#include "platform/Md5.h"

namespace sealedfuzz {

inline uint32_t key() { return SealedBlock::makeKey(L"profiles.dat", L"fuzz"); }

// The failed check, or nullptr.
inline const char* runSealedReader(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(SealedBlock::MAX_FILE_SIZE)) return nullptr;
    std::vector<uint8_t> bytes(data, data + size);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            if (bytes.size() < SealedBlock::DATA_POSITION) break;
            const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(key()), bytes.data() + 64,
                                                     static_cast<int>(bytes.size() - 64));
            memcpy(bytes.data() + SealedBlock::DIGEST_POSITION, digest.bytes, sizeof digest.bytes);
        }
        for (int expected : {0, 100}) {
            SealedBlock block;
            const bool bOk = block.unseal(bytes.data(), static_cast<int>(bytes.size()), key(), expected);
            if (bOk != (block.problem == SealedBlock::PROBLEM_NONE)) return "result and problem disagree";
            if (!bOk) {
                if (block.size() != 0) return "refused block keeps contents";
                continue;
            }
            if (static_cast<uint32_t>(block.size()) != WadFormat::readU32(bytes.data() + SealedBlock::LENGTH_POSITION))
                return "contents differ from the record length";
            if (expected && block.size() != expected) return "record length differs from the expected one";
        }
    }
    return nullptr;
}

}  // namespace sealedfuzz
