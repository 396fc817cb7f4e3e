#pragma once
// A small master server for local play and for tests: it registers the
// players that send heartbeats, answers them, and pairs a waiting player with
// a running game or with another waiting player.
//
// Requests begin with the marker FB FC FD FE and a kind (1 heartbeat, 4
// reset); replies carry no marker, begin with their kind (0 error, 2
// registered, 3 match, 5 challenge) and end with the ticket of the
// recipient's heartbeat as four raw bytes, the nonce the game checks. Every
// field is read and written with the engine's Packet, so an engine (OQA)
// must exist while the stand-in is used; the executable makes a bare one.
// A heartbeat whose player count or maximum lies outside 0 to 4 (the game's
// own limit) is dropped as malformed.
//
// Matching, done after every heartbeat while not silent:
// - a waiting entry (not bServerRunning, not bDoNotMatch, not yet matched)
//   goes to the oldest open running host of the same product name, version
//   and bFriendsGame (and, in a friends game, the same keyword); the host
//   gets a match reply with bHosting set, the waiting player one with it
//   clear. A host is open while its player count and the seats it holds are
//   below its maximum and it has not had MAXUNADMITTED matches in a row whose
//   players were not admitted. A match holds a seat until a heartbeat of the
//   host shows the player (its count went up); one that no heartbeat shows
//   SEATHOLD seconds after the match frees the seat and counts as not
//   admitted. A shown player is admitted once a heartbeat PLAYERSTAY after
//   it still has the count that showed it; one whose count falls back before
//   that left and counts as not admitted too, as do the shown players not yet
//   admitted when the host registers anew. A host that
//   sends no heartbeat (a full game sends none) keeps its seats held until
//   it is forgotten;
// - failing that, it is paired with another waiting entry of the same kind,
//   and the entry registered first hosts;
// - a matched waiting entry is matched again only after a heartbeat with a
//   new ticket (a new registration of the same source).
// Entries are kept in the order they registered and are forgotten two
// intervals after their last heartbeat (never when the interval is not a
// positive finite number) or on a reset from their source. At most
// MAXENTRIES are kept, and at most MAXENTRIESPERADDRESS of one IP address (so
// that one machine answering challenges on many ports cannot fill it): a
// heartbeat from a new source while the registry, or its address's share, is
// full is read, logged and otherwise ignored.
//
// A source registers only once it has shown it receives what is sent to it,
// as the game's own servers admit peers: a heartbeat from a source it does
// not hold gets only a challenge (kind 5 and a 4-byte cookie, shorter than
// any heartbeat), and the heartbeat that echoes the cookie (four raw bytes
// after the keyword) registers. A cookie is a keyed digest of the source's
// address and the 30-second period, good in its own period and the next, so
// forged sources fill nothing and the stand-in keeps no state for them. A
// registered source's later heartbeats need none.
//
// Senders choose their addresses, so nothing here grows with what they send:
// entries are found by source and matched within their game through maps,
// and every log line about a source is rate-limited per source as the
// game's own hosts limit theirs.
//
// No thread: the owner calls poll() from its own loop with its own clock.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/net/DatagramLogLimiter.h"
#include "platform/NetAddress.h"

class Packet;

class MasterServerStandIn {
public:
    // Registered entries kept at most.
    static constexpr int MAXENTRIES = 4096;
    // Registered entries of one IP address kept at most: a few players
    // behind one router.
    static constexpr int MAXENTRIESPERADDRESS = 16;
    // Seconds of a cookie period.
    static constexpr double COOKIEPERIOD = 30.0;
    // Seconds a host has to show a matched player in its heartbeats: the
    // game's guest gives up 8 s after its match (3 s before it connects, 5 s
    // to connect) and its host's heartbeat follows a connection within 1 s.
    static constexpr double SEATHOLD = 15.0;
    // Matches in a row a host may leave unshown before it is matched no
    // more: one failed join is bad luck, three are a host that admits nobody.
    static constexpr int32_t MAXUNADMITTED = 3;
    // Seconds a shown player stays in its host's count before it counts as
    // admitted: a host whose matched players come and leave again is one
    // that keeps nobody.
    static constexpr double PLAYERSTAY = 30.0;

