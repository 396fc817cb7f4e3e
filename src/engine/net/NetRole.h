#pragma once
// This machine's part in a networked game, the server's or a client's: the
// map from network UID to object, the hand-out of UIDs, the four commands that
// create, name, copy and call objects on the peers, the shared random
// generator, the network tick and the outgoing packet of a tick.
//
// Exactly one role is current (THEROLE) while a role is constructed, ticked,
// rendered, or writes or processes a state packet.
//
// Packets from peers are outside input: a malformed one (short, unknown
// class, unknown UID, an object of the wrong kind, UIDs out of step, a broken
// object tree, more objects than Oqa::maxPeerObjects, more instances of a
// class than its RuntimeClass::maxPeerInstances) never stops the program.
// The server drops the peer that sent it; a client ends its game with
// EXIT_MALFORMED, which it is told as a disconnection. Both log why.
//
// A client's packet holds remote calls only, of the kinds a client may
// request: any other command ends the packet, the rest of it unread, and the
// peer plays on. The rules of a client's call are its record's flags, kept
// here for every call (executeCall): a call clients may not make ends the
// packet; one of another owner's target (OWNER_ONLY) or of a connection
// without a player (PLAYERS_ONLY) is ignored; past its bound per sender and
// second (RPC::perSecond) it is dropped, counted, and told in one line per
// sender a second at most. The bound holds both ways: a client drops its
// server's calls past their records' bounds alike.
//
// A peer's payload is executed with its ReceivedPacket, handed down to every
// command and call: every line the packet makes the role or the game write
// is paid from its budget, so that no packet writes lines in proportion to
// what it repeats.
//
// The object cap counts every object made while the role executes a packet,
// not only the registered ones: a spawned object's members and children, and
// what remote calls make, count until they go. What a sender's payloads make
// is also counted gone or not, against twice the cap (at most
// OBJECTSPERSECOND) a second of the role's time: a payload of a few bytes
// may have the role make a whole scenery level from its own files, and
// unload it again at the next few.
//
// What a sender's payloads ask is bounded by work too: what one payload may
// make, what its payloads may make and carry a second (each bound a small
// multiple of the game's own busiest play), and the time they take of a
// service: past a sender's share the rest of its payloads wait, in order,
// and a sender that keeps them waiting for over a second is refused.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/object/ObjectTally.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRandom.h"
#include "engine/net/PerSecondAllowance.h"

class FontQuad;
class NetPlayback;
class NetRecorder;
class RPC;
class ReceivedPacket;
class RuntimeClass;
class Vector;

// The commands of a payload, each opened by a 2-bit code.
enum class RoleCommand : uint8_t {
    SPAWNOBJ = 0,    // class, UID: the receiver hands out the same UID
    SPAWNNAMED = 1,  // class, UID: registered under that UID
    COPYOBJ = 2,     // UID, the object's state
    RPC = 3,         // the record's class, target and arguments
};

class NetRole : public NetHost, public RemoteCallRole {
public:
    enum ExitReason {
        EXIT_NONE = 0,
        EXIT_USERQUIT = 1,
        EXIT_DISCONNECTED = 2,
        EXIT_GAMEOVER = 3,
        EXIT_PLAYBACKFINISHED = 4,
        EXIT_EMERGENCY = 7,
        // A client received a malformed packet or its world diverged; told
        // with EXIT_DISCONNECTED's text.
        EXIT_MALFORMED = 8,
    };
    // Class indices the remote-call counters can hold.
    static constexpr int RPCCOUNT = 1536;
    static constexpr int COUNTERS = 7;
    // Size of the outgoing packet.
    static constexpr int32_t OUTPACKETSIZE = 262144;
    // Received UIDs are kept far below the top of their range, so that
    // handing them out never overflows.
    static constexpr int32_t MAXOBJECTUID = 0x40000000;
    // Commands one sender's payloads may carry a second of role time: a
    // payload past it is malformed. Each command is work for this peer
    // whatever its few bytes say (a call's handler, a spawn, a state), and a
    // payload may be put back together from 8 MB. The game's own busiest
    // second in play carries 2,679 (the campaign), but every enemy of the
    // largest wave (some 2,900 objects) ended within one second carries
    // more than 8,000: the bound stays above that, and the time a peer's
    // payloads take is metered besides (SERVICESHARE).
    static constexpr int32_t COMMANDSPERSECOND = 10000;
    // Objects one payload of a sender may make, gone or not, and one
    // sender's payloads in a second of role time (or twice the object cap,
    // when that is lower): past either the payload is malformed. Twice the
    // game's own busiest payload and second, one payload that starts a
    // scenery level (45,971 objects made from the receiver's own files).
    static constexpr int64_t OBJECTSPERPAYLOAD = 100000;
    static constexpr int64_t OBJECTSPERSECOND = 100000;
    // Seconds of one service that a sender's payloads may take: the rest of
    // its complete payloads wait, in order, for the next service (one is
    // always taken). A sender whose payloads have waited so for longer than
    // BACKLOGSECONDS needs more than its share: a server drops it, a client
    // leaves the game.
    static constexpr double SERVICESHARE = 0.1;
    static constexpr double BACKLOGSECONDS = 1.0;

