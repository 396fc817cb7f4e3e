#pragma once
// The base of the network roles: this machine's host in a game. Holds the
// connection and the peer nodes, admits, refuses and releases peers with the
// connection-level datagrams (CONNECT, ACCEPT, REFUSE, DISCONNECT) and
// carries payloads to the peers in sequenced, fragmented datagrams.
//
// Every datagram is outside input: each field is read through the packet's
// bounds checks; a short or malformed connection-level datagram is dropped
// and logged, and a peer whose sequenced stream is malformed is dropped. A
// server takes no REFUSE; a client takes ACCEPT and REFUSE only from its
// server. A node's address follows its peer only on a datagram that passed
// every check. Lines about datagrams are rate-limited per source address,
// and a peer that leaves too much unacknowledged is dropped.
//
// A sender's address can be forged: a sequenced datagram that fails a check
// is ignored whole and changes nothing of its node. On a real socket a server
// admits only an address that has shown it receives: a CONNECT without the
// cookie of the server's CHALLENGE to that address gets only the CHALLENGE,
// which is never longer than the CONNECT, and holds no slot. A client
// answers a CHALLENGE's cookie to its source, each source once per CONNECT
// it sent and at most MAXCHALLENGEANSWERS sources, and only a CHALLENGE that
// echoes its CONNECT's nonce (one without it does not use up the source's
// answer); a CHALLENGE never changes where its CONNECTs go. There the
// CONNECT also carries a nonce of the client, and the ACCEPT echoes it and
// gives the connection's session key (Node), which keys every later datagram:
// a client takes no ACCEPT that does not answer its own CONNECT, and nothing
// of an ACCEPT is looked at before that. A REFUSE counts only before the
// ACCEPT, and there only with the nonce after its text (capped at
// MAXREFUSALLENGTH) and once per CONNECT sent; after the ACCEPT only a keyed
// DISCONNECT or the time-out ends the session. A client of an older build
// reads a REFUSE's text and not what follows it; a REFUSE of an older
// server, without the nonce, is ignored here, and the client's wait for the
// server runs out as if no server had answered. A peer that is not a player (hasPlayer) within
// Node::PLAYERDEADLINE of its ACCEPT gives its slot back, and its source
// (address and port) then waits RETAKENSEATWAIT before it gets another; a
// second seat of the same address (IP) taken back within that time makes
// the whole address wait as long, so fresh ports do not escape the wait. An
// address holds at most UNPLAYEDSEATSPERADDRESS seats whose peers do not
// play yet, and players behind one address get theirs one after another (a
// withheld CONNECT is not answered: the client asks again). A seat held
// without play gives way to a player: a CONNECT that finds its address's
// unplayed seat, or no free seat, takes the seat of the joiner longest
// without play once its address has held it SEATGIVEWAY (the time goes with
// the seat from port to port of one address; a seat handed to another port
// is kept SEATHANDOVERGRACE from its own ACCEPT), and the joiner's source
// waits as above. A CONNECT held back for want of a free seat is told
// "Server is full." and asks again. So sockets that take seats and never
// play, from any addresses and ports, keep a player out for seconds at most,
// and a slow machine has SEATGIVEWAY to take in the game's state. An address
// is admitted ADMISSIONSPERADDRESS times in ADMISSIONWINDOW at most (each
// admission sends the complete state).
#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "engine/core/object/BasicLink.h"
#include "engine/core/object/OqaBase.h"
#include "platform/NetAddress.h"

class DatagramLogLimiter;
class NetConnection;
class Node;
class Packet;
class ReceivedPacket;