    // A plain UDP socket (never the engine's emulated localhost) bound to the
    // address and port; port 0 picks one.
    explicit MasterServerStandIn(const std::string& bindAddress = "127.0.0.1", uint16_t port = 0);
    ~MasterServerStandIn();
    MasterServerStandIn(const MasterServerStandIn&) = delete;
    MasterServerStandIn& operator=(const MasterServerStandIn&) = delete;

    // False when the socket could not be made or bound.
    bool isOpen() const;
    // The bound port.
    uint16_t getPort() const;

    // Reads every waiting datagram and answers it, then forgets entries older
    // than two intervals. `now` is the caller's clock in seconds.
    void poll(double now);

    // Controls for tests.
    // Interval in registered replies; default 30.0. Any value is sent as it is.
    void setInterval(double seconds);
    // Read and register, answer nothing (no challenge either) and match nobody.
    void setSilent(bool silent);
    // Answers the next reply-requested heartbeat with an error reply carrying
    // the text; that heartbeat registers nothing and its source is forgotten.
    // A text of 1,024 UTF-8 bytes or more is sent too.
    void setErrorReply(const std::wstring& text);
    // Answers the next reply-requested heartbeat with these bytes instead of
    // the registered reply; the heartbeat registers as usual.
    void setRawReply(std::vector<uint8_t> bytes);
    // Sends replies from a second socket bound to the same address on another
    // port (made on the first call with true).
    void setAnswerFromSecondSocket(bool yes);
    // The second socket's port; 0 until it exists.
    uint16_t getSecondPort() const;
    // Registered entries kept at most, MAXENTRIES unless set lower.
    void setEntryLimit(int limit);
    // Registered entries of one IP address kept at most, 0 to MAXENTRIES;
    // MAXENTRIESPERADDRESS unless set.
    void setAddressLimit(int limit);
    // Whether a new source must answer a challenge first (the default), or
    // registers with its first heartbeat, as a master server that sends no
    // challenge does.
    void setChallenge(bool yes);
    // The cookie a source must echo at that time.
    uint32_t cookieFor(const NetAddress& source, double now) const;

    // What it knows: the registered sources, as "a.b.c.d:port", oldest first.
    std::vector<std::string> listEntries() const;
    // Heartbeats and resets read whole; datagrams dropped as malformed.
    int countHeartbeats() const;
    int countResets() const;
    int countDropped() const;
    // Heartbeats from new sources ignored while the registry, or their
    // address's share of it, was full.
    int countRefused() const;
    // Challenges sent.
    int countChallenges() const;

    // Receives every log line (none by default).
    void setLogger(std::function<void(const std::string&)> logger);

private:
    struct Entry {
        NetAddress source;
        uint32_t ticket = 0;
        bool bServerRunning = false;
        bool bDoNotMatch = false;
        bool bFriendsGame = false;
        bool bMatched = false;
        uint8_t language = 0;
        std::wstring productName;
        double version = 0;
        float location[3] = {0, 0, 0};
        int32_t searchRange = 0;
        int32_t playerCount = 0;
        int32_t maxPlayers = 0;
        std::wstring keyword;
        double lastHeard = 0;
        // Registration number: the order of registration.
        uint64_t order = 0;
        // A running host's: when each match not yet shown by its count was
        // sent, oldest first; and the matches in a row that never were.
        std::vector<double> heldSeats;
        int32_t unadmitted = 0;
        // Matches shown by the count and not yet admitted: when, and the
        // count that showed each.
        std::vector<std::pair<double, int32_t>> shownSeats;
    };
    // What two entries must share to be matched: product name, version and
    // bFriendsGame, and in a friends game the keyword.
    using GameKey = std::tuple<std::wstring, double, bool, std::wstring>;
    // One game's entries that matching looks at, by registration number.
    struct Game {
        std::set<uint64_t> waiting;
        // Open running hosts (isOpenHost).
        std::set<uint64_t> openHosts;
    };
    using SourceKey = std::pair<uint32_t, uint16_t>;
    struct Heartbeat {
        Entry fields;
        bool bReplyRequested = false;
        bool bHasCookie = false;
        uint32_t cookie = 0;
    };

