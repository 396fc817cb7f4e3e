/*
 * Turns fragments that arrive in any order into whole payloads, and keeps sent datagrams until
 * they are acknowledged. newIncoming sorts a fragment into inQarrived and passes whatever is next
 * in sequence to takeInOrder, which gathers fragments in inQcontiguous until one without
 * bMoreFragments lets joinFragments hand the payload to the host. For sending, addUnacknowledged
 * and processAcknowledgement keep outQunacked in step with its count and byte total; ackIn must be
 * up to date before the latter runs.
 */
#include "engine/net/Node.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/OqaNetwork.h"
#include "platform/Crc32.h"
#include "platform/Md5.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"

namespace {
Packet* asPacket(BasicLink* link) { return static_cast<Packet*>(link); }
}  // namespace

Node::Node() : nodeUID(NetHost::drawHostUID()), lastReceiveTime(OqaNetwork::now()) {}

Node::~Node() {
    inQarrived.deleteAllChildren();
    inQcontiguous.deleteAllChildren();
    outQunacked.deleteAllChildren();
}

uint32_t Node::checksum(const uint8_t* header, int32_t headerLength, const uint8_t* slice,
                        int32_t sliceLength) const {
    if (!bKeyed) return computeCrc32(slice, sliceLength);
    // The key first, then the bytes, little-endian words.
    uint8_t key[4 * SESSIONKEYWORDS];
    // Byte 5, for example, is word 1 shifted right by 8, so both ends digest the same key bytes
    // whatever their native byte order.
    for (int i = 0; i < 4 * SESSIONKEYWORDS; ++i) key[i] = static_cast<uint8_t>(sessionKey[i / 4] >> (8 * (i % 4)));
    Md5Context context;
    md5Init(&context);
    md5Append(&context, key, sizeof key);
    if (headerLength > 0) md5Append(&context, header, headerLength);
    if (sliceLength > 0) md5Append(&context, slice, sliceLength);
    const Md5Digest digest = md5Finish(&context);
    // Only the first 4 of the digest's 16 bytes are used, put together by shifts for the same
    // reason.
    return uint32_t{digest.bytes[0]} | uint32_t{digest.bytes[1]} << 8 | uint32_t{digest.bytes[2]} << 16 |
           uint32_t{digest.bytes[3]} << 24;
}

void Node::drawSessionKey() {
    for (uint32_t& word : sessionKey) word = makeStartupSeed();
    bKeyed = true;
}

// Each call asks for the next gap after the one asked for last, and starts over at the first when
// none is left. With sequenceIn 4 and 6 and 9 waiting, successive calls return 5, 7, 8 and then 5
// again.
int32_t Node::getResendRequest() {
    if (!inQarrived.lastChild) return 0;
    // Missing: sequenceIn + 1 .. the highest arrived, less what has arrived.
    int32_t firstMissing = 0;
    int32_t nextMissing = 0;
    int32_t expected = sequenceIn + 1;
    for (BasicLink* link = inQarrived.firstChild; link && !nextMissing; link = link->next) {
        const int32_t arrived = asPacket(link)->sequence;
        for (int32_t s = expected; s < arrived; ++s) {
            if (!firstMissing) firstMissing = s;
            if (s > lastResendRequest) {
                nextMissing = s;
                break;
            }
        }
        expected = std::max(expected, arrived + 1);
    }
    lastResendRequest = nextMissing ? nextMissing : firstMissing;
    return lastResendRequest;
}

void Node::processAcknowledgement() {
    const double now = OqaNetwork::now();
    bool bDeleted = false;
    double smallest = 0;
    // Stopping at the first sequence above ackIn is enough because the queue ascends.
    while (outQunacked.firstChild && asPacket(outQunacked.firstChild)->sequence <= ackIn) {
        Packet* datagram = asPacket(outQunacked.firstChild);
        const double rtt = now - datagram->time;
        // One acknowledgement can cover several datagrams, and the earlier ones have waited
        // longer, so the shortest wait is the closest to the real round trip.
        if (!bDeleted || rtt < smallest) smallest = rtt;
        bDeleted = true;
        --unackedCount;
        unackedBytes -= datagram->usedLength();
        delete datagram;
    }
    // A ping of 0.25 and a shortest wait of 0.05 give 0.005 + 0.225 = 0.23.
    if (bDeleted) ping = 0.1 * smallest + 0.9 * ping;
}

void Node::countOutOfOrder() {
    if (host && host->connection) ++host->connection->getStatistics()->outOfOrder;
}

