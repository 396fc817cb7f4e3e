/*
 * Sends and receives datagrams through either a non-blocking UDP socket or the network service's
 * in-memory queue, a choice the constructor makes once and bEmulated records. sendRaw hands over a
 * packet's used bytes; receiveRaw refills one packet owned by the connection, so a datagram must
 * be handled before the next read. Both count their traffic through getStatistics, which rotates
 * the one-second samples that the graph methods walk from oldest to newest.
 */
#include "engine/net/NetConnection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/OqaNetwork.h"
#include "platform/WideText.h"

NetConnection::NetConnection(const NetAddress& localAddress, bool bAlwaysEmulate)
    : address(localAddress), receivePacket(new Packet(PACKET_NETWORK, RECEIVESIZE)) {
    OqaNetwork* network = OQA ? OQA->pNetwork : nullptr;
    // 0x7F000001 is 127.0.0.1. Without a network service there is no queue to emulate on, so
    // loopback then takes a real socket too.
    if (localAddress.getIP() == 0x7F000001u && network && (network->bEmulateLocalhost || bAlwaysEmulate)) {
        bEmulated = true;
        address.setPort(network->allocateEmulatedPort());
        OQA_LOG(L"Creating emulated localhost connection: %s.", address.toString().c_str());
        bOpen = true;
    } else {
        openSocket(localAddress);
    }
    OQA_LOG(L"Done.");
}

void NetConnection::openSocket(const NetAddress& localAddress) {
    // Each failure leaves the connection closed with the reason.
    auto fail = [this](const wchar_t* step) {
        // errno is read before the logging and close() below, either of which could overwrite it.
        openError = OqaNetwork::getErrorText(errno);
        oqaLogFn(L"NetConnection", L"ERROR: %s failed: %s", step, openError.c_str());
        closeSocket();
    };

    wsaSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (wsaSocket < 0) return fail(L"socket()");

    const int flags = fcntl(wsaSocket, F_GETFL, 0);
    if (fcntl(wsaSocket, F_SETFL, flags < 0 ? O_NONBLOCK : (flags | O_NONBLOCK)) < 0) return fail(L"fcntl()");

    // A refused size is no failure.
    int bufferSize = RECEIVESIZE;
    setsockopt(wsaSocket, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);

    int allowBroadcasting = 1;
    if (setsockopt(wsaSocket, SOL_SOCKET, SO_BROADCAST, &allowBroadcasting, sizeof allowBroadcasting) < 0)
        return fail(L"setsockopt(SO_BROADCAST)");

    oqaLogFn(L"NetConnection", L"Binding to address: %s.", localAddress.toString().c_str());
    if (bind(wsaSocket, localAddress.getSockAddr(), sizeofSockAddr) < 0) return fail(L"bind()");

    socklen_t length = sizeofSockAddr;
    if (getsockname(wsaSocket, address.getSockAddr(), &length) < 0) return fail(L"getsockname()");
    oqaLogFn(L"NetConnection", L"Bound to address: %s.", address.toString().c_str());
    bOpen = true;
}

// Resetting the descriptor to -1 lets a failed open and the destructor both call this without
// closing the same number twice.
void NetConnection::closeSocket() {
    if (wsaSocket >= 0) close(wsaSocket);
    wsaSocket = -1;
    bOpen = false;
}

NetConnection::~NetConnection() {
    if (bEmulated) {
        if (OQA && OQA->pNetwork) OQA->pNetwork->flushEmulatedPackets(address);
    } else {
        closeSocket();
    }
    inQsimulated.deleteAllChildren();
    samples.deleteAllChildren();
    delete receivePacket;
}

void NetConnection::sendRaw(Packet* packet, const NetAddress& destination) {
    packet->time = OqaNetwork::now();
    const int32_t n = packet->usedLength();
    if (bEmulated) {
        if (OQA && OQA->pNetwork) OQA->pNetwork->queueEmulatedPacket(address, destination, packet->buffer, n);
    } else if (wsaSocket >= 0) {
        if (sendto(wsaSocket, packet->buffer, static_cast<size_t>(n), 0, destination.getSockAddr(),
                   sizeofSockAddr) < 0)
            OQA_LOG(L"WARNING: sendto() failed with error %s.", OqaNetwork::getErrorText(errno).c_str());
    }
    countOut(n);
}

Packet* NetConnection::receiveRaw() {
    Packet* packet = receivePacket;
    packet->rewindToWrite();
    packet->bWriting = false;
    packet->sender = nullptr;
    int32_t n = 0;
    if (bEmulated) {
        if (!OQA || !OQA->pNetwork ||
            !OQA->pNetwork->receiveEmulatedPacket(address, packet->address, packet->buffer, packet->bufferSize, n))
            return nullptr;
    } else {
        if (wsaSocket < 0) return nullptr;
        // A port-unreachable report from an earlier send is consumed by the
        // read that returns it; the datagrams behind it are still there.
        ssize_t got = -1;
        // Makes at most 17 reads (0 to 16 refusals), so a run of reports cannot hold the caller
        // here.
        for (int refusals = 0; refusals <= MAXREFUSALSPERREAD; ++refusals) {
            // recvfrom overwrites the length with the sender's address size, so each attempt needs
            // it set afresh.
            socklen_t length = sizeofSockAddr;
            got = recvfrom(wsaSocket, packet->buffer, static_cast<size_t>(packet->bufferSize), 0,
                           packet->address.getSockAddr(), &length);
            // Zero is a valid result: an empty datagram is returned as a packet of length 0 and
            // still counted.
            if (got >= 0 || errno != ECONNREFUSED) break;
        }
        if (got < 0) {
            const int error = errno;
            if (error != EAGAIN && error != EWOULDBLOCK && error != ECONNRESET && error != ECONNREFUSED)
                OQA_LOG(L"WARNING: recvfrom() failed with error %s.", OqaNetwork::getErrorText(error).c_str());
            return nullptr;
        }
        n = static_cast<int32_t>(got);
    }
    packet->length = n;
    packet->time = OqaNetwork::now();
    countIn(n);
    return packet;
}