    // The most that any one sender's payloads asked of this role since it
    // began: objects made by one payload and in one second (gone or not),
    // commands in one second, and seconds of executing its payloads in one
    // service. The real game's figures are checked against the bounds above.
    struct PeerLoad {
        int64_t madeInPayload = 0;
        int64_t madeInSecond = 0;
        int64_t commandsInSecond = 0;
        double secondsInService = 0;
    };
    PeerLoad peakLoad;

    // The object under UID 1, also the role's child.
    OqaBase* root = nullptr;
    // The generator every peer runs in step.
    NetRandom netRandom;
    // The next UID to hand out.
    int32_t nextObjectUID;
    // An extra client in the same process; read by the game only.
    bool bSecondaryClient = false;
    int32_t exitReason = EXIT_NONE;
    // Game code asserts it before creating and registering an object.
    bool bAllowNewObjectRegistations = true;
    // Growth of the engine counters during the last tick and render:
    // renderables visible and total, vertices, vertex-buffer writes, visual
    // updates, matrix inversions, collision checks.
    int32_t tickCounters[COUNTERS] = {};
    int32_t renderCounters[COUNTERS] = {};
    std::unordered_map<int32_t, OqaBase*> objectMap;
    // Collects the commands of one network tick.
    Packet* outPacket;
    bool bNetTick = false;
    int32_t netTickCount = 0;
    double roleTime = 0;
    double lastDelta = 0;
    double nextNetTickTime = 0;
    double netTickPeriod;
    // COPYOBJ carries netSerializeState (true) or netSerialize.
    bool bSerializeState = true;
    // RPC commands queued in this and in the previous network tick, by class index.
    int32_t rpcCount[RPCCOUNT] = {};
    int32_t rpcCountLast[RPCCOUNT] = {};
    // RPC commands read from received packets since the role began, by class index.
    int64_t rpcReceived[RPCCOUNT] = {};
    // Packets executed since the role began; a recording's or a state's
    // ReceivedPacket has its number, a payload's that of its datagram.
    uint64_t executedPackets = 0;
    // Records the packets processed while it exists.
    NetRecorder* netRecorder = nullptr;
    // Drives the role instead of the network while it exists.
    NetPlayback* netPlayback = nullptr;

    // Becomes the current role.
    NetRole(const std::wstring& identity, const std::wstring& playerName, int32_t gameType, bool bServer,
            double version, double netTickPeriod);
    // The registered objects leave the replicated world with the role: their
    // UIDs are cleared, those outside the role's tree are deleted, and the
    // tree goes with the role's children.
    ~NetRole() override;

    // The current role, or NULL (also without an engine or network service).
    static NetRole* getCurrent();
    bool isServer() const override { return bServer; }
    bool isClient() const { return !bServer; }

    // uid 0 or less: the next UID. On a server outside code that runs on
    // the clients too, SPAWNOBJ is queued. UID 1 makes the object the root.
    // A UID that is already registered leaves the object unregistered and
    // returns false: while a packet is executed, or on a client, the packet
    // or the server is at fault (malformed); otherwise it is this program's
    // bug and fatal ("duplicate object UID").
    // On a client, or while a packet is executed, an object whose class (or
    // an ancestor class) already has its RuntimeClass::maxPeerInstances
    // registered is refused the same way.
    bool registerObject(OqaBase* o, int32_t uid);
    // Fatal when absent.
    OqaBase* findObject(int32_t uid);
    // NULL when absent.
    OqaBase* lookupObject(int32_t uid) const;
    void unregisterObject(OqaBase* o);

