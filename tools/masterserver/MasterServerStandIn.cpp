/*
 * Answers game heartbeats over UDP, keeps a registry of their senders and pairs those that look
 * for the same game. The caller drives it through poll, which empties the socket, checks each
 * datagram and hands heartbeats to onHeartbeat. That proves a new source by a cookie, stores or
 * refreshes its entry and files the entry under its game, where matchGame pairs waiting entries
 * with open hosts or with each other. Entries are keyed by a rising order number, which the source
 * map and the per-game sets refer to, so all of them must change together. The setters arrange
 * special replies, limits and silence.
 */
#include "masterserver/MasterServerStandIn.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/io/Packet.h"
#include "engine/net/AddressCookie.h"
#include "engine/net/PlayerLimit.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"

namespace {

// A datagram must start with these four bytes, or handleDatagram drops it. The replies built here
// do not write them: they start with the kind.
constexpr uint8_t kStandInMarker[4] = {0xFB, 0xFC, 0xFD, 0xFE};

// The numbers go over the wire, so they must stay as they are. Only a heartbeat and a reset are
// accepted from a source; the other four kinds open replies.
enum StandInKind : int32_t {
    STANDIN_ERROR_REPLY = 0,
    STANDIN_HEARTBEAT = 1,
    STANDIN_REGISTERED_REPLY = 2,
    STANDIN_MATCH_REPLY = 3,
    STANDIN_RESET = 4,
    STANDIN_CHALLENGE = 5,
};

// Field limits of a heartbeat, in characters.
constexpr int32_t kStandInProductNameLimit = 32;
constexpr int32_t kStandInKeywordLimit = 15;

// Larger than any UDP datagram over IPv4.
constexpr size_t kStandInReceiveBuffer = 65536;

std::string standInAddressText(const NetAddress& address) { return wideToUtf8(address.toString()); }

// Four raw bytes, little-endian.
void writeStandInRaw32(Packet& packet, uint32_t value) {
    // Shifting the value out fixes the byte order whatever the machine's own is: 0x0A0B0C0D goes
    // out as 0D 0C 0B 0A.
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                        static_cast<uint8_t>(value >> 24)};
    packet.doBytes(bytes, 4);
}
// Reports no failure itself; the caller has to ask the packet with hasError before it relies on
// the value.
uint32_t readStandInRaw32(Packet& packet) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    packet.doBytes(bytes, 4);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A count of players or of seats the game can have.
bool isStandInSeatCount(int32_t count) { return count >= 0 && count <= MAXNETWORKPLAYERS; }

}  // namespace

// A socket that cannot be opened leaves socketFd negative, which the caller sees through isOpen.
// The log limiter's callback holds this object's address, so the object must stay where it was
// constructed.
MasterServerStandIn::MasterServerStandIn(const std::string& bindAddress, uint16_t wantedPort)
    : bindText(bindAddress), logLimiter([this](const std::wstring& line) { log(wideToUtf8(line)); }) {
    socketFd = openSocket(bindAddress, wantedPort, &port);
    // The secret is drawn anew for each object, and every cookie this object makes or checks
    // depends on it.
    for (uint32_t& word : cookieSecret) word = makeStartupSeed();
}

MasterServerStandIn::~MasterServerStandIn() {
    if (socketFd >= 0) ::close(socketFd);
    if (secondSocketFd >= 0) ::close(secondSocketFd);
}

bool MasterServerStandIn::isOpen() const { return socketFd >= 0; }

uint16_t MasterServerStandIn::getPort() const { return port; }

// Gives a bound, non-blocking UDP socket, or -1 with boundPort at 0. With wantedPort 0 the system
// picks a free port, which getsockname reads back into local, so boundPort holds the real number
// in either case.
int MasterServerStandIn::openSocket(const std::string& address, uint16_t wantedPort, uint16_t* boundPort) {
    *boundPort = 0;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(wantedPort);
    // inet_pton takes only a numeric IPv4 address; a host name makes the open fail.
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) return -1;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    // The receive loops read until the socket has nothing left, so a blocking socket would hang
    // poll.
    const int flags = fcntl(fd, F_GETFL, 0);
    socklen_t size = sizeof local;
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) < 0) {
        ::close(fd);
        return -1;
    }
    *boundPort = ntohs(local.sin_port);
    return fd;
}

