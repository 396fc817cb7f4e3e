#pragma once
// One received datagram, or one payload of a peer, while it is handled:
// where it came from (the source address and, when it belongs to a session,
// the node), its number, and its budget of log lines. It is made where the
// datagram enters (the host's reader, the master-server reader, a role
// executing a payload) and handed down to whatever the datagram causes, so
// that no handler asks a global who sent what it is handling.
//
// The budget, one for both kinds of line: the source's share of the log is
// asked once, at the first line of either kind (DatagramLogLimiter); where
// the source may write,
// - payload lines, the lines the calls and contents of a payload cause (as
//   many as the packet carries, so a number the sender chooses): the first
//   LINESPERPACKET are written and the others counted, then told in one line
//   when the context ends; a line the payload has already written (a copy
//   of one call, refused the same way) is counted, not written again;
// - transport lines, the transport's own lines about one datagram (the
//   steps of a handshake, a refusal and its reason: a fixed few a datagram
//   whatever it carries): all written, so that a real player's join reads
//   whole; the source's share alone holds them.
// This program's own packets (a recording, a saved state, a call its own
// code made) have no limiter and write every line.
//
// Its budget also holds the commands it may carry and the objects they may
// make, gone or not (NetRole sets both from the sender's second), and which
// calls made once an object a payload (RPC::ONCE_A_PAYLOAD) the payload has
// carried, and on what.
//
// A datagram's context is made once: the host makes it as the datagram
// enters and hands it to every handler of the datagram; a payload the
// datagram completes is executed with the same context (beginPayload),
// which the payload carries until then (Packet::received).
//
// A handler refuses what a peer sent through the context (refuse): the
// packet is marked malformed with the reason, and the role drops the peer
// or leaves its server.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/NetAddress.h"

class DatagramLogLimiter;
class Node;
class OqaBase;
class Packet;
class RuntimeClass;

class ReceivedPacket {
public:
    // Payload lines a datagram or payload of a peer writes before the rest
    // are only counted.
    static constexpr int32_t LINESPERPACKET = 3;

    // A datagram or payload of a peer; its lines are held to the source's
    // share of the limiter, asked at `now` (the limiter and the node may be
    // NULL).
    ReceivedPacket(Packet* packet, const NetAddress& source, Node* node, uint64_t number, DatagramLogLimiter* limiter,
                   double now);
    // This program's own packet (NULL: no packet, a call of its own code).
    explicit ReceivedPacket(Packet* packet = nullptr, uint64_t number = 0);
    // The lines held back, in one line.
    ~ReceivedPacket();
    ReceivedPacket(const ReceivedPacket&) = delete;
    ReceivedPacket& operator=(const ReceivedPacket&) = delete;

    // The packet being read, or NULL.
    Packet* getPacket() const { return packet; }
    const NetAddress& getSource() const { return source; }
    // The node of the session it came in, or NULL.
    Node* getNode() const { return node; }
    // The node's UID; -1 without a node.
    int64_t getSenderID() const { return senderID; }
    uint64_t getNumber() const { return number; }
    // Another machine sent it.
    bool isFromPeer() const { return bFromPeer; }
    // The node, once the datagram is found to belong to its session.
    void setNode(Node* node);
    // The datagram completed the payload, which is executed next with this
    // context: its packet, its commands and calls counted anew; the lines
    // stay paid from the datagram's budget.
    void beginPayload(Packet* payload);

    // Refuses what the packet carries: it is marked malformed, the first
    // reason kept for the line that tells why. True when there is a packet
    // from outside (a peer's, a recording's, a saved state) and the handler
    // leaves; false for this program's own call, where the caller goes on or
    // stops with its fatal error.
    bool refuse(const std::wstring& reason);
    // refuse() for a context that may be missing: NULL is this program's own
    // call.
    static bool refuse(ReceivedPacket* from, const std::wstring& reason) { return from && from->refuse(reason); }
    // refuse() for what reads a packet: the context of the packet being
    // executed; a packet that is not (a file's, this program's own) has none.
    static bool refuse(const Packet& packet, const std::wstring& reason);
    // The first reason refused, "" when none.
    const std::wstring& getRefusal() const { return refusal; }
    // The error a refused packet is marked with.
    static const wchar_t* const REFUSED;

    // Contexts made since the program started.
    static uint64_t getContextsMade() { return contextsMade; }

    // Whether one more payload line may be written: pays it from the budget
    // (see above). Always true for this program's own packets.
    bool logsPayloadLine();
    // Whether a transport line may be written: the source's share alone (see
    // above). Also the one line that closes a payload (why it was refused),
    // written past its payload lines.
    bool logsTransportLine();
    // logsPayloadLine() for a context that may be missing: NULL is this
    // program's own call.
    static bool logsPayloadLine(ReceivedPacket* from) { return !from || from->logsPayloadLine(); }
    // A payload line "tag function |   message" when logsPayloadLine(from)
    // lets it; a peer's line that this payload has written is counted.
    static void payloadLine(ReceivedPacket* from, const wchar_t* function, const std::wstring& message);

    // Payload lines counted past the budget so far.
    int32_t getHeldLines() const { return held; }

    // The objects its commands may make, gone or not (the rest of its
    // sender's second); without one, no bound.
    void setObjectBudget(int64_t objects) { objectBudget = objects; }
    // Whether `made` objects fit in that budget.
    bool paysObjects(int64_t made) const { return objectBudget < 0 || made <= objectBudget; }
    // The commands it may carry (the rest of its sender's second); without
    // one, no bound.
    void setCommandBudget(int64_t commands) { commandBudget = commands; }
    // Pays for one more command: false once past the budget.
    bool paysCommand() {
        ++commandsCarried;
        return commandBudget < 0 || commandsCarried <= commandBudget;
    }
    // The commands paid for so far.
    int64_t getCommandsCarried() const { return commandsCarried; }

    // Whether a call of the record (RPC::ONCE_A_PAYLOAD) on the target is
    // the first of this payload; marks it taken.
    bool takeOnceAPayload(const OqaBase* target, const RuntimeClass* record);

private:
    // Whether the line is one this payload wrote.
    bool repeatsWrittenLine(const std::wstring& line) const;

    enum Verdict : int8_t { UNASKED, WRITES, HELDBACK };

    static uint64_t contextsMade;

    Packet* packet;
    NetAddress source;
    Node* node = nullptr;
    int64_t senderID = -1;
    uint64_t number;
    bool bFromPeer;
    DatagramLogLimiter* limiter = nullptr;
    double askedAt = 0;
    Verdict verdict;
    int32_t written = 0;
    int32_t held = 0;
    // The payload lines written, to count their repeats.
    std::wstring writtenLines[LINESPERPACKET];
    std::wstring refusal;
    int64_t objectBudget = -1;
    int64_t commandBudget = -1;
    int64_t commandsCarried = 0;
    // The target and record of each ONCE_A_PAYLOAD call taken.
    struct CallOnObject {
        const OqaBase* target;
        const RuntimeClass* record;
        bool operator==(const CallOnObject& other) const { return target == other.target && record == other.record; }
    };
    struct CallOnObjectHash {
        size_t operator()(const CallOnObject& c) const {
            return std::hash<const void*>()(c.target) * 31u ^ std::hash<const void*>()(c.record);
        }
    };
    std::unordered_set<CallOnObject, CallOnObjectHash> onceAPayloadTaken;
};
