#include "engine/net/NetConnection.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "engine/core/io/Packet.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/OqaNetwork.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/NetworkRig.h"

namespace {

// A written packet of n bytes.
std::unique_ptr<Packet> datagramOf(int32_t n) {
    auto packet = std::make_unique<Packet>(PACKET_NETWORK, n > 0 ? n : 1);
    for (int32_t i = 0; i < n; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        packet->doBytes(&b, 1);
    }
    return packet;
}

}  // namespace

TEST(NetConnection, EmulatedPortsCountUpWhateverWasAsked) {
    NetworkRig net;
    NetConnection first(NetAddress(L"localhost", 5000));
    NetConnection second(NetAddress(L"127.0.0.1", 0));
    EXPECT_TRUE(first.bEmulated);
    EXPECT_TRUE(first.isOpen());
    EXPECT_EQ(first.wsaSocket, -1);
    EXPECT_EQ(first.address.toString(), L"127.0.0.1:1");
    EXPECT_EQ(second.address.toString(), L"127.0.0.1:2");
    EXPECT_TRUE(net.logHas("NetConnection(): Creating emulated localhost connection: 127.0.0.1:1."));
}

TEST(NetConnection, SocketBoundToPortZeroReportsThePortChosen) {
    NetworkRig net(false);
    NetConnection connection(NetAddress(L"127.0.0.1", 0));
    ASSERT_TRUE(connection.isOpen()) << wideToUtf8(connection.getOpenError());
    EXPECT_FALSE(connection.bEmulated);
    EXPECT_GE(connection.wsaSocket, 0);
    EXPECT_EQ(connection.address.getIP(), 0x7F000001u);
    EXPECT_NE(connection.address.getPort(), 0);
    EXPECT_TRUE(net.logHas("NetConnection(): Binding to address: 127.0.0.1:0."));
    EXPECT_TRUE(net.logHas("NetConnection(): Bound to address: " + wideToUtf8(connection.address.toString()) + "."));
}

// A busy port is reported to the caller, not fatal.
TEST(NetConnection, BusyPortIsReportedNotFatal) {
    NetworkRig net(false);
    NetConnection first(NetAddress(L"127.0.0.1", 0));
    ASSERT_TRUE(first.isOpen());
    NetConnection second(first.address);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.wsaSocket, -1);
    EXPECT_FALSE(second.getOpenError().empty());
    EXPECT_TRUE(net.logHas("NetConnection(): ERROR: bind() failed: "));
    // A closed connection sends and receives nothing, without harm.
    auto packet = datagramOf(10);
    second.sendRaw(packet.get(), first.address);
    EXPECT_EQ(second.receive(), nullptr);
}

// A datagram sent to a closed port comes back as a refusal on the next
// read (the socket is told to report it): it is no datagram and no warning,
// and a datagram waiting behind it is still read.
TEST(NetConnection, RefusalIsNoDatagram) {
    NetworkRig net(false);
    NetConnection connection(NetAddress(0u, 0));
    ASSERT_TRUE(connection.isOpen());
    int on = 1;
    ASSERT_EQ(setsockopt(connection.wsaSocket, IPPROTO_IP, IP_RECVERR, &on, sizeof on), 0);
    // A port nobody listens on: bound, noted, closed.
    NetAddress closed;
    {
        NetConnection gone(NetAddress(L"127.0.0.1", 0));
        ASSERT_TRUE(gone.isOpen());
        closed = gone.address;
    }
    auto packet = datagramOf(4);
    connection.sendRaw(packet.get(), closed);
    // The refusal alone: nothing.
    for (int i = 0; i < 50 && connection.receive(); ++i) {
    }
    EXPECT_EQ(connection.receive(), nullptr);
    // Refused again, with a real datagram behind the refusal.
    connection.sendRaw(packet.get(), closed);
    NetConnection sender(NetAddress(L"127.0.0.1", 0));
    auto hello = datagramOf(5);
    sender.sendRaw(hello.get(), NetAddress(0x7F000001u, connection.address.getPort()));
    Packet* got = connection.receive();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->usedLength(), 5);
    EXPECT_EQ(got->address, sender.address);
    connection.releasePacket(got);
    EXPECT_FALSE(net.logHas("recvfrom() failed"));
}

// 100 bytes out and in: one datagram and 128 bytes each way, over either kind.
TEST(NetConnection, DatagramsAreCountedWithTheirHeaders) {
    for (bool bEmulate : {true, false}) {
        SCOPED_TRACE(bEmulate ? "emulated" : "socket");
        NetworkRig net(bEmulate);
        NetConnection a(NetAddress(L"127.0.0.1", 0));
        NetConnection b(NetAddress(L"127.0.0.1", 0));
        ASSERT_TRUE(a.isOpen() && b.isOpen());
        auto packet = datagramOf(100);
        a.sendRaw(packet.get(), b.address);
        EXPECT_DOUBLE_EQ(packet->time, net.now());
        Packet* received = nullptr;
        for (int tries = 0; tries < 1000 && !received; ++tries) received = b.receive();
        ASSERT_NE(received, nullptr);
        EXPECT_FALSE(received->bWriting);
        EXPECT_EQ(received->length, 100);
        EXPECT_EQ(received->buffer[99], 99);
        EXPECT_EQ(received->address, a.address);
        b.releasePacket(received);
        EXPECT_EQ(b.receive(), nullptr);
        EXPECT_EQ(a.getStatistics()->packetsOut, 1);
        EXPECT_EQ(a.getStatistics()->bytesOut, 128);
        EXPECT_EQ(b.getStatistics()->packetsIn, 1);
        EXPECT_EQ(b.getStatistics()->bytesIn, 128);
        EXPECT_EQ(b.inQsimulated.getChildCount(), 0u);
        EXPECT_EQ(b.getStatistics()->packetsLost, 0);
    }
}

