#pragma once
// The datagrams this program sends for matchmaking: the bare probe that
// opens a path to a matched peer, and the heartbeat and the reset that go to
// the master server. Requests start with the connection-level marker;
// replies come without it, start with their kind and end with the ticket of
// the heartbeat they answer (MasterServerReply). A master server may answer
// a heartbeat with a challenge (kind 5, a 4-byte cookie): the same heartbeat
// then goes again with the cookie after the keyword, which shows that this
// program receives at its address. A master server that sends no challenge
// gets the heartbeat without it, as before.
#include <cstdint>
#include <string>

class Packet;

class MasterServerRequest {
public:
    // FB FC FD FE on the wire.
    static constexpr uint32_t MARKER = 0xFEFDFCFBu;
    // The signed integer after the marker, or first in a reply.
    enum Kind : int32_t {
        KIND_ERROR = 0,
        KIND_HEARTBEAT = 1,
        KIND_REGISTERED = 2,
        KIND_MATCH = 3,
        KIND_RESET = 4,
        KIND_CHALLENGE = 5
    };
    // Longest product name and game keyword, in characters.
    static constexpr int32_t PRODUCTNAMELENGTH = 32;
    static constexpr int32_t KEYWORDLENGTH = 15;

    // The heartbeat's values, in the order they travel. The ticket is also
    // the nonce every reply echoes.
    uint32_t ticket = 0;
    bool bServerRunning = false;
    bool bReplyRequested = false;
    bool bDoNotMatch = false;
    // Negative values travel as 0; one byte.
    int32_t language = 0;
    std::wstring productName;
    double version = 0;
    bool bFriendsGame = false;
    float location[3] = {0.0f, 0.0f, -1.0f};
    int32_t searchRange = 0;
    int32_t playerCount = 0;
    int32_t maxPlayers = 0;
    // Longer names and keywords travel cut to their limits.
    std::wstring keyword;
    // The answer to a challenge: its cookie as four raw bytes at the end.
    bool bHasCookie = false;
    uint32_t cookie = 0;

    // Appends the heartbeat to a packet in writing mode: marker, kind 1, the
    // ticket as four raw bytes, one bit byte (running, reply requested, do
    // not match, friends game), the language byte, the name, the version as
    // a float, the location as three half floats, range, count, maximum and
    // keyword; with bHasCookie, the cookie.
    void writeHeartbeat(Packet& packet) const;
    // The marker alone.
    static void writeProbe(Packet& packet);
    // The marker and kind 4: the server knows the sender by its address.
    static void writeReset(Packet& packet);
};
