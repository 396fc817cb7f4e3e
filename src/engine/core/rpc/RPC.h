#pragma once
// A remote call: one record class per remote method. The record holds the
// target and the arguments, knows which sides run it, writes and reads itself
// in a packet and, when executed, calls the target's local_ handler.
//
// A sender builds the record on the stack and calls call() (or queue() and
// executeLocally()); a declared record's static send(target, arguments...)
// does that. A receiving role creates the record through its class's
// factory, reads it and runs executeLocally(). Around every execution the
// role's bExecutesOnServer and bExecutesOnClient say on which sides the
// running code runs; server-only and client-only blocks rest on them.
#include <cstdint>
#include <vector>

#include "engine/core/object/RuntimeClass.h"

class RemoteCallRole;
class OqaBase;
class ReceivedPacket;
class Packet;
class PropertyContainer;
struct RPCArgumentForm;

class RPC {
    OQA_DECLARE_ROOT_CLASS();

public:
    // Flag bits of the constructor.
    enum {
        RUNS_ON_SERVER = 1,
        RUNS_ON_CLIENTS = 2,
        // The server and every client.
        RUNS_EVERYWHERE = RUNS_ON_SERVER | RUNS_ON_CLIENTS,
        // A client may make the call; it then goes to the server.
        CALLABLE_FROM_CLIENT = 4,
        // Of a client's calls, the server takes only those of the connection
        // that owns the target (the role says which does).
        OWNER_ONLY = 8,
        // Of a client's calls, the server takes only those of a connection
        // with a player in the game (the role says which has one).
        PLAYERS_ONLY = 16,
        // Runs once an object (a construct call): a peer's call of it on an
        // object that has had it here makes its payload malformed, so that
        // a few bytes repeated cannot build an object's parts again and again.
        ONCE = 32,
        // Made at most once an object a network tick, and each makes objects
        // (a boss's attack, a rock's break): a peer's payload that carries it
        // twice on one object is malformed, so that a payload of a few bytes
        // repeated cannot make objects by the thousand.
        ONCE_A_PAYLOAD = 64,
        // The bits above PERSECONDSHIFT: how many of the call one sender may
        // make a second (perSecond); 0: no bound.
        PERSECONDSHIFT = 8,
    };
    // The flag bits of a call one sender may make n times a second, as a
    // person makes it by hand.
    static constexpr int perSecond(int n) { return n << PERSECONDSHIFT; }

    bool bRunsOnServer;
    bool bRunsOnClients;
    bool bCallableFromClient;
    // The rules of a client's call, kept by the role that receives it
    // (NetRole::executeCall): OWNER_ONLY, PLAYERS_ONLY, and the calls one
    // sender may make a second (0: no bound).
    bool bOwnerOnly;
    bool bPlayersOnly;
    // ONCE and ONCE_A_PAYLOAD: kept for calls from peers, server's and
    // clients' alike.
    bool bOnce;
    bool bOnceAPayload;
    int32_t maxPerSecond;
    // The datagram the call came in while a role executes it, or the packet
    // being executed when this program's own code made it under one; NULL
    // for a call of this program's own code otherwise. Handlers that take a
    // ReceivedPacket* first are handed it.
    ReceivedPacket* received = nullptr;
    // The object whose handler runs.
    OqaBase* target = nullptr;
    // The role's flags, kept during an execution.
    bool bSavedExecutesOnServer = false;
    bool bSavedExecutesOnClient = false;

    explicit RPC(int flags = 0);
    virtual ~RPC() = default;

    // The target as an object reference, then the arguments in the order
    // addArgumentsTo describes them. A reader checks each object argument
    // against the class its property names.
    virtual void netSerialize(Packet& packet);
    // One property with an empty name per argument, in argument order.
    virtual void addArgumentsTo(PropertyContainer* container);
    // Calls the target's handler with the arguments; nothing here.
    virtual void execute();
    // The class a received target must have; OqaBase here.
    virtual RuntimeClass* getTargetClass() const;
    // The handler's name, for the lines about a call; "execute" here.
    virtual const wchar_t* getHandlerName() const { return L"execute"; }
    // The wire forms of the arguments in order; here, for a record written
    // by hand, one form OWN: whatever netSerialize writes.
    virtual std::vector<RPCArgumentForm> getArgumentForms() const;

    // Whether the call must be queued for other peers. A client making a call
    // that only the server may make, outside code running with the server's
    // authority, is a fatal error (call() refuses it first when a peer's
    // packet led there).
    bool executeRemotely();
    // A client making a call that only the server may make, outside code
    // running with the server's authority: while a peer's packet is being
    // executed that packet is refused (malformed, with the reason) and the
    // call made nowhere (true); in the program's own code it is a fatal
    // error. False for a call this side may make.
    bool refusedClientSide();
    // Queues the call on the current role when it must travel. A target
    // without a network UID is this machine's own object: nothing travels.
    void queue();
    // Runs the call here when this side runs it, with the role's execution
    // flags set for the duration and restored afterwards.
    void executeLocally();
    // queue() then executeLocally() with a role current; execute() without one.
    void call();

protected:
    // The target as an object reference; a received one of the wrong class
    // marks the packet malformed. False when the packet is malformed.
    bool netSerializeTarget(Packet& packet);
};

// Factory of a record class: a default-constructed record as an RPC*.
#define OQA_RPC_FACTORY(Cls) ([]() -> void* { return static_cast<void*>(static_cast<RPC*>(new Cls())); })

// Runs fn when no role is current or the current role is the server, with
// the role's bExecutesOnClient cleared for the duration.
class ServerOnlyBlock {
public:
    ServerOnlyBlock();
    ~ServerOnlyBlock();
    ServerOnlyBlock(const ServerOnlyBlock&) = delete;
    ServerOnlyBlock& operator=(const ServerOnlyBlock&) = delete;
    bool runs() const { return bRuns; }

private:
    RemoteCallRole* role;
    bool bRuns;
    bool bSaved = false;
};

// Runs fn when no role is current or the current role is a client, with the
// role's bExecutesOnServer cleared for the duration.
class ClientOnlyBlock {
public:
    ClientOnlyBlock();
    ~ClientOnlyBlock();
    ClientOnlyBlock(const ClientOnlyBlock&) = delete;
    ClientOnlyBlock& operator=(const ClientOnlyBlock&) = delete;
    bool runs() const { return bRuns; }

private:
    RemoteCallRole* role;
    bool bRuns;
    bool bSaved = false;
};

template <class Fn>
void serverOnly(Fn fn) {
    ServerOnlyBlock block;
    if (block.runs()) fn();
}

template <class Fn>
void clientOnly(Fn fn) {
    ClientOnlyBlock block;
    if (block.runs()) fn();
}