// The interval is told to each registered source, and twice its length is how long an entry lasts
// without a heartbeat.
void MasterServerStandIn::setInterval(double seconds) { interval = seconds; }

void MasterServerStandIn::setSilent(bool silent) { bSilent = silent; }

void MasterServerStandIn::setErrorReply(const std::wstring& text) {
    bErrorPending = true;
    errorText = text;
}

// Sent once, byte for byte, in place of the next registered reply; the registration and the
// matching go on as usual.
void MasterServerStandIn::setRawReply(std::vector<uint8_t> bytes) {
    bRawPending = true;
    rawReply = std::move(bytes);
}

// The second socket is opened at the first request and then kept, so switching off and on again
// leaves its port unchanged. If it cannot be opened, sendTo goes on using the first one.
void MasterServerStandIn::setAnswerFromSecondSocket(bool yes) {
    bAnswerFromSecond = yes;
    if (yes && secondSocketFd < 0 && isOpen()) {
        secondSocketFd = openSocket(bindText, 0, &secondPort);
        if (secondSocketFd < 0) log("could not open a second socket on " + bindText);
    }
}

uint16_t MasterServerStandIn::getSecondPort() const { return secondPort; }

// Bounds new registrations only: entries already held stay when the limit drops below their
// number, and go on being refreshed.
void MasterServerStandIn::setEntryLimit(int limit) { entryLimit = std::clamp(limit, 0, MAXENTRIES); }

void MasterServerStandIn::setAddressLimit(int limit) { addressLimit = std::clamp(limit, 0, MAXENTRIES); }

void MasterServerStandIn::setChallenge(bool yes) { bChallenge = yes; }

uint32_t MasterServerStandIn::cookieFor(const NetAddress& source, double now) const {
    return makeAddressCookie(cookieSecret, source, now, COOKIEPERIOD);
}

std::vector<std::string> MasterServerStandIn::listEntries() const {
    std::vector<std::string> list;
    for (const auto& [order, entry] : entries) list.push_back(standInAddressText(entry.source));
    return list;
}

int MasterServerStandIn::countHeartbeats() const { return heartbeats; }

int MasterServerStandIn::countResets() const { return resets; }

int MasterServerStandIn::countDropped() const { return dropped; }

int MasterServerStandIn::countRefused() const { return refused; }

int MasterServerStandIn::countChallenges() const { return challenges; }

void MasterServerStandIn::setLogger(std::function<void(const std::string&)> newLogger) { logger = std::move(newLogger); }

void MasterServerStandIn::log(const std::string& line) const {
    if (logger) logger(line);
}

// For lines a source can cause at will: the limiter decides by source and time whether the line is
// written, and poll flushes the counts of those held back.
void MasterServerStandIn::logAbout(const NetAddress& source, double now, const std::string& line) {
    if (logLimiter.allow(source, now)) log(line);
}

// --- Receiving ---------------------------------------------------------------

void MasterServerStandIn::poll(double now) {
    if (!isOpen()) return;
    std::vector<uint8_t> buffer(kStandInReceiveBuffer);
    for (;;) {
        NetAddress source;
        socklen_t size = sizeofSockAddr;
        // MSG_TRUNC makes recvfrom return the datagram's full length even when the buffer holds
        // less of it, which is what lets the size check below notice a cut one.
        const ssize_t got = recvfrom(socketFd, buffer.data(), buffer.size(), MSG_TRUNC, source.getSockAddr(), &size);
        if (got < 0) {
            if (errno == EINTR) continue;
            // An ICMP port-unreachable for an earlier reply: no datagram.
            if (errno == ECONNREFUSED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) log(std::string("recvfrom() failed: ") + std::strerror(errno));
            break;
        }
        if (static_cast<size_t>(got) > buffer.size()) {
            drop(source, static_cast<int32_t>(std::min<ssize_t>(got, INT32_MAX)), "larger than any request", now);
            continue;
        }
        handleDatagram(buffer.data(), static_cast<int32_t>(got), source, now);
    }
    // Nothing is expected on the second socket but refusals of its replies.
    if (secondSocketFd >= 0) drainSocket(secondSocketFd);
    // Comes after the receive loop, so a heartbeat already waiting in the socket renews its entry
    // before the entry's age is checked.
    forgetExpired(now);
    // The counts of what the log held back.
    logLimiter.flush(now);
}