class NetHost : public OqaBase {
public:
    // The first four bytes of a connection-level datagram.
    static constexpr uint32_t DATAGRAMMARKER = 0xFEFDFCFBu;
    enum DatagramType { CONNECT = 0, ACCEPT = 1, REFUSE = 2, DISCONNECT = 3, CHALLENGE = 4 };
    // Bytes of a CHALLENGE: marker, type, cookie and the echo of the
    // CONNECT's nonce.
    static constexpr int32_t CHALLENGELENGTH = 16;
    // Seconds of a cookie period; a cookie is good in its own and the next.
    static constexpr double COOKIEPERIOD = 30.0;
    // Sources whose CHALLENGE a client answers per CONNECT it sends: the
    // hosts of a LAN search all answer its broadcast.
    static constexpr int32_t MAXCHALLENGEANSWERS = 8;
    // Seats of one address (IP) whose peers do not play yet, on a real socket.
    static constexpr int32_t UNPLAYEDSEATSPERADDRESS = 1;
    // Seconds a source whose seat was taken back for not playing waits
    // before it gets another; its address waits as long at its second seat
    // taken back within them.
    static constexpr double RETAKENSEATWAIT = 30.0;
    // Seconds an address holds a seat without play before it gives way to a
    // CONNECT that finds no seat: above the time a loaded two-core machine
    // takes from the ACCEPT to its player's first controls.
    static constexpr double SEATGIVEWAY = 6.0;
    // Seconds from its own ACCEPT that a seat taken over by another port of
    // its address does not give way (a player sends its controls within a
    // few frames).
    static constexpr double SEATHANDOVERGRACE = 1.0;
    // Admissions of one address (IP) in ADMISSIONWINDOW seconds, on a real
    // socket: each sends the game's complete state, so a socket that joins
    // and leaves over and over costs its address's share at most.
    static constexpr int32_t ADMISSIONSPERADDRESS = 20;
    static constexpr double ADMISSIONWINDOW = 60.0;
    // Seconds between two ACCEPTs to a node not heard from yet: a repeated
    // CONNECT draws one again at most this often.
    static constexpr double ACCEPTRESENDINTERVAL = 0.25;
    // Longest identity and player name in CONNECT and ACCEPT.
    static constexpr int32_t MAXNAMELENGTH = 32;
    // Longest refusal text, in characters: the longest of the language
    // texts with both versions filled in fits.
    static constexpr int32_t MAXREFUSALLENGTH = 160;
    // Size of the scratch packet of sequenced headers.
    static constexpr int32_t SENDPACKETSIZE = 262144;

    // Set by the creator after construction.
    NetConnection* connection = nullptr;
    bool bOwnsConnection = false;
    // This host's own host UID.
    uint32_t hostUID = 0;
    // A GameType.
    int32_t gameType;
    // Node children, in order of creation.
    BasicLink nodes;
    // Most peers accepted.
    int32_t maxNodes = 0;
    // Seconds of silence after which a node is dropped.
    double nodeTimeout = 5.0;
    // Seconds between two services past which this program is taken to have
    // stalled (a loaded machine, a sleep, a debugger): the silence of its
    // peers is then measured again from the end of the stall.
    static constexpr double STALLGAP = 1.0;
    // Complete received payloads (Packet children) waiting for processPacket.
    BasicLink inQready;
    bool bServer;
    // Headers of sequenced datagrams.
    Packet* sendPacket;
    // Sent in CONNECT and ACCEPT.
    std::wstring identity;
    double version;
    std::wstring playerName;

    NetHost(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, bool bServer,
            double version);
    // disconnectAll, then the owned connection goes.
    ~NetHost() override;

