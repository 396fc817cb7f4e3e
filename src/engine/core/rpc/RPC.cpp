/*
 * Holds one remote call and decides where it runs: call first refuses what this side may not
 * start, then queues the record for the other side if needed, then runs the handler here. The
 * role's bExecutesOnServer and bExecutesOnClient tell which sides run the surrounding code.
 * executeLocally sets them around the handler, so a nested call that the other side will reach by
 * itself is not sent again. The block classes narrow the same flags for code meant for one side.
 */
#include "engine/core/rpc/RPC.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPCArgument.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(RPC, 0x00016765, OQA_ROOT(RPC), OQA_RPC_FACTORY(RPC))

RPC::RPC(int flags)
    : bRunsOnServer((flags & RUNS_ON_SERVER) != 0),
      bRunsOnClients((flags & RUNS_ON_CLIENTS) != 0),
      bCallableFromClient((flags & CALLABLE_FROM_CLIENT) != 0),
      bOwnerOnly((flags & OWNER_ONLY) != 0),
      bPlayersOnly((flags & PLAYERS_ONLY) != 0),
      bOnce((flags & ONCE) != 0),
      bOnceAPayload((flags & ONCE_A_PAYLOAD) != 0),
      maxPerSecond(flags >> PERSECONDSHIFT) {}

bool RPC::netSerializeTarget(Packet& packet) {
    packet.doPointer2(&target);
    // The class is checked only on reading; a null target passes as long as the packet has no
    // error.
    if (!packet.bWriting && target && !target->getRuntimeClass()->isDerivedFrom(getTargetClass())) {
        packet.setError(L"remote call on an object of the wrong class");
        target = nullptr;
    }
    return !packet.hasError();
}

void RPC::netSerialize(Packet& packet) {
    if (!netSerializeTarget(packet)) return;
    // The argument properties carry the wire form and the class checks.
    PropertyContainer arguments(L"", 0);
    // The properties are views on this record's own fields, so one description serves both writing
    // and reading.
    addArgumentsTo(&arguments);
    arguments.netSerializeProperty(packet);
}

void RPC::addArgumentsTo(PropertyContainer*) {}

void RPC::execute() {}

RuntimeClass* RPC::getTargetClass() const { return &OqaBase::classRecord; }

std::vector<RPCArgumentForm> RPC::getArgumentForms() const { return {RPCArgumentForm{}}; }

// True when a client starts a call that belongs to the server and no enclosing handler also runs
// there. RemoteCallRole::refuse may turn the call down on behalf of the received packet; otherwise
// it is a fatal error.
bool RPC::refusedClientSide() {
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    OQA_ASSERT(role!=NULL);
    if (bCallableFromClient || role->isServer() || !bRunsOnServer || role->bExecutesOnServer) return false;
    const std::wstring targetName = target ? target->getRuntimeClass()->name : L"NULL";
    const std::wstring reason = formatString(L"it led to the server's call '%s::%s' client-side", targetName.c_str(),
                                             getRuntimeClass()->name.c_str());
    if (RemoteCallRole::refuse(received, reason.c_str())) return true;
    OQA_FATAL(L"Can't call '%s::%s' client-side.", targetName.c_str(), getRuntimeClass()->name.c_str());
}

// Tells whether the other side still has to be sent the call. For a server call that runs on both
// sides this is true at top level, but false inside a handler the clients also run, since they
// make the nested call themselves.
bool RPC::executeRemotely() {
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    OQA_ASSERT(role!=NULL);
    if (!bCallableFromClient && !role->isServer() && bRunsOnServer && !role->bExecutesOnServer) {
        OQA_FATAL(L"Can't call '%s::%s' client-side.",
                  target ? target->getRuntimeClass()->name.c_str() : L"NULL", getRuntimeClass()->name.c_str());
    }
    if (role->isServer()) return bRunsOnClients && !role->bExecutesOnClient;
    return bCallableFromClient && bRunsOnServer && !role->bExecutesOnServer;
}

void RPC::queue() {
    if (!executeRemotely()) return;
    // Nothing is sent for a target without a valid UID, though call still runs the handler here.
    if (!target || !target->isValidUID()) return;
    RemoteCallRole::getCurrent()->queueRPC(this, nullptr);
}

void RPC::executeLocally() {
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    OQA_ASSERT(role!=NULL);
    bool onServer;
    bool onClient;
    if (role->isServer()) {
        if (!bRunsOnServer) return;
        onServer = true;
        onClient = bRunsOnClients;
    } else {
        if (!bRunsOnClients) return;
        onServer = bRunsOnServer;
        onClient = true;
    }
    // The old flags are kept in the record, so the same record must not be run again from inside
    // its own handler.
    bSavedExecutesOnServer = role->bExecutesOnServer;
    bSavedExecutesOnClient = role->bExecutesOnClient;
    role->bExecutesOnServer = onServer;
    role->bExecutesOnClient = onClient;
    // Whichever way it came (a peer's packet, a call nested in another, this
    // program's own code), the object has had it: a peer's repeat is refused.
    if (bOnce && target) {
        std::vector<const RuntimeClass*>& taken = target->onceCallsTaken;
        // Each class is listed once per target, so repeated local runs do not grow the list.
        if (std::find(taken.begin(), taken.end(), getRuntimeClass()) == taken.end()) taken.push_back(getRuntimeClass());
    }
    execute();
    role->bExecutesOnServer = bSavedExecutesOnServer;
    role->bExecutesOnClient = bSavedExecutesOnClient;
}

void RPC::call() {
    RemoteCallRole* role = RemoteCallRole::getCurrent();
    // Without a role the RUNS_ON flags are not consulted; the handler simply runs.
    if (!role) {
        execute();
        return;
    }
    // Made under a packet being executed: the call is the packet's, and its
    // handler is handed the packet's context, so that what it refuses or
    // logs is the packet's.
    ReceivedPacket* const own = received;
    if (!received) received = role->getExecutingContext();
    if (!refusedClientSide()) {
        // Queued before running, so the role is handed this call ahead of any that the handler
        // makes.
        queue();
        executeLocally();
    }
    received = own;
}

// On a server, clears bExecutesOnClient while the block lives, so calls to clients made inside it
// are sent even from a handler the clients also run. The constructor cannot skip the code itself;
// bRuns tells whether it should run.
ServerOnlyBlock::ServerOnlyBlock() : role(RemoteCallRole::getCurrent()) {
    bRuns = !role || role->isServer();
    if (role && bRuns) {
        bSaved = role->bExecutesOnClient;
        role->bExecutesOnClient = false;
    }
}

ServerOnlyBlock::~ServerOnlyBlock() {
    // bSaved is set only under this same condition, so the test must match the constructor's.
    if (role && bRuns) role->bExecutesOnClient = bSaved;
}

// The client's counterpart: with bExecutesOnServer cleared, calls inside count as the client's
// own, and those that run on the server need CALLABLE_FROM_CLIENT.
ClientOnlyBlock::ClientOnlyBlock() : role(RemoteCallRole::getCurrent()) {
    bRuns = !role || !role->isServer();
    if (role && bRuns) {
        bSaved = role->bExecutesOnServer;
        role->bExecutesOnServer = false;
    }
}

ClientOnlyBlock::~ClientOnlyBlock() {
    if (role && bRuns) role->bExecutesOnServer = bSaved;
}