    // One command each; NULL target: outPacket.
    void sendSpawnObject(OqaBase* o, Packet* target = nullptr);
    void sendSpawnNamed(OqaBase* o, Packet* target = nullptr);
    void sendCopyObject(OqaBase* o, Packet* target = nullptr);
    // Every registered object by ascending UID: all SPAWNNAMED, then all COPYOBJ.
    void writeFullState(Packet* target = nullptr);
    void queueRPC(RPC* call, Packet* target = nullptr) override;
    // Through the root object's net-delete when the root is a NetRootObject;
    // otherwise the object only leaves the role.
    bool netDeleteObject(OqaBase* object) override;
    // ReceivedPacket::refuse(from, reason).
    bool refuseReceived(ReceivedPacket* from, const wchar_t* reason) override;
    ReceivedPacket* getExecutingContext() const override { return executing; }
    // A packet from a peer or a recording is being executed.
    bool isExecutingPacket() const { return executing != nullptr; }
    // Live objects made while the role executed packets (see above).
    int64_t getPacketObjectCount() const { return packetObjects.getLive(); }
    // netPostReplicateLate on every registered object.
    void postReplicateAll();

    static int getExitReasonTextID(int32_t reason);
    std::wstring getExitReasonText() const;

    // Sends outPacket to every live node and rewinds it.
    void flushOutgoing();
    void clearOutgoing();
    void onBeforeAddNode(Packet* packet, const std::wstring& name) override;

    // Replaces a running recording: the header, then the complete state as
    // the first record. A file that cannot be written records nothing.
    void startRecording(const std::wstring& fileName);
    void stopRecording();
    // Drives the role from a recording: the header's host UID, tick period
    // and random state are restored, then one due record is processed per
    // network tick; the network is not serviced. The game ends with
    // EXIT_PLAYBACKFINISHED after the last record, or at once when the file
    // cannot be opened or is damaged. One playback per role.
    void startPlayback(const std::wstring& fileName);

    // A payload from a peer; a malformed one is rejected (see above).
    void processPacket(Packet* packet) override;
    // False once the sender's payloads have used their share of this
    // service (SERVICESHARE).
    bool takesPayloadNow(const Packet* payload) override;
    // Executes a packet's commands with the role current. bFromPeer: a
    // payload from another machine (its sender is packet->sender), where a
    // server accepts only remote calls that a client may request, by the
    // rules of their records. False when the packet was rejected.
    bool executePacket(Packet* packet, bool bFromPeer);
    // One command of the packet `from` holds; false stops the packet (its
    // error flag says whether it was malformed).
    virtual bool processCommand(RoleCommand code, ReceivedPacket& from);
    // Server: whether the connection owns the target of an OWNER_ONLY call
    // (here none does; the game's server names its players' records).
    virtual bool ownsTarget(OqaBase* target, uint32_t connectionID);
    // Server: whether the connection has a player in the game, for a
    // PLAYERS_ONLY call (here none has).
    virtual bool hasPlayerRecord(uint32_t connectionID);

    // Once per frame: the network tick's traffic and the object tree.
    void tick(double time, double delta) override;
    void render() override;

    // Logs the registered objects.
    void dumpObjectMap();

    // One line of the statistics display and where it stands.
    struct StatisticsLine {
        std::wstring text;
        float x, y;
    };
    // The display's text at a position: the engine counters in a column 150
    // units to the right, the traffic, the objects, the nodes and the
    // outgoing calls in a column at the position; each line 10 units below
    // the previous one, 20 when it opens a section.
    std::vector<StatisticsLine> getStatisticsLines(float x, float y);
    // The lines, then the traffic graphs of bytes in, bytes out and resends
    // side by side below them; only while the debug level has DEBUGSTATISTICS.
    virtual void drawStatistics(FontQuad* font, const Vector& position);

    // "S      ", "     C " or "???    " for the current role.
    static const wchar_t* getRoleTag();
    // A console line "tag function |   message".
    static void consoleLine(const wchar_t* function, const std::wstring& message);

private:
    // Resolves UIDs in packets read while this role is current.
    class ObjectResolver : public PacketObjectResolver {
    public:
        explicit ObjectResolver(NetRole* role) : role(role) {}
        OqaBase* findObject(int32_t uid) override { return role->lookupObject(uid); }

    private:
        NetRole* role;
    };