// Reads and discards until the socket reports an error other than an interruption or a refused
// reply, normally that it is empty. The small buffer is enough, as recv throws away the rest of a
// longer datagram.
void MasterServerStandIn::drainSocket(int fd) {
    uint8_t scrap[64];
    for (;;) {
        const ssize_t got = recv(fd, scrap, sizeof scrap, 0);
        if (got < 0 && errno != EINTR && errno != ECONNREFUSED) break;
    }
}

void MasterServerStandIn::drop(const NetAddress& source, int32_t size, const char* reason, double now) {
    ++dropped;
    logAbout(source, now, "dropped " + std::to_string(size) + " bytes from " + standInAddressText(source) + ": " + reason);
}

// Checks in order the marker, the kind, the exact length and the player counts, and drops the
// datagram at the first failure, so the registry is touched only by a request that passed them
// all.
void MasterServerStandIn::handleDatagram(const uint8_t* bytes, int32_t size, const NetAddress& source, double now) {
    if (size < 4 || std::memcmp(bytes, kStandInMarker, 4) != 0) return drop(source, size, "no marker", now);
    Packet packet(0, size);
    // The bytes after the marker are written into a packet which is then rewound, so the same do
    // functions that build replies also read requests.
    packet.doBytes(const_cast<uint8_t*>(bytes) + 4, size - 4);
    packet.rewindToRead();
    int32_t kind = -1;
    packet.doInt(&kind);
    if (packet.hasError()) return drop(source, size, "no kind", now);
    if (kind == STANDIN_RESET) {
        if (packet.remaining() != 0) return drop(source, size, "bytes after a reset", now);
        return onReset(source, now);
    }
    if (kind != STANDIN_HEARTBEAT) return drop(source, size, "unknown kind", now);
    Heartbeat heartbeat;
    if (!readHeartbeat(packet, &heartbeat)) {
        const char* reason = packet.hasError() ? "malformed heartbeat" : "bytes after a heartbeat";
        return drop(source, size, reason, now);
    }
    // No game has more than four players: a count beyond would hold seats nobody can take.
    if (!isStandInSeatCount(heartbeat.fields.playerCount) || !isStandInSeatCount(heartbeat.fields.maxPlayers))
        return drop(source, size, "a player or seat count outside 0 to 4", now);
    onHeartbeat(heartbeat, source, now);
}

// The order of the reads is the wire format. Errors are looked at only after the fields, and the
// packet must then be used up: 4 spare bytes are taken as a cookie, while 3 or 5 make the
// heartbeat invalid.
bool MasterServerStandIn::readHeartbeat(Packet& packet, Heartbeat* heartbeat) {
    Entry& fields = heartbeat->fields;
    fields.ticket = readStandInRaw32(packet);
    packet.doBool(&fields.bServerRunning);
    packet.doBool(&heartbeat->bReplyRequested);
    packet.doBool(&fields.bDoNotMatch);
    packet.doBool(&fields.bFriendsGame);
    packet.doBytes(&fields.language, 1);
    packet.doUString(&fields.productName, kStandInProductNameLimit);
    packet.doDoubleAsFloat(&fields.version);
    packet.doHalfVector3(fields.location);
    packet.doInt(&fields.searchRange);
    packet.doInt(&fields.playerCount);
    packet.doInt(&fields.maxPlayers);
    packet.doUString(&fields.keyword, kStandInKeywordLimit);
    // The answer to a challenge echoes its cookie after the keyword.
    if (!packet.hasError() && packet.remaining() == 4) {
        heartbeat->bHasCookie = true;
        heartbeat->cookie = readStandInRaw32(packet);
    }
    return !packet.hasError() && packet.remaining() == 0;
}

// --- Registry ----------------------------------------------------------------

MasterServerStandIn::SourceKey MasterServerStandIn::sourceKey(const NetAddress& source) {
    // Address and port together, so several games at one address have separate entries; the limit
    // per address counts by the IP alone.
    return {source.getIP(), source.getPort()};
}

