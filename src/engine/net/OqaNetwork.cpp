/*
 * Passes datagrams between addresses through an in-memory queue, and supplies the network clock,
 * emulated port numbers, address lookup and error texts. queueEmulatedPacket stamps a datagram
 * with the current time and appends it; receiveEmulatedPacket first drops what has expired, then
 * takes the oldest one for its receiver. Packets leaving the queue go through recycleEmulated into
 * a bounded list of spares, which queueEmulatedPacket uses up before it allocates.
 */
#include "engine/net/OqaNetwork.h"

#include <cstring>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/net/EmulatedPacket.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS(OqaNetwork, OQA_ROOT(OqaNetwork), OQA_NO_FACTORY)

namespace {

double timeNow() { return OqaNetwork::now(); }

// The engine makes its network service through these.
[[maybe_unused]] const bool hooksInstalled = (Oqa::networkHooks = {[]() { return new OqaNetwork(); },
                                                  [](OqaNetwork* network) { delete network; }},
                             true);

}  // namespace

OqaNetwork::OqaNetwork() {
    OQA_LOG(L"Starting...");

    // The configuration keeps the switch; a missing key is written with the default.
    if (MemoryIniFile* config = OQA ? OQA->pUserConfig : nullptr)
        bEmulateLocalhost = config->readBool(classRecord.name, L"bEmulateLocalhost", bEmulateLocalhost);

    OQA_LOG(L"Done.");
}

OqaNetwork::~OqaNetwork() {
    OQA_LOG(L"Cleaning up...");
    OQA_LOG(L"Done.");
    emulatedQueue.deleteAllChildren();
    spareEmulated.deleteAllChildren();
}

// Takes a packet that is still queued, as from dropExpiredPackets, or one already unlinked, as
// from receiveEmulatedPacket. It may be deleted here, so the caller must be finished with it.
void OqaNetwork::recycleEmulated(EmulatedPacket* packet) {
    if (spareCount >= maxSpareEmulated) {
        delete packet;
        return;
    }
    if (packet->parent) packet->parent->unlinkChild(packet);
    spareEmulated.appendChild(packet);
    ++spareCount;
}

void OqaNetwork::queueEmulatedPacket(const NetAddress& sender, const NetAddress& receiver, const uint8_t* bytes,
                                     int32_t length) {
    // An empty datagram is accepted, and may then come without a bytes pointer.
    if (length < 0 || length > maxEmulatedDatagram) {
        OQA_LOG(L"WARNING: dropped a datagram of %d bytes for %s; the limit is %d bytes.", static_cast<int>(length),
                receiver.toString().c_str(), static_cast<int>(maxEmulatedDatagram));
        return;
    }
    if (!bytes && length > 0) {
        OQA_LOG(L"WARNING: dropped a datagram of %d bytes for %s without its bytes.", static_cast<int>(length),
                receiver.toString().c_str());
        return;
    }
    if (auto* spare = static_cast<EmulatedPacket*>(spareEmulated.firstChild)) {
        spareEmulated.unlinkChild(spare);
        --spareCount;
        // The fresh time matters: with its old stamp a reused packet could count as expired at the
        // next receive.
        spare->reset(sender, receiver, bytes, length, timeNow());
        emulatedQueue.appendChild(spare);
        return;
    }
    emulatedQueue.appendChild(new EmulatedPacket(sender, receiver, bytes, length, timeNow()));
}

void OqaNetwork::dropExpiredPackets(double now) {
    for (BasicLink* link = emulatedQueue.firstChild; link;) {
        // Read before recycling, which frees the packet or links it into the spare list, where its
        // next no longer leads through the queue.
        BasicLink* following = link->next;
        EmulatedPacket* packet = static_cast<EmulatedPacket*>(link);
        if (packet->bDestroyRequested || now > packet->time + emulatedLifetime) recycleEmulated(packet);
        link = following;
    }
}

bool OqaNetwork::receiveEmulatedPacket(const NetAddress& receiver, NetAddress& sender, uint8_t* buffer,
                                       int32_t capacity, int32_t& length) {
    // Expiry is checked on receiving, and for the whole queue, so packets for other receivers go
    // as well.
    dropExpiredPackets(timeNow());

    EmulatedPacket* found = nullptr;
    for (BasicLink* link = emulatedQueue.firstChild; link && !found; link = link->next) {
        EmulatedPacket* packet = static_cast<EmulatedPacket*>(link);
        // New packets are appended at the end, so the first match is the oldest and each receiver
        // gets its datagrams in the order they were queued.
        if (packet->receiver == receiver) found = packet;
    }
    if (!found) return false;

    emulatedQueue.unlinkChild(found);
    int32_t copied = found->length;
    if (copied > capacity) {
        OQA_LOG(L"WARNING: datagram of %d bytes from %s cut to the %d bytes of the buffer.",
                static_cast<int>(found->length), found->sender.toString().c_str(), static_cast<int>(capacity));
        // A datagram of 600 bytes read into a buffer of 512 yields 512, and the rest is lost. With
        // a capacity of 0 or less nothing is copied, yet the datagram is still used up.
        copied = capacity > 0 ? capacity : 0;
    }
    if (copied > 0) std::memcpy(buffer, found->bytes.data(), static_cast<size_t>(copied));
    sender = found->sender;
    length = copied;
    // Comes last because the sender and the bytes are read from the packet, which may be deleted
    // here.
    recycleEmulated(found);
    return true;
}

void OqaNetwork::flushEmulatedPackets(const NetAddress& address) {
    for (BasicLink* link = emulatedQueue.firstChild; link;) {
        // Saved before recycling, as in dropExpiredPackets.
        BasicLink* following = link->next;
        EmulatedPacket* packet = static_cast<EmulatedPacket*>(link);
        if (packet->receiver == address) recycleEmulated(packet);
        link = following;
    }
    OQA_LOG(L"Flushed packets for %s, queue length is now %d.", address.toString().c_str(), getEmulatedQueueLength());
}

uint16_t OqaNetwork::allocateEmulatedPort() { return nextEmulatedPort++; }

int OqaNetwork::getEmulatedQueueLength() const { return static_cast<int>(emulatedQueue.getChildCount()); }

// Without a time keeper the clock stands at 0, so packets stamped and checked in that state do not
// age.
double OqaNetwork::now() { return OQA && OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : 0.0; }

bool OqaNetwork::resolveAddress(const std::wstring& text, NetAddress& address) {
    if (address.setFromText(text)) return true;
    OQA_LOG(L"WARNING: could not resolve the host of %s.", text.c_str());
    return false;
}

// Converted into a string of its own at once, since strerror may reuse its buffer on a later call.
std::wstring OqaNetwork::getErrorText(int errorNumber) { return utf8ToWide(std::strerror(errorNumber)); }
