/*
 * Sorts a reply by its first bytes and fills the result fields from it. A reply that begins with
 * the magic must pass the length and digest checks before its ini text is read, and it never falls
 * back to plain text. Other replies need a printable start and become console lines only, leaving
 * bUsable false. Text from either form goes through cleanLine before it is stored.
 */
#include "menu/NetTestReply.h"

#include <cstring>

#include "engine/core/io/MemoryIniFile.h"
#include "fx/TextLine.h"
#include "platform/Md5.h"
#include "platform/WideText.h"

namespace {
// Assembles the number lowest byte first, whatever the machine's byte order or the pointer's
// alignment.
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

std::unique_ptr<ByteBuffer> NetTestReply::decodeDigestedReply(const uint8_t* bytes, int length) {
    if (!bytes || length < HEADER_SIZE) return nullptr;
    if (readU32(bytes) != MAGIC) return nullptr;
    // Compared in 64 bits: a length field near 2^31 must not wrap.
    const int64_t payloadLength = static_cast<int64_t>(static_cast<int32_t>(readU32(bytes + 4)));
    // The field must match exactly, so a reply of 30 bytes has to state 6. Both cut-off replies
    // and trailing bytes are refused, and a negative field cannot match.
    if (payloadLength != static_cast<int64_t>(length) - HEADER_SIZE) return nullptr;
    const int n = static_cast<int>(payloadLength);
    // The digest at bytes 8 to 23 covers the payload alone, not the magic or the length.
    const Md5Digest digest = md5Digest(bytes + HEADER_SIZE, n);
    if (std::memcmp(digest.bytes, bytes + 8, sizeof digest.bytes) != 0) return nullptr;
    auto payload = std::make_unique<ByteBuffer>();
    payload->assign(bytes + HEADER_SIZE, n);
    return payload;
}

bool NetTestReply::readMasterServer(const std::wstring& value, NetAddress* address) {
    // Parsed into a local so that a refused value leaves the caller's address as it was.
    NetAddress read;
    if (!NetAddress::parseNumeric(value, &read) || !NetAddress::isUsableRemote(read)) return false;
    *address = read;
    return true;
}

std::wstring NetTestReply::cleanLine(const std::wstring& text) {
    std::wstring line = TextLine::cleanOutsideText(text);
    // Cut after cleaning, so removed characters do not count towards the limit.
    if (line.size() > MAX_LINE_LENGTH) line.resize(MAX_LINE_LENGTH);
    return line;
}

void NetTestReply::read(const uint8_t* bytes, int length) {
    // Everything is reset first, so an object can be reused without keeping results of an earlier
    // reply.
    bUsable = false;
    masterServer = NetAddress();
    lines.clear();
    problem.clear();
    if (!bytes || length <= 0) {
        problem = L"Received unprintable reply!";
        return;
    }
    if (length >= 4 && readU32(bytes) == MAGIC) return readDigested(bytes, length);
    // Only the first four bytes are tested, or fewer in a shorter reply; a line feed among them
    // already refuses it.
    for (int i = 0; i < length && i < 4; ++i) {
        if (bytes[i] < 0x20 || bytes[i] >= 0x80) {
            problem = L"Received unprintable reply!";
            return;
        }
    }
    readPlain(bytes, length);
}

void NetTestReply::readDigested(const uint8_t* bytes, int length) {
    const std::unique_ptr<ByteBuffer> payload = decodeDigestedReply(bytes, length);
    if (!payload) {
        problem = L"Could not decode reply!";
        return;
    }
    MemoryIniFile ini(*payload);
    // The two keys are independent: a message is still kept when the server is absent or refused,
    // and bUsable then stays false.
    if (ini.exists(L"", L"masterServer")) bUsable = readMasterServer(ini.getString(L"", L"masterServer"), &masterServer);
    if (ini.exists(L"", L"message")) lines.push_back(cleanLine(ini.getString(L"", L"message")));
}

void NetTestReply::readPlain(const uint8_t* bytes, int length) { lines = plainLines(bytes, length); }

std::vector<std::wstring> NetTestReply::plainLines(const uint8_t* bytes, int length) {
    std::vector<std::wstring> result;
    const std::vector<std::wstring> pieces = splitString(decodeText(ByteBuffer(bytes, length)), L'\n');
    for (const std::wstring& piece : pieces) {
        // Stops before cleaning further pieces; with 100 lines the first 64 are kept.
        if (static_cast<int>(result.size()) == MAX_LINES) break;
        result.push_back(cleanLine(piece));
    }
    return result;
}