// NULL for an unknown source. The pointer leads into entries and must not be used after
// removeEntry has taken that entry out.
MasterServerStandIn::Entry* MasterServerStandIn::findEntry(const NetAddress& source) {
    const auto found = entryOfSource.find(sourceKey(source));
    return found == entryOfSource.end() ? nullptr : &entries.at(found->second);
}

// Handles a heartbeat in fixed steps: challenge, pending error reply, new or renewed entry,
// registered reply, matching. A changed ticket means a new registration with a new order number;
// the same ticket only refreshes the entry and keeps its place in the queue.
void MasterServerStandIn::onHeartbeat(const Heartbeat& heartbeat, const NetAddress& source, double now) {
    ++heartbeats;
    const std::string from = standInAddressText(source);
    Entry* entry = findEntry(source);
    // A source it does not hold first shows that it receives; a silent
    // stand-in sends nothing, the challenge neither.
    if (!entry && bChallenge && !bSilent && !isProvenSource(heartbeat, source, now))
        return sendChallenge(source, heartbeat.fields.ticket, now);
    if (heartbeat.bReplyRequested && bErrorPending && !bSilent) {
        bErrorPending = false;
        // An error reply ends the registration: the entry goes, and the return below keeps this
        // heartbeat from making a new one.
        if (entry) forget(source, now);
        Packet reply(0, 64);
        int32_t kind = STANDIN_ERROR_REPLY;
        reply.doInt(&kind);
        const std::string utf8 = wideToUtf8(errorText);
        if (utf8.size() < static_cast<size_t>(Packet::BUFFERSIZE)) {
            reply.doUString(&errorText);
        } else {
            // Longer than the engine writes: the same encoding by hand.
            uint32_t count = static_cast<uint32_t>(utf8.size());
            reply.doUInt(&count);
            std::string masked = utf8;
            for (char& byte : masked) byte = static_cast<char>(byte ^ Packet::STRINGMASK);
            reply.doBytes(masked.data(), static_cast<int32_t>(masked.size()));
        }
        // The ticket closes each reply built here, so the receiver can tell which registration it
        // answers.
        writeStandInRaw32(reply, heartbeat.fields.ticket);
        logAbout(source, now, "error reply to " + from);
        return sendPacket(source, reply, now);
    }
    // What the source's hosting showed so far: a new registration keeps it.
    int32_t unadmitted = 0;
    if (entry && entry->ticket != heartbeat.fields.ticket) {
        // A new registration of the same source: it queues again at the end.
        // Its shown players not admitted yet are gone with its old game.
        unadmitted = entry->unadmitted + static_cast<int32_t>(entry->shownSeats.size());
        // Removed before the limits are checked, so the source's old entry does not count against
        // its new one.
        removeEntry(*entry);
        entry = nullptr;
    }
    if (!entry) {
        if (static_cast<int>(entries.size()) >= entryLimit) {
            ++refused;
            logAbout(source, now, "registry full (" + std::to_string(entries.size()) + " entries): ignored " + from);
            return;
        }
        // Looking up an unknown address creates a count of 0. With a limit of 0 the refusal below
        // erases it again, so refused addresses leave nothing behind.
        int& ofAddress = entriesOfAddress[source.getIP()];
        if (ofAddress >= addressLimit) {
            ++refused;
            if (ofAddress == 0) entriesOfAddress.erase(source.getIP());
            logAbout(source, now,
                     "address full (" + std::to_string(addressLimit) + " entries of its address): ignored " + from);
            return;
        }
        ++ofAddress;
        // Numbers only rise and are not reused, so the smaller of two belongs to the older
        // registration.
        const uint64_t order = nextOrder++;
        entry = &entries.emplace(order, heartbeat.fields).first->second;
        entry->order = order;
        entry->unadmitted = unadmitted;
        entryOfSource[sourceKey(source)] = order;
        logAbout(source, now, "registered " + from);
    } else {
        // Has to run while the old fields are in place: the game key is made from them, and after
        // a changed keyword or version the old game would keep an order number that no longer
        // belongs to it.
        unindex(*entry);
        // The heartbeat's fields overwrite the whole entry, so what the registry itself recorded
        // is saved here and put back below. Without bMatched, an entry already paired would queue
        // again at its next heartbeat.
        Entry kept = std::move(*entry);
        *entry = heartbeat.fields;
        entry->bMatched = kept.bMatched;
        entry->order = kept.order;
        entry->heldSeats = std::move(kept.heldSeats);
        entry->unadmitted = kept.unadmitted;
        entry->shownSeats = std::move(kept.shownSeats);
        entry->source = source;
        // Must come before index, which counts the held seats to decide whether the host is open.
        settleHeldSeats(*entry, kept.playerCount, now);
    }
    entry->source = source;
    entry->lastHeard = now;
    index(*entry);
    // The entry is stored and indexed even in silence. Its game stays in changedGames and is
    // matched after the next heartbeat that gets past this point.
    if (bSilent) return;
    if (heartbeat.bReplyRequested) {
        if (bRawPending) {
            bRawPending = false;
            logAbout(source, now, "raw reply of " + std::to_string(rawReply.size()) + " bytes to " + from);
            sendTo(source, rawReply.data(), static_cast<int32_t>(rawReply.size()), now);
        } else {
            Packet reply(0, 64);
            int32_t kind = STANDIN_REGISTERED_REPLY;
            double seconds = interval;
            reply.doInt(&kind);
            reply.doDoubleAsFloat(&seconds);
            writeStandInRaw32(reply, heartbeat.fields.ticket);
            sendPacket(source, reply, now);
        }
    }
    matchChangedGames(now);
}