    // After a node was admitted, with the context of the datagram that
    // admitted it (NULL: not admitted by a datagram).
    virtual void onConnect(Node* node, ReceivedPacket* from);
    // Before a node is deleted.
    virtual void onDisconnect(Node* node);
    // Every complete received payload.
    virtual void processPacket(Packet* packet);
    // Whether service hands the payload to processPacket now; one it does
    // not take waits in inQready for the next service (here all are taken).
    virtual bool takesPayloadNow(const Packet* payload);
    // A refusal, with its reason text.
    virtual void onConnectionFailed(const std::wstring& reason);
    // Just before a node is created for the sender of a datagram.
    virtual void onBeforeAddNode(Packet* packet, const std::wstring& name);
    // Every datagram received: connection-level or sequenced.
    virtual void serviceInPacket(Packet* packet);
    // Whether a client takes ACCEPT or REFUSE from the source; a client
    // aimed at a broadcast address may adopt the first accepting server.
    virtual bool isServerSource(const NetAddress& source, int32_t type);
    // Server: whether the peer of an admitted node plays; here, that it took
    // in everything it was sent on admission (the game asks more).
    virtual bool hasPlayer(Node* node);

    // Takes in the waiting datagrams, hands complete payloads to
    // processPacket (those takesPayloadNow holds back wait), drops nodes that have fallen silent or hold too many
    // unacknowledged datagrams (Node::MAXUNACKED, Node::MAXUNACKEDBYTES),
    // and logs the due counts of datagrams left out of the log. Silence is
    // the peer's: after a stall of this program (STALLGAP) what arrived is
    // read first and every node's clock starts again; the in-process
    // connection of a game on one machine never times out.
    void service();
    // The datagram's context, made as it entered (serviceInPacket), is
    // handed to each of its handlers; a payload the datagram completes
    // carries it to its execution (Packet::received).
    void serviceInPacketSpecial(ReceivedPacket& from);
    void serviceInPacketNormal(const std::shared_ptr<ReceivedPacket>& from, uint32_t senderUID);

    // The payload's used bytes to every live node, or to one node, in fragments.
    void sendToAll(Packet* payload);
    void sendToNode(Node* node, Packet* payload);
    void sendFragment(Packet* payload, Node* node, int32_t offset, int32_t length);

    // With a cookie: the answer to the server's CHALLENGE.
    void sendConnect(const NetAddress& serverAddress, const uint32_t* cookie = nullptr);
    // With the nonce of the CONNECT it answers.
    void sendChallenge(const NetAddress& address, uint32_t nonce);
    void sendAccept(Node* node);
    // With a nonce: the one of the CONNECT it answers.
    void sendRefuse(const NetAddress& address, const std::wstring& reason, const uint32_t* nonce = nullptr);
    void sendDisconnect(Node* node);

    // A node for the datagram's sender, named after `name` (unique among
    // the live nodes as far as a suffix -1 .. -15 goes).
    Node* addNode(Packet* packet, const std::wstring& name);
    // Ends the peer: onDisconnect, its waiting payloads and the node go. A
    // NULL node (a payload handed over without a connection) only gets
    // onDisconnect.
    void dropNode(Node* node);
    // 1 in playback (game type 4), else the number of live nodes.
    int getNodeCount() const;
    Node* findNodeByAddress(const NetAddress& address);
    Node* findNodeByUID(uint32_t uid);
    bool isNameInUse(const std::wstring& name);
    // DISCONNECT to every live node, then the nodes go.
    void disconnectAll();