void Node::insertArrived(Packet* fragment) {
    // Searched from the back, where a fragment that arrives in order belongs, so the usual case
    // ends at the first entry. A duplicate is deleted, so the caller must not use the fragment
    // afterwards.
    for (BasicLink* link = inQarrived.lastChild; link; link = link->prev) {
        Packet* entry = asPacket(link);
        if (entry->sequence == fragment->sequence) {
            delete fragment;
            return;
        }
        if (entry->sequence < fragment->sequence) {
            if (link != inQarrived.lastChild) countOutOfOrder();
            inQarrived.insertChildAfter(fragment, link);
            return;
        }
    }
    if (inQarrived.firstChild) countOutOfOrder();
    inQarrived.prependChild(fragment);
}

bool Node::newIncoming(Packet* fragment) {
    Packet* p = fragment;
    OQA_ASSERT(p->sequence>sequenceIn);
    insertArrived(p);
    // One arrival can release several fragments: with sequenceIn 4 and 6 waiting, the arrival of 5
    // takes both and leaves sequenceIn at 6.
    while (inQarrived.firstChild && asPacket(inQarrived.firstChild)->sequence == sequenceIn + 1) {
        Packet* next = asPacket(inQarrived.firstChild);
        // Unlinked first, because takeInOrder either deletes the fragment or links it into another
        // queue.
        inQarrived.unlinkChild(next);
        ++sequenceIn;
        lastReceiveTime = OqaNetwork::now();
        if (!takeInOrder(next)) return false;
    }
    return true;
}

bool Node::takeInOrder(Packet* fragment) {
    // Once malformed, the stream takes nothing more.
    if (!malformedReason.empty()) {
        delete fragment;
        return false;
    }
    const int32_t length = fragment->usedLength();
    // With MINFRAGMENT at 257, a fragment of 256 bytes is refused unless it is its payload's last,
    // which may be of any length up to the payload cap.
    if (fragment->bMoreFragments && length < MINFRAGMENT) {
        malformedReason = formatString(L"a fragment of %d bytes before its payload's last, under %d",
                                       static_cast<int>(length), static_cast<int>(MINFRAGMENT));
        delete fragment;
        return false;
    }
    contiguousBytes += length;
    // Checked before the fragment is queued; a payload of exactly MAXPAYLOAD bytes still passes.
    if (contiguousBytes > MAXPAYLOAD) {
        malformedReason = formatString(L"a payload past %d bytes", static_cast<int>(MAXPAYLOAD));
        delete fragment;
        return false;
    }
    inQcontiguous.appendChild(fragment);
    if (!fragment->bMoreFragments) joinFragments();
    return true;
}

void Node::joinFragments() {
    // One packet for the payload.
    Packet* payload;
    // takeInOrder has just appended a fragment, so the queue is not empty; a lone fragment becomes
    // the payload itself, without a copy.
    if (inQcontiguous.firstChild == inQcontiguous.lastChild) {
        payload = asPacket(inQcontiguous.firstChild);
        inQcontiguous.unlinkChild(payload);
    } else {
        payload = new Packet(PACKET_NETWORK, static_cast<int32_t>(contiguousBytes));
        // The loop moves on only because deleting a fragment also takes it out of the queue.
        while (Packet* fragment = asPacket(inQcontiguous.firstChild)) {
            fragment->appendTo(payload);
            delete fragment;
        }
        payload->rewindToRead();
    }
    contiguousBytes = 0;

    // To the host, in order of completion.
    if (host)
        host->inQready.appendChild(payload);
    else
        delete payload;
}

Packet* Node::findUnacknowledged(int32_t sequence) {
    for (BasicLink* link = outQunacked.firstChild; link; link = link->next)
        if (isLive(link) && asPacket(link)->sequence == sequence) return asPacket(link);
    return nullptr;
}

void Node::addUnacknowledged(Packet* datagram) {
    // Callers must add datagrams in ascending sequence, or processAcknowledgement would stop early
    // at a higher one.
    outQunacked.appendChild(datagram);
    ++unackedCount;
    unackedBytes += datagram->usedLength();
}

std::wstring Node::describeUnackedExcess() const {
    // Reaching a cap exactly is still allowed; when both are passed, the count is the one
    // reported.
    if (unackedCount > MAXUNACKED)
        return formatString(L"%d datagrams unacknowledged, past the cap of %d datagrams",
                            static_cast<int>(unackedCount), static_cast<int>(MAXUNACKED));
    if (unackedBytes > MAXUNACKEDBYTES)
        return formatString(L"%lld bytes unacknowledged, past the cap of %lld bytes",
                            static_cast<long long>(unackedBytes), static_cast<long long>(MAXUNACKEDBYTES));
    return L"";
}