// A source that sends back a cookie made for its own address has received the challenge there.
// Sources already in the registry are not asked again.
bool MasterServerStandIn::isProvenSource(const Heartbeat& heartbeat, const NetAddress& source, double now) const {
    if (!heartbeat.bHasCookie) return false;
    return heartbeat.cookie == cookieFor(source, now) ||
           heartbeat.cookie == makeAddressCookie(cookieSecret, source, now, COOKIEPERIOD, 1);
}

// Stores nothing about the source: its next heartbeat carries the cookie, which is computed again
// for comparison.
void MasterServerStandIn::sendChallenge(const NetAddress& source, uint32_t ticket, double now) {
    ++challenges;
    Packet reply(0, 16);
    int32_t kind = STANDIN_CHALLENGE;
    reply.doInt(&kind);
    writeStandInRaw32(reply, cookieFor(source, now));
    writeStandInRaw32(reply, ticket);
    logAbout(source, now, "challenged " + standInAddressText(source));
    sendPacket(source, reply, now);
}

void MasterServerStandIn::onReset(const NetAddress& source, double now) {
    ++resets;
    forget(source, now);
}

void MasterServerStandIn::forget(const NetAddress& source, double now) {
    Entry* entry = findEntry(source);
    if (!entry) return;
    logAbout(source, now, "forgot " + standInAddressText(source));
    removeEntry(*entry);
}

void MasterServerStandIn::removeEntry(const Entry& entry) {
    // The entry may be a reference into the map, so the number is copied and the erase comes last,
    // after the other tables have used its fields.
    const uint64_t order = entry.order;
    unindex(entry);
    entryOfSource.erase(sourceKey(entry.source));
    const auto ofAddress = entriesOfAddress.find(entry.source.getIP());
    if (ofAddress != entriesOfAddress.end() && --ofAddress->second <= 0) entriesOfAddress.erase(ofAddress);
    entries.erase(order);
}

void MasterServerStandIn::forgetExpired(double now) {
    // An interval that is zero, negative or not finite switches expiry off. With 60 seconds, an
    // entry last heard at 100 is still held at 220 and goes at the first poll after that.
    if (!std::isfinite(interval) || interval <= 0) return;
    const double limit = 2 * interval;
    for (auto it = entries.begin(); it != entries.end();) {
        // The iterator moves on before the entry can be removed, since removal invalidates an
        // iterator to it.
        const Entry& entry = (it++)->second;
        if (now - entry.lastHeard <= limit) continue;
        logAbout(entry.source, now, "expired " + standInAddressText(entry.source));
        removeEntry(entry);
    }
}

