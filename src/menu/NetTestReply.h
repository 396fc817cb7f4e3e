#pragma once
// The web host's answer to the network wizard's connection test, read as
// outside input: a digested block (magic, payload length, MD5 of the payload,
// then ini text naming the master server and a message) or plain text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteBuffer.h"
#include "platform/NetAddress.h"

class NetTestReply {
public:
    // Bytes 04 03 02 01.
    static constexpr uint32_t MAGIC = 0x01020304u;
    // Magic, payload length, digest.
    static constexpr int HEADER_SIZE = 24;
    // Reply text is cut to this many lines and characters a line.
    static constexpr int MAX_LINES = 64;
    static constexpr size_t MAX_LINE_LENGTH = 256;

    // A digested reply that decoded and named a usable master server.
    bool bUsable = false;
    // 0.0.0.0:0 unless bUsable.
    NetAddress masterServer;
    // For the console, in order: the message of a digested reply, or the
    // lines of a plain one; control characters removed, lines cut.
    std::vector<std::wstring> lines;
    // "" or the problem for the log.
    std::wstring problem;

    // Reads a finished reply of length bytes.
    void read(const uint8_t* bytes, int length);

    // The payload of a digested reply, or none when the length, the length
    // field or the digest does not check out.
    static std::unique_ptr<ByteBuffer> decodeDigestedReply(const uint8_t* bytes, int length);
    // Strictly four decimal octets, a colon and a port 1 to 65535, and an
    // address one may send to; no name is looked up. False, the address
    // untouched, otherwise.
    static bool readMasterServer(const std::wstring& value, NetAddress* address);
    // Control characters removed, then cut to MAX_LINE_LENGTH.
    static std::wstring cleanLine(const std::wstring& text);
    // A plain reply as console lines: decoded, split at line feeds, each line
    // cleaned, at most MAX_LINES.
    static std::vector<std::wstring> plainLines(const uint8_t* bytes, int length);

private:
    void readDigested(const uint8_t* bytes, int length);
    void readPlain(const uint8_t* bytes, int length);
};
