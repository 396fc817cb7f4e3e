/*
 * Ties log lines, refusals and once-per-payload calls to the datagram that caused them. The
 * verdict on logging is settled at the first line and then reused, while payload lines also draw
 * on a small count that lasts for the whole context. Starting a payload resets its budgets, its
 * refusal and its taken calls, but not the lines already written or held. What was held is told
 * when the context is destroyed.
 */
#include "engine/net/ReceivedPacket.h"

#include "engine/core/Logger.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/net/DatagramLogLimiter.h"
#include "engine/net/Node.h"

namespace {

// A console line "tag function |   message", tagged with the current role's side.
void roleLine(const wchar_t* function, const std::wstring& message) {
    const RemoteCallRole* role = RemoteCallRole::getCurrent();
    const wchar_t* tag = !role ? L"???    " : role->isServer() ? L"S      " : L"     C ";
    oqaLog(L"%s %s |   %s", tag, function, message.c_str());
}

}  // namespace

uint64_t ReceivedPacket::contextsMade = 0;
const wchar_t* const ReceivedPacket::REFUSED = L"inconsistent with this peer's world";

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
      verdict(limiter_ ? UNASKED : WRITES) {
    ++contextsMade;
}

ReceivedPacket::ReceivedPacket(Packet* packet_, uint64_t number_)
    : packet(packet_), number(number_), bFromPeer(false), verdict(WRITES) {
    ++contextsMade;
}

ReceivedPacket::~ReceivedPacket() {
    // Counts repeats as well as lines past LINESPERPACKET. A source whose verdict is HELDBACK adds
    // nothing here, so it gets no closing line either.
    if (held > 0)
        oqaLogFn(L"ReceivedPacket", L"WARNING: ... and %d more lines about the packet from %s.", static_cast<int>(held),
                 source.toString().c_str());
}

void ReceivedPacket::setNode(Node* node_) {
    node = node_;
    senderID = node_ ? int64_t{node_->nodeUID} : -1;
}

void ReceivedPacket::beginPayload(Packet* payload) {
    packet = payload;
    objectBudget = -1;
    commandBudget = -1;
    commandsCarried = 0;
    onceAPayloadTaken.clear();
    refusal.clear();
}

bool ReceivedPacket::refuse(const std::wstring& reason) {
    if (!packet) return false;
    // Later refusals still mark the packet, but the first reason stays, as it is nearest to the
    // cause.
    if (refusal.empty()) refusal = reason;
    packet->setError(REFUSED);
    return true;
}

bool ReceivedPacket::refuse(const Packet& read, const std::wstring& reason) {
    return refuse(read.received.get(), reason);
}

bool ReceivedPacket::logsTransportLine() {
    // UNASKED is set only together with a limiter, so the pointer is not null here. Storing the
    // answer keeps one datagram from being charged twice.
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

// A slot paid for by a direct logsPayloadLine call stays empty and matches nothing, because the
// lines compared hold at least the "|".
bool ReceivedPacket::repeatsWrittenLine(const std::wstring& line) const {
    for (int32_t i = 0; i < written; ++i)
        if (writtenLines[i] == line) return true;
    return false;
}

void ReceivedPacket::payloadLine(ReceivedPacket* from, const wchar_t* function, const std::wstring& message) {
    if (!from || !from->bFromPeer) {
        roleLine(function, message);
        return;
    }
    // Copies of one call refused alike tell nothing new: counted with the rest.
    std::wstring line = std::wstring(function) + L"|" + message;
    if (from->repeatsWrittenLine(line)) {
        ++from->held;
        return;
    }
    if (!from->logsPayloadLine()) return;
    // logsPayloadLine has just raised written, so the slot paid for is written - 1: the first line
    // goes to slot 0.
    from->writtenLines[from->written - 1] = std::move(line);
    roleLine(function, message);
}

bool ReceivedPacket::takeOnceAPayload(const OqaBase* target, const RuntimeClass* record) {
    // insert reports true only for a pair not yet in the set; beginPayload empties it, so the same
    // call counts as first again in the next payload.
    return onceAPayloadTaken.insert(CallOnObject{target, record}).second;
}