// --- Matching ----------------------------------------------------------------

bool MasterServerStandIn::gameKey(const Entry& entry, GameKey* key) {
    // A version that equals nothing, itself included, has no game.
    if (std::isnan(entry.version)) return false;
    *key = GameKey(entry.productName, entry.version, entry.bFriendsGame,
                   entry.bFriendsGame ? entry.keyword : std::wstring());
    return true;
}

// Follows each match from held, meaning sent but not seen, to shown, meaning the host's count
// rose, to admitted. The unadmitted count grows with each match that fails on the way and returns
// to 0 once a player has stayed; isOpenHost shuts out a host that reaches MAXUNADMITTED.
void MasterServerStandIn::settleHeldSeats(Entry& host, int32_t lastCount, double now) {
    // 1. Players shown before: one whose count fell back left, and counts
    //    against the host; one still counted PLAYERSTAY later is admitted.
    for (auto seat = host.shownSeats.begin(); seat != host.shownSeats.end();) {
        // Each shown seat stores the count that its player brought the host to. A player who
        // raised it from 2 to 3 is stored with 3, and a later count of 2 means that player was not
        // kept.
        if (host.playerCount < seat->second) {
            ++host.unadmitted;
            logAbout(host.source, now,
                     "host " + standInAddressText(host.source) + " did not keep a matched player (" +
                         std::to_string(host.unadmitted) + " in a row)");
            seat = host.shownSeats.erase(seat);
        } else if (now - seat->first >= PLAYERSTAY) {
            host.unadmitted = 0;
            seat = host.shownSeats.erase(seat);
        } else {
            ++seat;
        }
    }
    // 2. The players the count gained are the oldest matches, shown.
    const size_t gained = static_cast<size_t>(std::clamp<int32_t>(host.playerCount - lastCount, 0, MAXNETWORKPLAYERS));
    // Not every gained player comes from a match. If the count goes from 1 to 3 with one seat
    // held, 2 were gained but 1 is shown, stored with the count 2.
    const size_t shown = std::min(gained, host.heldSeats.size());
    host.heldSeats.erase(host.heldSeats.begin(), host.heldSeats.begin() + static_cast<std::ptrdiff_t>(shown));
    for (size_t i = 0; i < shown; ++i) host.shownSeats.emplace_back(now, lastCount + static_cast<int32_t>(i) + 1);
    // 3. A match this heartbeat still does not show, SEATHOLD after it was
    //    sent, never came in: its seat is free again and counts against the host.
    while (!host.heldSeats.empty() && now - host.heldSeats.front() >= SEATHOLD) {
        host.heldSeats.erase(host.heldSeats.begin());
        ++host.unadmitted;
        logAbout(host.source, now,
                 "host " + standInAddressText(host.source) + " did not show a matched player (" +
                     std::to_string(host.unadmitted) + " in a row)");
    }
}

bool MasterServerStandIn::isOpenHost(const Entry& entry) {
    if (!entry.bServerRunning || entry.unadmitted >= MAXUNADMITTED) return false;
    // Held seats count as taken: with 4 seats, 2 players and 1 held the host is open, and one more
    // match closes it.
    return entry.playerCount + static_cast<int32_t>(entry.heldSeats.size()) < entry.maxPlayers;
}

// Files the entry as waiting or as an open host, never both, since one needs bServerRunning off
// and the other on. The game is created only after the check, so games has none without entries.
void MasterServerStandIn::index(const Entry& entry) {
    GameKey key;
    if (!gameKey(entry, &key)) return;
    const bool bWaiting = !entry.bServerRunning && !entry.bDoNotMatch && !entry.bMatched;
    const bool bOpenHost = isOpenHost(entry);
    if (!bWaiting && !bOpenHost) return;
    Game& game = games[key];
    changedGames.insert(key);
    if (bWaiting) game.waiting.insert(entry.order);
    if (bOpenHost) game.openHosts.insert(entry.order);
}

// Erases from both sets without asking which one held the entry, so it also suits an entry that
// was never indexed. It must see the same key fields that index saw.
void MasterServerStandIn::unindex(const Entry& entry) {
    GameKey key;
    if (!gameKey(entry, &key)) return;
    const auto found = games.find(key);
    if (found == games.end()) return;
    found->second.waiting.erase(entry.order);
    found->second.openHosts.erase(entry.order);
    if (found->second.waiting.empty() && found->second.openHosts.empty()) games.erase(found);
}