TEST(NetConnection, FailedSendIsLoggedAndStillCounted) {
    NetworkRig net(false);
    NetConnection a(NetAddress(L"127.0.0.1", 0));
    // Longer than any UDP datagram can be.
    auto packet = datagramOf(70000);
    a.sendRaw(packet.get(), NetAddress(L"127.0.0.1", 9));
    EXPECT_TRUE(net.logHas("sendRaw(): WARNING: sendto() failed with error "));
    EXPECT_EQ(a.getStatistics()->packetsOut, 1);
    EXPECT_EQ(a.getStatistics()->bytesOut, 70028);
}

// The newest sample ended 3.5 s ago: four calls each add a sample starting
// where the last ended, the fifth returns the last; the first call moves the
// busy sample into the totals.
TEST(NetConnection, StatisticsCatchUpOneSamplePerCall) {
    NetworkRig net;
    NetConnection a(NetAddress(L"localhost", 0));
    NetStatistics* busy = a.getStatistics();
    const double start = busy->startTime;
    busy->packetsIn = 7;
    net.advance(4.5);
    NetStatistics* previous = busy;
    for (int call = 1; call <= 4; ++call) {
        NetStatistics* sample = a.getStatistics();
        EXPECT_NE(sample, previous) << call;
        EXPECT_DOUBLE_EQ(sample->startTime, start + call) << call;
        EXPECT_DOUBLE_EQ(sample->endTime, start + call + 1) << call;
        EXPECT_EQ(a.statisticsTotals.packetsIn, 7) << call;
        previous = sample;
    }
    EXPECT_EQ(a.getStatistics(), previous);
    EXPECT_EQ(a.getSampleCount(), 5);
}

// Samples older than the ten seconds kept are deleted, one per new sample.
TEST(NetConnection, StatisticsKeepTenSeconds) {
    NetworkRig net;
    NetConnection a(NetAddress(L"localhost", 0));
    a.getStatistics();
    for (int i = 0; i < 30; ++i) {
        net.advance(1.0);
        a.getStatistics();
    }
    EXPECT_LE(a.getSampleCount(), 11);
    EXPECT_GE(a.getSampleCount(), 10);
}

// A sample that takes the place of one fallen out of the history starts
// with every count at 0, and the totals still count each second once.
TEST(NetConnection, ANewSampleStartsAtZeroAfterTheHistoryIsFull) {
    NetworkRig net;
    NetConnection a(NetAddress(L"localhost", 0));
    for (int i = 0; i < 30; ++i) {
        NetStatistics* sample = a.getStatistics();
        EXPECT_EQ(sample->packetsIn, 0) << i;
        EXPECT_EQ(sample->resends, 0) << i;
        EXPECT_EQ(sample->commandCounts[3], 0) << i;
        sample->packetsIn = 2;
        sample->resends = 1;
        sample->commandCounts[3] = 4;
        net.advance(1.25);
    }
    a.getStatistics();
    EXPECT_EQ(a.statisticsTotals.packetsIn, 60);
    EXPECT_EQ(a.statisticsTotals.commandCounts[3], 120);
    EXPECT_LE(a.getSampleCount(), 11);
}

TEST(NetConnection, TrafficGraphLine) {
    NetworkRig net;
    NetConnection a(NetAddress(L"localhost", 0));
    VertexBuffer line;
    // One sample: nothing.
    a.getStatistics()->bytesIn = 4;
    EXPECT_EQ(a.buildTrafficGraph(&line, &NetStatistics::bytesIn, 0, 100, 98, 0), 0.0);
    net.advance(1.5);
    a.getStatistics()->bytesIn = 10;
    net.advance(1.0);
    a.getStatistics()->bytesIn = 5;
    ASSERT_EQ(a.getSampleCount(), 3);
    // Value 0 on the y1 edge, the largest at 80 % of the way to y0.
    EXPECT_DOUBLE_EQ(a.buildTrafficGraph(&line, &NetStatistics::bytesIn, 0, 100, 98, 0), 10.0);
    ASSERT_EQ(line.vertexCount, 3);
    const float expected[3][2] = {{0, 32}, {49, 80}, {98, 40}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(line.data[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(line.data[i].y, expected[i][1]) << i;
        EXPECT_EQ(line.data[i].color, 0xFF00FFFFu);
    }
    // All zero: the scale is 0.001 and the line lies on the y1 edge.
    NetConnection quiet(NetAddress(L"localhost", 0));
    quiet.getStatistics();
    net.advance(1.5);
    quiet.getStatistics();
    EXPECT_DOUBLE_EQ(quiet.buildTrafficGraph(&line, &NetStatistics::resends, 0, 100, 98, 0), 0.001);
    EXPECT_FLOAT_EQ(line.data[1].y, 0);
}

TEST(NetConnection, UnresolvedHostIsReported) {
    NetworkRig net;
    NetAddress address;
    EXPECT_TRUE(OqaNetwork::resolveAddress(L"localhost:5000", address));
    EXPECT_EQ(address.toString(), L"127.0.0.1:5000");
    EXPECT_TRUE(OqaNetwork::resolveAddress(L"10.0.0.1:23016", address));
    EXPECT_EQ(address.toString(), L"10.0.0.1:23016");
    EXPECT_FALSE(OqaNetwork::resolveAddress(L"no-such-host.invalid:5000", address));
    EXPECT_EQ(address.toString(), L"127.0.0.1:0");
    EXPECT_TRUE(net.logHas("WARNING: could not resolve the host of no-such-host.invalid:5000."));
}
