#pragma once
// The connection test's reply reader as the fuzz target and the mutation
// test drive it: the bytes are read once as the whole reply, and once as
// the payload of a digested reply with a correct header, so that mutants
// reach the ini text and the master server address.
//
// Checked on every input: a problem is named exactly when the reply gives
// nothing to show; at most 64 lines, each at most 256 characters and free
// of control characters; a usable reply names an address one may send to,
// any other leaves 0.0.0.0:0; a correct header always decodes to exactly
// the payload. AddressSanitizer reports any read past the reply's end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "menu/NetTestReply.h"
#include "platform/Md5.h"

namespace nettestreplyfuzz {

inline const char* checkReply(const NetTestReply& reply) {
    if (reply.lines.size() > static_cast<size_t>(NetTestReply::MAX_LINES)) return "too many lines";
    for (const std::wstring& line : reply.lines) {
        if (line.size() > NetTestReply::MAX_LINE_LENGTH) return "a line too long";
        for (wchar_t c : line)
            if (static_cast<uint32_t>(c) < 0x20) return "a control character in a line";
    }
    if (reply.bUsable != NetAddress::isUsableRemote(reply.masterServer)) return "usable and address disagree";
    if (!reply.bUsable && reply.masterServer != NetAddress()) return "an address kept from an unusable reply";
    if (!reply.problem.empty() && (reply.bUsable || !reply.lines.empty())) return "a problem with something to show";
    return nullptr;
}

// The failed check, or nullptr.
inline const char* runNetTestReplyReader(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return nullptr;
    // A copy of exactly the reply's size, so that any overread is caught.
    std::vector<uint8_t> exact(data, data + size);
    const int length = static_cast<int>(size);
    NetTestReply raw;
    raw.read(exact.empty() ? nullptr : exact.data(), length);
    if (const char* failure = checkReply(raw)) return failure;

    std::vector<uint8_t> wrapped(NetTestReply::HEADER_SIZE + size);
    const uint8_t head[8] = {0x04, 0x03, 0x02, 0x01, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                             static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    std::memcpy(wrapped.data(), head, sizeof head);
    const Md5Digest digest = md5Digest(data, length);
    std::memcpy(wrapped.data() + 8, digest.bytes, sizeof digest.bytes);
    if (size) std::memcpy(wrapped.data() + NetTestReply::HEADER_SIZE, data, size);
    const int wrappedLength = static_cast<int>(wrapped.size());
    const std::unique_ptr<ByteBuffer> payload = NetTestReply::decodeDigestedReply(wrapped.data(), wrappedLength);
    if (!payload || payload->length != length || (size && std::memcmp(payload->data, data, size) != 0))
        return "a correct header did not decode to its payload";
    NetTestReply digestedReply;
    digestedReply.read(wrapped.data(), wrappedLength);
    if (!digestedReply.problem.empty()) return "a correct digested reply named a problem";
    if (digestedReply.lines.size() > 1) return "a digested reply gave more than its message";
    return checkReply(digestedReply);
}

}  // namespace nettestreplyfuzz