// Only a game that gained or changed an entry can have a new match: every
// other game was left with nothing to match by the pass after its last change.
void MasterServerStandIn::matchChangedGames(double now) {
    for (const GameKey& key : changedGames) matchGame(key, now);
    changedGames.clear();
}

// Running hosts are filled first, and only then do waiting entries pair up. With host 5 having one
// free seat and 3, 7 and 9 waiting, 3 joins 5, then 7 hosts for 9.
void MasterServerStandIn::matchGame(const GameKey& key, double now) {
    const auto found = games.find(key);
    // The game may have lost its last entry after it was marked as changed.
    if (found == games.end()) return;
    Game& game = found->second;
    while (!game.waiting.empty()) {
        Entry& waiting = entries.at(*game.waiting.begin());
        if (!game.openHosts.empty()) {
            // The oldest running host with a free seat takes the oldest waiting entry.
            Entry& host = entries.at(*game.openHosts.begin());
            game.waiting.erase(waiting.order);
            waiting.bMatched = true;
            // The seat is held until a heartbeat of the host shows the player.
            host.heldSeats.push_back(now);
            // Once the last seat is held the host leaves the set, so the next round picks another
            // host or pairs waiting entries.
            if (!isOpenHost(host)) game.openHosts.erase(host.order);
            sendMatch(host, waiting, true, now);
            sendMatch(waiting, host, false, now);
            continue;
        }
        // A single waiting entry stays in the set until another entry joins its game.
        if (game.waiting.size() < 2) break;
        // Two waiting entries pair up; the one that registered first hosts.
        Entry& other = entries.at(*std::next(game.waiting.begin()));
        game.waiting.erase(waiting.order);
        game.waiting.erase(other.order);
        // Neither queues again under its present ticket. The hosting one can take more players
        // once a heartbeat reports its server as running.
        waiting.bMatched = true;
        other.bMatched = true;
        sendMatch(waiting, other, true, now);
        sendMatch(other, waiting, false, now);
    }
    if (game.waiting.empty() && game.openHosts.empty()) games.erase(found);
}

// Tells one side about the other, so each match needs two calls with the roles swapped. The
// address and location are the other side's, the ticket is the receiver's own.
void MasterServerStandIn::sendMatch(const Entry& to, const Entry& other, bool bHosting, double now) {
    Packet reply(0, 64);
    int32_t kind = STANDIN_MATCH_REPLY;
    // The do functions take pointers they could also read into, so the constant fields are copied
    // first.
    NetAddress peer = other.source;
    float location[3] = {other.location[0], other.location[1], other.location[2]};
    reply.doInt(&kind);
    reply.doBool(&bHosting);
    reply.doNetAddress(&peer);
    reply.doHalfVector3(location);
    writeStandInRaw32(reply, to.ticket);
    logAbout(to.source, now,
             "matched " + standInAddressText(to.source) + " with " + standInAddressText(other.source) +
                 (bHosting ? " (hosting)" : " (joining)"));
    sendPacket(to.source, reply, now);
}

// --- Sending -----------------------------------------------------------------

void MasterServerStandIn::sendPacket(const NetAddress& target, const Packet& packet, double now) {
    sendTo(target, packet.buffer, packet.usedLength(), now);
}

// Retries only when interrupted; after any other error the reply is given up with a log line, and
// the registry stays as the caller left it.
void MasterServerStandIn::sendTo(const NetAddress& target, const uint8_t* bytes, int32_t size, double now) {
    const int fd = bAnswerFromSecond && secondSocketFd >= 0 ? secondSocketFd : socketFd;
    for (;;) {
        const ssize_t sent = sendto(fd, bytes, static_cast<size_t>(size), 0, target.getSockAddr(), sizeofSockAddr);
        if (sent >= 0) return;
        if (errno == EINTR) continue;
        logAbout(target, now, "sendto() " + standInAddressText(target) + " failed: " + std::strerror(errno));
        return;
    }
}
