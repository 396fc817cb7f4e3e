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
    // refuse() on the network layer's side.
    virtual bool refuseReceived(ReceivedPacket* from, const wchar_t* reason) = 0;
    // The context of the packet being executed (a peer's, a recording's, a
    // saved state), or NULL: a call of this program's own code made under it
    // is handed it, as what the packet carried led to the call.
    virtual ReceivedPacket* getExecutingContext() const { return nullptr; }
    // The context's refusal (ReceivedPacket::refuse) for core code, which
    // does not see the network layer's class. True when the context holds a
    // packet from outside, now malformed, and the caller leaves; false for
    // NULL (this program's own call), where the caller goes on or stops with
    // its fatal error.
    static bool refuse(ReceivedPacket* from, const wchar_t* reason) {
        RemoteCallRole* role = getCurrent();
        return from && role && role->refuseReceived(from, reason);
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