    ObjectResolver objectResolver{this};
    // Charged with the objects made while a packet is executed.
    ObjectTally packetObjects;
    // Registered instances of each class that has a maxPeerInstances, its
    // subclasses' included.
    std::unordered_map<const RuntimeClass*, int32_t> limitedInstances;
    // Roles alive; the hooks of packets and the shared generator are
    // installed while there is one, and put back after the last one.
    struct Hooks {
        PacketObjectResolver* (*resolver)();
        bool (*drawAllowed)();
        bool (*registerRestored)(OqaBase*);
        RemoteCallRole* (*currentCallRole)();
        void (*makeCurrentCallRole)(RemoteCallRole*);
    };
    static int liveRoles;
    static Hooks savedHooks;
    // One record of each remote-call class received, kept for the next call
    // of that class: a steady game reads its calls without allocating.
    std::unordered_map<const RuntimeClass*, std::unique_ptr<RPC>> spareCalls;
    // The context of the packet being executed, or NULL. No refusal reads
    // it: handlers refuse through the context they are handed. Two readers
    // remain, reached from code that is handed none: registerObject, which
    // holds what is made under a packet to the class limits and refuses that
    // packet (called from spawns, and from objects that register themselves
    // in constructors and in restores of local packets); and RPC::call,
    // which hands the context to the calls this program's own code sends
    // under the packet (a handler's nested sends). Handing it through every
    // constructor and send is what removing it would take.
    ReceivedPacket* executing = nullptr;
    // What each sender may still make of the calls whose records bound
    // them a second, and its calls dropped past a bound, told once a
    // second at most.
    struct SenderPace {
        std::unordered_map<const RuntimeClass*, PerSecondAllowance> calls;
        PerSecondAllowance report{0};
        double lastHeard = 0;
    };
    std::unordered_map<uint32_t, SenderPace> senderPaces;
    // Commands each sender's payloads carried, and objects they made (gone
    // or not), since the start of its current second of role time (the key
    // is the sender's node UID, -1 without a node).
    struct SenderSecond {
        double start = 0;
        int64_t commands = 0;
        int64_t made = 0;
    };
    std::unordered_map<int64_t, SenderSecond> senderSeconds;
    // Seconds each sender's payloads took in the service it was last heard
    // in, and since when its payloads have waited past their share (negative:
    // they do not wait); the key as above.
    struct SenderWork {
        uint64_t service = 0;
        double seconds = 0;
        bool bWaits = false;
        double waitsSince = -1.0;
    };
    std::unordered_map<int64_t, SenderWork> senderWork;
    // Services run so far; the number of the current one.
    uint64_t services = 0;

    static PacketObjectResolver* currentResolver();
    static bool sharedDrawAllowed();
    static RemoteCallRole* currentCallRole();
    static void makeCurrentCallRole(RemoteCallRole* role);
    // An object restored from a local packet with its UID bit set; false,
    // with nothing registered, when the next UID is taken or the role
    // refuses it.
    static bool registerRestored(OqaBase* o);
    // Marks the packet malformed with a reason for the log.
    void failPacket(Packet* packet, const std::wstring& reason);
    // A registration under a UID that is taken (see registerObject).
    void refuseDuplicateUID(int32_t uid, bool bHandedOut);
    // A registration the server's (or a packet's) world may not ask for:
    // the packet being executed is malformed, otherwise the client leaves.
    void refuseOutsideRegistration(const std::wstring& reason);
    // Oqa::maxPeerObjects, at least 0.
    static int64_t getObjectCap();
    // Marks the packet malformed when the objects made by packets pass the cap.
    bool checkObjectCap(Packet* packet);
    // Objects one sender's payloads may make a second, gone or not:
    // OBJECTSPERSECOND, or twice the object cap when that is lower.
    static int64_t getMadeCap();
    // The senders whose payloads waited past their share for longer than
    // BACKLOGSECONDS: dropped by a server, left by a client.
    void refuseBacklogs();
    // The sender's counts for the current second, begun anew once a second
    // of role time has passed since its start.
    SenderSecond& senderSecondOf(const ReceivedPacket& from);
    // The record or ancestor whose limit another registered instance of the
    // class would pass; NULL when none would.
    const RuntimeClass* findFullClass(const RuntimeClass* record) const;
    // Adds step to the count of every limited record the class derives from.
    void countInstance(const RuntimeClass* record, int32_t step);
    // Logs why; drops the peer on the server, ends the game on a client.
    void rejectPacket(ReceivedPacket& from);
    bool spawnObject(Packet* packet, bool bNamed);
    bool copyObject(ReceivedPacket& from);
    bool executeCall(ReceivedPacket& from);
    // The rules of a client's call that let it run (see above); a call they
    // refuse is logged or counted.
    bool isCallTaken(const RPC& call, ReceivedPacket& from);
    // The senders' counts of calls dropped past their bounds, once a second
    // each at most; senders quiet for a while are forgotten.
    void reportSenderPaces(double now);
    void readEngineCounters(int32_t* counters) const;
};

// Makes a role current for its lifetime and restores the previous one.
class RoleScope {
public:
    explicit RoleScope(NetRole* role);
    ~RoleScope();
    RoleScope(const RoleScope&) = delete;
    RoleScope& operator=(const RoleScope&) = delete;

private:
    NetRole* previous;
};
