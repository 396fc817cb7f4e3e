/*
 * Turns a record into a digest-protected zlib block and back, using contents both as the result of
 * each step and as the source for writing. Saving is seal followed by writeToFile; loading is
 * readFromFile, which passes the raw bytes to unseal and ends with the plain record in contents.
 * writeToFile stores whatever contents holds, so it belongs after seal and not after a load. Both
 * directions need the same key. Checks run from cheap to costly, and a failed one goes through
 * fail, which leaves contents empty.
 */
#include "engine/core/io/SealedBlock.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/io/SafeFileWriter.h"
#include "engine/core/io/WadFormat.h"
#include "engine/core/object/RuntimeClass.h"
#include "platform/FileStream.h"
#include "platform/Md5.h"
#include "platform/Platform.h"
#include "platform/Utf8Field.h"

SealedBlock::SealedBlock() : productId(OQA_PRODUCT_ID), version(OQA_VERSION) {}

// The constant false lets a check report, clean up and leave in one return statement.
bool SealedBlock::fail(Problem what) {
    contents.clear();
    problem = what;
    return false;
}

// Because the name is hashed in, a sealed file that is renamed will normally fail its digest check
// when read under the new name.
uint32_t SealedBlock::makeKey(const std::wstring& fileName, const std::wstring& keyText) {
    return hashClassName((fileName + keyText).c_str());
}

// The data must not lie inside contents, which is emptied before the data is read.
bool SealedBlock::seal(const void* data, int length, uint32_t key) {
    contents.clear();
    problem = PROBLEM_NONE;
    if (!data || length <= 0) return fail(PROBLEM_EMPTY);
    // A record that could not be loaded back is not written.
    if (length > MAX_RECORD_LENGTH) return fail(PROBLEM_BAD_LENGTH);

    // The record, compressed behind room for the header and the length.
    uLongf compressedLength = compressBound(static_cast<uLong>(length));
    // compressBound gives the worst case, so compress cannot run out of room even when the record
    // does not shrink.
    ByteBuffer block(static_cast<int>(DATA_POSITION + compressedLength));
    if (block.length == 0) return fail(PROBLEM_EMPTY);
    memset(block.data, 0, DATA_POSITION);
    // compressedLength goes in as the room available and comes back as the bytes used; everything
    // below relies on the second meaning.
    if (compress(block.data + DATA_POSITION, &compressedLength, static_cast<const Bytef*>(data),
                 static_cast<uLong>(length)) != Z_OK)
        return fail(PROBLEM_BAD_DATA);
    // Must precede the digest, which covers this field. A 100-byte record that compresses to 40
    // bytes gives a record part of 44 and a file of 108.
    WadFormat::writeU32(block.data + LENGTH_POSITION, static_cast<uint32_t>(length));
    const int recordPartLength = static_cast<int>(4 + compressedLength);

    // The header: texts and the digest over the record part.
    toUtf8Field32(reinterpret_cast<char*>(block.data + PRODUCT_ID_POSITION), productId);
    toUtf8Field16(reinterpret_cast<char*>(block.data + VERSION_POSITION), version);
    const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(key), block.data + LENGTH_POSITION, recordPartLength);
    memcpy(block.data + DIGEST_POSITION, digest.bytes, sizeof digest.bytes);

    // Cuts off the unused tail of the worst-case buffer.
    contents.assign(block.data, LENGTH_POSITION + recordPartLength);
    return true;
}