    int socketFd = -1;
    int secondSocketFd = -1;
    std::string bindText;
    uint16_t port = 0;
    uint16_t secondPort = 0;
    bool bAnswerFromSecond = false;
    double interval = 30.0;
    bool bSilent = false;
    bool bErrorPending = false;
    std::wstring errorText;
    bool bRawPending = false;
    std::vector<uint8_t> rawReply;
    // Entries by registration number, so oldest first.
    std::map<uint64_t, Entry> entries;
    std::map<SourceKey, uint64_t> entryOfSource;
    // Registered entries of each IP address.
    std::map<uint32_t, int> entriesOfAddress;
    std::map<GameKey, Game> games;
    // Games with an entry changed since the last matching.
    std::set<GameKey> changedGames;
    uint64_t nextOrder = 0;
    int entryLimit = MAXENTRIES;
    int addressLimit = MAXENTRIESPERADDRESS;
    int heartbeats = 0;
    int resets = 0;
    int dropped = 0;
    int refused = 0;
    int challenges = 0;
    bool bChallenge = true;
    // Keys the cookies; never sent.
    uint32_t cookieSecret[4] = {};
    std::function<void(const std::string&)> logger;
    DatagramLogLimiter logLimiter;

    static int openSocket(const std::string& address, uint16_t wantedPort, uint16_t* boundPort);
    static void drainSocket(int fd);
    void log(const std::string& line) const;
    // A line about the source, within the source's share of the log.
    void logAbout(const NetAddress& source, double now, const std::string& line);
    void handleDatagram(const uint8_t* bytes, int32_t size, const NetAddress& source, double now);
    void drop(const NetAddress& source, int32_t size, const char* reason, double now);
    static bool readHeartbeat(Packet& packet, Heartbeat* heartbeat);
    void onHeartbeat(const Heartbeat& heartbeat, const NetAddress& source, double now);
    void onReset(const NetAddress& source, double now);
    void forget(const NetAddress& source, double now);
    // The heartbeat echoes the source's cookie of this period or the last.
    bool isProvenSource(const Heartbeat& heartbeat, const NetAddress& source, double now) const;
    // The challenge echoes the heartbeat's ticket as every reply does.
    void sendChallenge(const NetAddress& source, uint32_t ticket, double now);
    // After a host's heartbeat: the held seats its count shows are admitted,
    // those older than SEATHOLD are freed as not admitted.
    void settleHeldSeats(Entry& host, int32_t lastCount, double now);
    // A running host with a free seat that still admits players.
    static bool isOpenHost(const Entry& entry);
    void removeEntry(const Entry& entry);
    Entry* findEntry(const NetAddress& source);
    static SourceKey sourceKey(const NetAddress& source);
    // False for an entry that matches nothing (a version that is no number).
    static bool gameKey(const Entry& entry, GameKey* key);
    // Entries join and leave their game's sets around every change of their fields.
    void index(const Entry& entry);
    void unindex(const Entry& entry);
    void matchChangedGames(double now);
    void matchGame(const GameKey& key, double now);
    void sendMatch(const Entry& to, const Entry& other, bool bHosting, double now);
    void sendTo(const NetAddress& target, const uint8_t* bytes, int32_t size, double now);
    void sendPacket(const NetAddress& target, const Packet& packet, double now);
    void forgetExpired(double now);
};