Packet* NetConnection::receive() { return receiveRaw(); }

void NetConnection::releasePacket(Packet* packet) {
    // The receive packet is reused for the connection's lifetime and freed by the destructor, so
    // only other packets are deleted.
    if (packet != receivePacket) delete packet;
}

// Returns the sample to count into, adding one when the newest has ended. Callers fetch it again
// for each datagram, as a later call may move on to another sample or recycle an old one.
NetStatistics* NetConnection::getStatistics() {
    const double now = OqaNetwork::now();
    NetStatistics* newest = static_cast<NetStatistics*>(samples.lastChild);
    if (!newest) {
        NetStatistics* sample = new NetStatistics();
        sample->startTime = now;
        sample->endTime = now + 1.0;
        samples.appendChild(sample);
        return sample;
    }
    if (newest->endTime < now) {
        // A sample joins the totals only as it closes, so the totals lag behind by the sample
        // still open.
        statisticsTotals.add(*newest);
        // The next second starts where the last ended, not at now, which leaves no gap: a sample
        // ending at 11.0 is followed by 11.0 to 12.0 even when now is 11.4.
        const double start = newest->endTime;
        // The oldest sample, when it falls out of the history, becomes the new one.
        NetStatistics* sample = static_cast<NetStatistics*>(samples.firstChild);
        // With a history of 10 and start at 20, the limit is 11: a sample begun at 10 is reused,
        // one begun at 11 stays. The first test keeps the sample just closed from being recycled
        // when it is the only one.
        if (sample != newest && sample->startTime < start + 1.0 - statisticsHistory) {
            samples.unlinkChild(sample);
            sample->clearCounts();
        } else {
            sample = new NetStatistics();
        }
        sample->startTime = start;
        sample->endTime = start + 1.0;
        samples.appendChild(sample);
        return sample;
    }
    return newest;
}

void NetConnection::countOut(int32_t n) {
    NetStatistics* sample = getStatistics();
    ++sample->packetsOut;
    sample->bytesOut += n + HEADERBYTES;
}

void NetConnection::countIn(int32_t n) {
    NetStatistics* sample = getStatistics();
    ++sample->packetsIn;
    sample->bytesIn += n + HEADERBYTES;
}

double NetConnection::buildTrafficGraph(VertexBuffer* buffer, int32_t NetStatistics::*counter, float x0, float y0,
                                        float x1, float y1) const {
    const int n = getSampleCount();
    if (n < 2) return 0;
    double max = 0;
    for (const BasicLink* link = samples.firstChild; link; link = link->next) {
        const int32_t value = static_cast<const NetStatistics*>(link)->*counter;
        if (value > max) max = value;
    }
    // Keeps the division below from being by zero when every sample is empty; the line then lies
    // flat on y1.
    if (max < 0.001) max = 0.001;

    buffer->resize(n);
    int i = 0;
    for (const BasicLink* link = samples.firstChild; link; link = link->next, ++i) {
        const int32_t raw = static_cast<const NetStatistics*>(link)->*counter;
        const double value = raw < 0 ? 0 : raw;
        Vertex& v = buffer->data[i];
        v.u = v.v = 0;
        v.color = GRAPHCOLOR;
        v.x = static_cast<float>(x0 + (x1 - x0) * static_cast<double>(i) / (n - 1));
        // The factor 1.25 leaves the top fifth free: with y0 = 0, y1 = 100 and max = 40, a value
        // of 40 gives 100 - 100 * 40 / 50 = 20, and 0 gives 100.
        v.y = static_cast<float>(y1 + (y0 - y1) * value / (1.25 * max));
        v.z = 0;
    }
    buffer->markWritten();
    return max;
}

void NetConnection::drawTrafficGraph(FontQuad* font, const std::wstring& caption, int32_t NetStatistics::*counter,
                                     float x0, float y0, float x1, float y1) {
    // Two samples at least.
    if (getSampleCount() < 2) return;
    // The frame and the line.
    VertexBuffer line;
    const double max = buildTrafficGraph(&line, counter, x0, y0, x1, y1);
    if (OQA && OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
    Rect(x0, y0, x1, y1).drawOutline(GRAPHCOLOR);
    line.draw(nullptr, VertexBuffer::PRIM_LINE_STRIP);
    if (!font) return;

    // The last complete second at its point, the scale at corner A, the
    // caption at the bottom left.
    const NetStatistics* lastComplete = static_cast<const NetStatistics*>(samples.lastChild->prev);
    // Vertices follow the sample order, so the second to last belongs to lastComplete; the last
    // sample may still be counting.
    const Vertex& at = line.data[line.vertexCount - 2];
    font->drawText(LABELCOLOR, FontQuad::ALIGN_RIGHT | FontQuad::ALIGN_BOTTOM,
                   formatString(L"%d", static_cast<int>(lastComplete->*counter)), Vector(at.x, at.y, 0));
    font->drawText(LABELCOLOR, 3, formatString(L"%d", static_cast<int>(max)), Vector(x0, y0, 0));
    font->drawText(LABELCOLOR, 0x22, caption, Vector(x0, y1, 0));
}
