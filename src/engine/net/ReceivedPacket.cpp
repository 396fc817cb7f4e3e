#include "engine/net/ReceivedPacket.h"

#include "engine/core/Logger.h"
#include "engine/net/DatagramLogLimiter.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"

ReceivedPacket::ReceivedPacket(Packet* packet_, const NetAddress& source_, Node* node_, uint64_t number_,
                               DatagramLogLimiter* limiter_, double now)
    : packet(packet_),
      source(source_),
      node(node_),
      senderID(node_ ? int64_t{node_->nodeUID} : -1),
      number(number_),
      bFromPeer(true),
      limiter(limiter_),
      askedAt(now),
      verdict(limiter_ ? UNASKED : WRITES) {}

ReceivedPacket::ReceivedPacket(Packet* packet_, uint64_t number_)
    : packet(packet_), number(number_), bFromPeer(false), verdict(WRITES) {}

ReceivedPacket::~ReceivedPacket() {
    if (held > 0)
        oqaLogFn(L"ReceivedPacket", L"WARNING: ... and %d more lines about the packet from %s.", static_cast<int>(held),
                 source.toString().c_str());
}

bool ReceivedPacket::logsTransportLine() {
    if (verdict == UNASKED) verdict = limiter->allow(source, askedAt) ? WRITES : HELDBACK;
    return verdict == WRITES;
}

bool ReceivedPacket::logsPayloadLine() {
    // This program's own lines are all written.
    if (!bFromPeer) return true;
    if (!logsTransportLine()) return false;
    if (written < LINESPERPACKET) {
        ++written;
        return true;
    }
    ++held;
    return false;
}

bool ReceivedPacket::repeatsWrittenLine(const std::wstring& line) const {
    for (int32_t i = 0; i < written; ++i)
        if (writtenLines[i] == line) return true;
    return false;
}

void ReceivedPacket::payloadLine(ReceivedPacket* from, const wchar_t* function, const std::wstring& message) {
    if (!from || !from->bFromPeer) {
        NetRole::consoleLine(function, message);
        return;
    }
    // Copies of one call refused alike tell nothing new: counted with the rest.
    std::wstring line = std::wstring(function) + L"|" + message;
    if (from->repeatsWrittenLine(line)) {
        ++from->held;
        return;
    }
    if (!from->logsPayloadLine()) return;
    from->writtenLines[from->written - 1] = std::move(line);
    NetRole::consoleLine(function, message);
}

bool ReceivedPacket::takeOnceAPayload(const OqaBase* target, const RuntimeClass* record) {
    return onceAPayloadTaken.insert(CallOnObject{target, record}).second;
}
