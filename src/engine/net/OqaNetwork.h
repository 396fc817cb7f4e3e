#pragma once
// The engine's network service: the localhost emulation switch, the queue of
// datagrams between emulated connections, and the current network role.
#include <cstdint>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClass.h"

class NetAddress;
class NetRole;

class EmulatedPacket;

class OqaNetwork {
    OQA_DECLARE_ROOT_CLASS();

public:
    // Longest datagram the queue accepts: a connection's receive buffer.
    static constexpr int32_t maxEmulatedDatagram = 262144;
    // Seconds a datagram may wait in the queue before it is dropped.
    static constexpr double emulatedLifetime = 1.0;

    // Connections to 127.0.0.1 stay in memory; "bEmulateLocalhost" in the
    // user configuration's "OqaNetwork" section.
    bool bEmulateLocalhost = true;
    // The current role, or null. Written and read as THEROLE (below).
    NetRole* THEROLE = nullptr;
    uint16_t nextEmulatedPort = 1;
    // EmulatedPacket children, oldest first.
    BasicLink emulatedQueue;
    // Delivered or dropped datagrams kept for the next ones (at most
    // maxSpareEmulated), so that a steady game queues without allocating.
    BasicLink spareEmulated;
    static constexpr int maxSpareEmulated = 64;

    OqaNetwork();
    OqaNetwork(const OqaNetwork&) = delete;
    OqaNetwork& operator=(const OqaNetwork&) = delete;
    virtual ~OqaNetwork();

    // Appends a copy of the datagram, stamped with the time keeper's time.
    // Datagrams longer than maxEmulatedDatagram (or of negative length) are
    // dropped with a warning in the log.
    void queueEmulatedPacket(const NetAddress& sender, const NetAddress& receiver, const uint8_t* bytes,
                             int32_t length);
    // Drops expired datagrams, then takes the oldest one for the receiver's IP
    // and port: its sender, at most `capacity` bytes into `buffer`, and the
    // number of bytes copied. False when none waits.
    bool receiveEmulatedPacket(const NetAddress& receiver, NetAddress& sender, uint8_t* buffer, int32_t capacity,
                               int32_t& length);
    // Drops every queued datagram for the address's IP and port.
    void flushEmulatedPackets(const NetAddress& address);
    // 1, 2, 3 ... never reused.
    uint16_t allocateEmulatedPort();
    int getEmulatedQueueLength() const;
    int getSpareEmulatedCount() const { return spareCount; }

    // The time keeper's seconds; 0 without one.
    static double now();
    // Reads "host:port" (or "host", port 0) into the address; a host that
    // cannot be resolved is logged and answers false.
    static bool resolveAddress(const std::wstring& text, NetAddress& address);
    // The C library's text for an errno value.
    static std::wstring getErrorText(int errorNumber);

private:
    int spareCount = 0;
    // Takes the datagram out of the queue and keeps it as a spare, or deletes it.
    void recycleEmulated(EmulatedPacket* packet);

private:
    void dropExpiredPackets(double now);
};

// The current network role. Read and assign it through THEROLE; a written-out
// member access to the field does not compile once the macro is defined.
inline NetRole*& currentRole() { return OQA->pNetwork->THEROLE; }
#define THEROLE (currentRole())
