#pragma once
// The file form of the user's fixed-size records: the record compressed with
// zlib, prefixed with its length and sealed with an MD5 digest keyed by the
// file's name and the caller's key text.
//
//   0   32  product id, NUL-terminated UTF-8 (not read back)
//   32  16  version, NUL-terminated UTF-8 (not read back)
//   48  16  MD5 of the key's 4 bytes followed by every byte from 64 on
//   64  4   record length, signed, little-endian, greater than 0
//   68  ... the record as a zlib stream
#include <cstdint>
#include <string>

#include "platform/ByteBuffer.h"

class SealedBlock {
public:
    enum {
        PRODUCT_ID_POSITION = 0,
        VERSION_POSITION = 32,
        DIGEST_POSITION = 48,
        LENGTH_POSITION = 64,
        DATA_POSITION = 68,
    };
    // Files and records beyond these are refused before anything is allocated for them.
    static constexpr int MAX_FILE_SIZE = 16 << 20;
    static constexpr int MAX_RECORD_LENGTH = 64 << 20;

    enum Problem {
        PROBLEM_NONE,
        PROBLEM_NO_FILE,         // the file does not open
        PROBLEM_FILE_TOO_LARGE,  // larger than MAX_FILE_SIZE
        PROBLEM_SHORT_READ,      // fewer bytes than the file's length
        PROBLEM_TOO_SHORT,       // no room for a record
        PROBLEM_DIGEST,          // wrong key, wrong name or changed bytes
        PROBLEM_BAD_LENGTH,      // record length 0 or less, or more than the data can hold
        PROBLEM_WRONG_LENGTH,    // record length other than the caller expects
        PROBLEM_BAD_DATA,        // the zlib stream does not inflate to the record length
        PROBLEM_EMPTY,           // nothing to seal
        PROBLEM_WRITE,           // the file could not be written
    };

    // The file bytes after seal; the plain record after unseal.
    ByteBuffer contents;
    // Written into the header by seal.
    std::wstring productId;
    std::wstring version;
    // Why the last operation failed.
    Problem problem = PROBLEM_NONE;

    // The product id and version of this program.
    SealedBlock();
    virtual ~SealedBlock() = default;
    SealedBlock(const SealedBlock&) = delete;
    SealedBlock& operator=(const SealedBlock&) = delete;

    int size() const { return contents.length; }

    bool seal(const void* data, int length, uint32_t key);
    // expectedLength > 0: any other record length is refused before inflating.
    bool unseal(const void* bytes, int n, uint32_t key, int expectedLength = 0);
    // Writes the contents through SafeFileWriter; the old file stays when
    // anything fails.
    bool writeToFile(const std::wstring& path);
    bool readFromFile(const std::wstring& path, uint32_t key, int expectedLength = 0);

    // The hash of the file name (without folder) followed by the key text.
    static uint32_t makeKey(const std::wstring& fileName, const std::wstring& keyText);
    static const wchar_t* describe(Problem problem);

private:
    bool fail(Problem what);
};
