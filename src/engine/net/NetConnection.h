#pragma once
// One datagram endpoint: a non-blocking UDP socket, or, for 127.0.0.1 while
// localhost emulation is on, an in-memory endpoint on the network service's
// emulated queue. Keeps the traffic statistics, one sample per second.
#include <cstdint>
#include <string>

#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetStatistics.h"
#include "platform/NetAddress.h"

class FontQuad;
class Packet;
class VertexBuffer;

class NetConnection : public OqaBase {
public:
    // Size of the receive packet and of the socket's receive buffer.
    static constexpr int32_t RECEIVESIZE = 262144;
    // Bytes of the IPv4 and UDP headers counted with every datagram.
    static constexpr int32_t HEADERBYTES = 28;
    // Refusal reports skipped by one read before it gives up for the frame.
    static constexpr int MAXREFUSALSPERREAD = 16;
    // Colours of the traffic graph.
    static constexpr uint32_t GRAPHCOLOR = 0xFF00FFFFu;
    static constexpr uint32_t LABELCOLOR = 0xFFFFFFFFu;

    // The local endpoint: the address bound (with the port the system chose
    // for 0), or 127.0.0.1 with the emulated port.
    NetAddress address;
    bool bEmulated = false;
    // -1 when emulated or not open.
    int wsaSocket = -1;
    // Seconds of samples kept.
    double statisticsHistory = 10.0;
    // Every closed sample added up.
    NetStatistics statisticsTotals;
    // Held-back received datagrams; nothing holds any back.
    BasicLink inQsimulated;

    // Opens the endpoint. A socket that cannot be made or bound is logged
    // and reported by isOpen and getOpenError, never fatal: a busy port must
    // not end the program. bAlwaysEmulate: 127.0.0.1 stays in memory even
    // when the localhost emulation is switched off (games on one machine
    // open no socket).
    explicit NetConnection(const NetAddress& localAddress, bool bAlwaysEmulate = false);
    ~NetConnection() override;
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    bool isOpen() const { return bOpen; }
    // Why it is not open (the system's error text), "" when it is.
    const std::wstring& getOpenError() const { return openError; }

    // The packet's used bytes as one datagram; counted even when it fails.
    void sendRaw(Packet* packet, const NetAddress& destination);
    // The connection's receive packet holding the next datagram, or NULL.
    // A refused earlier datagram (the system's report of an ICMP port
    // unreachable) counts as no datagram, silently.
    Packet* receiveRaw();
    Packet* receive();
    // After a datagram from receive has been handled.
    void releasePacket(Packet* packet);

    // The current second's sample; creates and rotates samples.
    NetStatistics* getStatistics();
    // Samples, oldest first.
    const BasicLink& getSamples() const { return samples; }
    int getSampleCount() const { return static_cast<int>(samples.getChildCount()); }

    // A line graph of one counter over the kept samples, between corners A
    // (x0, y0) and B (x1, y1). Nothing with fewer than two samples.
    void drawTrafficGraph(FontQuad* font, const std::wstring& caption, int32_t NetStatistics::*counter, float x0,
                          float y0, float x1, float y1);
    // The graph's line: one vertex per sample into the buffer (resized),
    // and the largest value (at least 0.001); 0 with fewer than two samples.
    double buildTrafficGraph(VertexBuffer* buffer, int32_t NetStatistics::*counter, float x0, float y0, float x1,
                             float y1) const;

private:
    bool bOpen = false;
    std::wstring openError;
    Packet* receivePacket;
    BasicLink samples;

    void openSocket(const NetAddress& localAddress);
    void closeSocket();
    // Counts one datagram of n bytes, in or out.
    void countOut(int32_t n);
    void countIn(int32_t n);
};