bool SealedBlock::unseal(const void* bytes, int n, uint32_t key, int expectedLength) {
    contents.clear();
    problem = PROBLEM_NONE;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    // Exactly 68 bytes pass here but leave no compressed data, so the ratio check below refuses
    // them: no positive length fits 0 * 1032.
    if (!in || n < DATA_POSITION) return fail(PROBLEM_TOO_SHORT);

    // The digest covers everything from the record length on.
    const Md5Digest digest = md5DigestSalted(static_cast<int32_t>(key), in + LENGTH_POSITION, n - LENGTH_POSITION);
    // Tested before the length field is interpreted, so a wrong key is reported as such and not as
    // an odd length.
    if (memcmp(digest.bytes, in + DIGEST_POSITION, sizeof digest.bytes) != 0) return fail(PROBLEM_DIGEST);

    // The record length, checked before anything is allocated or inflated.
    const int32_t recordLength = static_cast<int32_t>(WadFormat::readU32(in + LENGTH_POSITION));
    const int64_t dataLength = n - DATA_POSITION;
    // Ten data bytes can claim at most 10320 record bytes. The product is taken in 64 bits because
    // it can exceed an int.
    if (recordLength <= 0 || recordLength > MAX_RECORD_LENGTH ||
        recordLength > dataLength * static_cast<int64_t>(WAD_MAX_INFLATE_RATIO))
        return fail(PROBLEM_BAD_LENGTH);
    if (expectedLength > 0 && recordLength != expectedLength) return fail(PROBLEM_WRONG_LENGTH);

    // The record.
    ByteBuffer record(recordLength);
    if (record.length != recordLength) return fail(PROBLEM_BAD_LENGTH);
    uLongf inflatedLength = static_cast<uLongf>(recordLength);
    // A stream longer than the record fails inside uncompress, but a shorter one returns Z_OK with
    // a smaller count, hence the second comparison.
    if (uncompress(record.data, &inflatedLength, in + DATA_POSITION, static_cast<uLong>(dataLength)) != Z_OK ||
        inflatedLength != static_cast<uLongf>(recordLength))
        return fail(PROBLEM_BAD_DATA);
    contents = std::move(record);
    return true;
}

bool SealedBlock::writeToFile(const std::wstring& path) {
    problem = PROBLEM_NONE;
    // A failed seal also ends here, and its own problem is replaced by PROBLEM_EMPTY; read problem
    // before calling this.
    if (contents.length == 0) return fail(PROBLEM_EMPTY);
    if (!SafeFileWriter::writeFile(path, contents.data, contents.length)) {
        // Set directly instead of through fail, so the sealed bytes survive and the write can be
        // tried again.
        problem = PROBLEM_WRITE;
        return false;
    }
    return true;
}

bool SealedBlock::readFromFile(const std::wstring& path, uint32_t key, int expectedLength) {
    contents.clear();
    problem = PROBLEM_NONE;
    FileStream file(path, FileStream::MODE_READ);
    if (!file.isOpen) return fail(PROBLEM_NO_FILE);
    if (file.size > MAX_FILE_SIZE) return fail(PROBLEM_FILE_TOO_LARGE);
    ByteBuffer bytes(file.size);
    if (bytes.length != file.size) return fail(PROBLEM_FILE_TOO_LARGE);
    // An empty file skips the read and is reported by unseal as too short.
    if (bytes.length > 0 && file.read(bytes.data, bytes.length) != bytes.length) return fail(PROBLEM_SHORT_READ);
    file.close();
    return unseal(bytes.data, bytes.length, key, expectedLength);
}

const wchar_t* SealedBlock::describe(Problem what) {
    // Without a default case, compilers can warn when a new Problem has no text; the return after
    // the switch catches values outside the enum.
    switch (what) {
        case PROBLEM_NONE: return L"no problem";
        case PROBLEM_NO_FILE: return L"the file does not open";
        case PROBLEM_FILE_TOO_LARGE: return L"the file is too large";
        case PROBLEM_SHORT_READ: return L"short read";
        case PROBLEM_TOO_SHORT: return L"the file is too short";
        case PROBLEM_DIGEST: return L"the digest does not match";
        case PROBLEM_BAD_LENGTH: return L"the record length is impossible";
        case PROBLEM_WRONG_LENGTH: return L"the record length is not the expected one";
        case PROBLEM_BAD_DATA: return L"the compressed record is damaged";
        case PROBLEM_EMPTY: return L"there is nothing to seal";
        case PROBLEM_WRITE: return L"the file could not be written";
    }
    return L"unknown problem";
}