    // The received identity is of a build this one plays with.
    bool isCompatible(const std::wstring& otherIdentity) const;
    // What the source must echo in its CONNECT, for the period of `time`.
    uint32_t makeCookie(const NetAddress& source, double time, int periodsBack = 0);
    // A host UID from the system's random source, never the marker.
    static uint32_t drawHostUID();
    // The language text, "" without a language service or before a
    // language is chosen.
    static std::wstring getText(int stringID);

protected:
    // The context of a datagram or payload from a peer (the node may be
    // NULL): its lines are held to the source's share of the host's limiter,
    // which holds every line about what a source sent.
    std::shared_ptr<ReceivedPacket> receiveFrom(Packet* packet, Node* node, uint64_t number);

private:
    DatagramLogLimiter* logLimiter;
    // The number of the last datagram received.
    uint64_t datagramsReceived = 0;
    // Keys the cookies; drawn at the first use (the host UID is drawn from
    // the same source first), never sent.
    uint32_t cookieSecret[4] = {};
    bool bCookieSecretDrawn = false;
    // A client answers the CHALLENGEs of a few sources per CONNECT it sent,
    // each once, so that forged ones cannot make it send more than a few
    // datagrams a CONNECT: whether a CONNECT went, and the sources answered
    // since.
    bool bChallengeAnswerable = false;
    std::vector<NetAddress> challengesAnswered;
    // And takes one REFUSE per CONNECT, so that a flood of them shows and
    // logs no more than one a CONNECT.
    bool bRefusalAnswerable = false;
    // A client's nonce, sent in its CONNECTs on a real socket; drawn with
    // the first.
    uint32_t connectNonce = 0;
    bool bConnectNonceDrawn = false;
    // The time of the last service; negative before the first.
    double lastServiceTime = -1.0;
    // Server: sources whose seat was taken back for not playing, or whole
    // addresses (IP), and until when they wait; each needs a peer admitted
    // SEATHANDOVERGRACE before, so there are few.
    struct SeatWait {
        NetAddress source;
        bool bWholeAddress;
        double until;
    };
    std::vector<SeatWait> seatWaits;
    // Server, real socket: the admissions of the last ADMISSIONWINDOW.
    struct Admission {
        uint32_t ip;
        double time;
    };
    std::vector<Admission> admissions;

    // A connection-level datagram with its fields written by `fields`.
    template <class Fields>
    void sendSpecial(int32_t type, const NetAddress& destination, Fields fields);
    void deleteNode(Node* node);
    // The source proved it receives what is sent to it (always on an
    // in-memory connection, where no one else can write).
    bool isProvenSource(const NetAddress& source, bool bHasCookie, uint32_t cookie);
    // A real socket: the handshake's nonce and session key are in use (an
    // in-memory connection keeps the unkeyed layout).
    bool isKeyed() const;
    // An ACCEPT's or REFUSE's echoed nonce (NULL: it has none) is that of
    // our CONNECT; always so where nothing is keyed.
    bool answersOurConnect(const uint32_t* echoedNonce) const;
    // One function per kind of connection-level datagram, after its marker
    // and type (serviceInPacketSpecial).
    void serviceConnect(ReceivedPacket& from);
    void serviceChallenge(ReceivedPacket& from);
    void serviceAccept(ReceivedPacket& from);
    void serviceRefuse(ReceivedPacket& from);
    void serviceDisconnect(ReceivedPacket& from);
    // After every read: a short or malformed datagram is logged and goes no further.
    bool isMalformed(ReceivedPacket& from, int32_t type);
    // The guards of a client's ACCEPT and REFUSE: it echoes the nonce of our
    // CONNECT (NULL: it has none) and comes from our server; else logged.
    bool isAnswerOfOurServer(ReceivedPacket& from, int32_t type, const uint32_t* echoedNonce);
    // Client: a CHALLENGE from the source may be answered now.
    bool isChallengeAnswerable(const NetAddress& source) const;
    // Server, real socket: why a source that would be admitted gets no seat
    // now (it or its address waits, its address was admitted
    // ADMISSIONSPERADDRESS times, holds its unplayed seats, or no seat is
    // free: bFull); NULL when it gets one, with the node whose
    // seat gives way to it in givesWay (NULL when a seat is free).
    const wchar_t* whySeatWithheld(const NetAddress& source, Node** givesWay, bool* bFull);
    // The keyed node without play whose address has held its seat longest,
    // of the IP (0: of any); with bGivingWay only one whose seat gives way
    // now (SEATGIVEWAY, SEATHANDOVERGRACE). NULL when there is none.
    Node* longestUnplayedSeat(uint32_t ip, bool bGivingWay);
    // Server: the node's seat is taken back for not playing; its source
    // waits, and its address too at its second within RETAKENSEATWAIT.
    void takeSeatBack(Node* node, double now);
};
