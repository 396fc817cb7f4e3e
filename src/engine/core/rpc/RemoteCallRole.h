#pragma once
// What the object model and the remote calls need of the current network
// role. The network layer's role implements it and installs the hook that
// finds the current one, so that core code never includes the network layer.
class OqaBase;
class Packet;
class RPC;
class ReceivedPacket;

class RemoteCallRole {
public:
    // The running code runs on the server / on the clients.
    bool bExecutesOnServer = false;
    bool bExecutesOnClient = false;

    RemoteCallRole() = default;
    RemoteCallRole(const RemoteCallRole&) = delete;
    RemoteCallRole& operator=(const RemoteCallRole&) = delete;
    virtual ~RemoteCallRole() = default;

    virtual bool isServer() const = 0;
    // Queues the call for the peers; NULL target: the role's outgoing packet.
    virtual void queueRPC(RPC* call, Packet* target = nullptr) = 0;
    // A registered object leaves the replicated world. True when it has been
    // deleted on every peer; false when it only left the role and the caller
    // deletes it.
    virtual bool netDeleteObject(OqaBase* object) = 0;
    // A handler refuses the command it runs for. True when the command came
    // from outside (a peer's or a saved packet being executed): that packet
    // is marked malformed with the reason. False when this program's own
    // code made the call; the caller treats it as a bug.
    virtual bool refuseCommand(const wchar_t* /*reason*/) { return false; }
    // The context of the packet being executed (a peer's, a recording's, a
    // saved state), or NULL: a call of this program's own code made under it
    // is handed it, as what the packet carried led to the call.
    virtual ReceivedPacket* getExecutingContext() const { return nullptr; }
    // The same on the current role, for code that is not handed the context
    // of what it reads (ReceivedPacket::refuse is the form for code that is).
    // True when a peer's command was refused and the caller leaves; false
    // without a role or in the program's own code, where the caller goes on
    // or stops with its fatal error.
    static bool refuseFromPeer(const wchar_t* reason) {
        RemoteCallRole* role = getCurrent();
        return role && role->refuseCommand(reason);
    }

    // The current role, or NULL (also when no network service is up).
    static RemoteCallRole* getCurrent() { return currentHook ? currentHook() : nullptr; }
    // Installed by the network service while it exists.
    static RemoteCallRole* (*currentHook)();
    // Makes a role current (NULL: none); no effect without the hook.
    static void makeCurrent(RemoteCallRole* role) {
        if (makeCurrentHook) makeCurrentHook(role);
    }
    // Installed with currentHook.
    static void (*makeCurrentHook)(RemoteCallRole* role);
};
