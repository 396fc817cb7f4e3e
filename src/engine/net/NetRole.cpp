/*
 * Runs one peer's side of a replicated object world: a map from UID to object, the commands that
 * change it, and the frame that drives both. Outgoing commands are a 2-bit code followed by their
 * data; they collect in outPacket and leave at the end of a network tick. Incoming payloads go
 * through executePacket, which reads commands until the packet is used up or refused. The code
 * relies on two pieces of shared state: THEROLE, the current role, which tick, render and
 * RoleScope set, and executing, the context of the payload being run. Limits per sender, payload
 * and class bound what a packet can make.
 */
#include "engine/net/NetRole.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Renderable.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/ReceivedPacket.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"

namespace {

// Buckets of a new object map.
constexpr size_t kMapBuckets = 193;
// A stall longer than this many periods restarts the network tick schedule.
constexpr double kMaxMissedTicks = 100;
// Seconds after which a quiet sender's call counts are forgotten.
constexpr double kSenderPaceForget = 30.0;
// Senders' counts of objects made kept before the finished ones go.
constexpr size_t kSenderSecondsKept = 16;

const wchar_t* commandName(RoleCommand code) {
    switch (code) {
        case RoleCommand::SPAWNOBJ: return L"SPAWNOBJ";
        case RoleCommand::SPAWNNAMED: return L"SPAWNNAMED";
        case RoleCommand::COPYOBJ: return L"COPYOBJ";
        case RoleCommand::RPC: return L"RPC";
    }
    return L"?";
}

// Why a registration past a class's limit is refused.
std::wstring classLimitReason(const RuntimeClass* full) {
    if (full->maxPeerInstances == RuntimeClass::NOPEERINSTANCES)
        return formatString(L"Class %s is not made by a peer.", full->name.c_str());
    return formatString(L"Too many objects of class %s (at most %d).", full->name.c_str(), full->maxPeerInstances);
}

// Counted in the connection's current statistics sample.
void writeCode(Packet* packet, RoleCommand code, NetConnection* connection) {
    // The same value is written to the wire and used as the index into commandCounts.
    // executePacket reads the code back with the same width of two bits, so both places have to
    // change together.
    uint8_t bits = static_cast<uint8_t>(code);
    packet->doBits(&bits, 2);
    if (connection) ++connection->getStatistics()->commandCounts[bits];
}

}  // namespace

// The traffic graphs under the statistics text.
constexpr float kGraphWidth = 98.0f;
// Two more than the width, which leaves a gap of 2 between neighbouring graphs.
constexpr float kGraphStep = 100.0f;
constexpr float kGraphHeight = 50.0f;
constexpr float kGraphGap = 20.0f;

// Counts the roles alive in the process. Only the step from 0 to 1 installs the static hooks and
// only the step back to 0 restores them, so a server and a client role can exist side by side.
int NetRole::liveRoles = 0;
NetRole::Hooks NetRole::savedHooks;

// The first UID handed out lies between 2 and 257, the low random byte plus 2, which leaves 1 to
// the root and 0 to mean no UID. The new role is made current at the end and, unlike with
// RoleScope, the previous one is not put back.
NetRole::NetRole(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_, bool bServer_,
                 double version_, double netTickPeriod_)
    : NetHost(identity_, playerName_, gameType_, bServer_, version_),
      nextObjectUID(static_cast<int32_t>(programRandom() & 0xFF) + 2),
      outPacket(new Packet(PACKET_NETWORK, OUTPACKETSIZE)),
      netTickPeriod(netTickPeriod_) {
    OQA_ASSERT(OQA!=NULL && OQA->pNetwork!=NULL);
    objectMap.max_load_factor(1.0f);
    objectMap.rehash(kMapBuckets);

    RuntimeClassManager::getInstance()->buildClassArray();
    // rpcCount and rpcReceived have RPCCOUNT entries and are indexed by class index, so the class
    // list has to stay shorter than that.
    OQA_ASSERT(RuntimeClassManager::getInstance()->classArray.size()<RPCCOUNT);

    // While roles exist, packets resolve UIDs through the current role,
    // objects restored from local packets register with it, and shared draws
    // need code that runs on every peer.
    if (liveRoles++ == 0) {
        savedHooks = {Packet::currentObjectResolver, NetRandom::drawAllowed, LocalPacket::registerRestoredObject,
                      RemoteCallRole::currentHook, RemoteCallRole::makeCurrentHook};
        Packet::currentObjectResolver = currentResolver;
        NetRandom::drawAllowed = sharedDrawAllowed;
        LocalPacket::registerRestoredObject = registerRestored;
        RemoteCallRole::currentHook = currentCallRole;
        RemoteCallRole::makeCurrentHook = makeCurrentCallRole;
    }

    THEROLE = this;
}

NetRole::~NetRole() {
    stopRecording();
    delete netPlayback;
    netPlayback = nullptr;
    // The registered objects leave the replicated world, so that their
    // deletion below (or with the role's children) is a plain one.
    // Held by references: an orphan's destructor may delete another one.
    std::vector<std::unique_ptr<ObjectRef<OqaBase>>> orphans;
    // Only objects without a parent are gathered, since the others are deleted by whatever holds
    // them. The root became a child of the role in registerObject and therefore goes with the
    // role's own children.
    for (const auto& entry : objectMap) {
        if (entry.second->parent) continue;
        orphans.push_back(std::make_unique<ObjectRef<OqaBase>>(nullptr));
        orphans.back()->set(entry.second);
    }
    // All UIDs and the map go before the first delete, so that no destructor finds a registered
    // object or a map entry whose object is already gone.
    for (const auto& entry : objectMap) entry.second->objectUID = -1;
    objectMap.clear();
    root = nullptr;
    for (const auto& orphan : orphans) {
        OqaBase* object = orphan->get();
        // The reference lets go before the delete. When an earlier orphan's destructor took this
        // object along, get gives null and the delete does nothing.
        orphan->set(nullptr);
        delete object;
    }

    delete outPacket;
    outPacket = nullptr;
    // Another role may be current while this one is destroyed; that one stays current.
    if (getCurrent() == this) THEROLE = nullptr;
    if (--liveRoles == 0) {
        Packet::currentObjectResolver = savedHooks.resolver;
        NetRandom::drawAllowed = savedHooks.drawAllowed;
        LocalPacket::registerRestoredObject = savedHooks.registerRestored;
        RemoteCallRole::currentHook = savedHooks.currentCallRole;
        RemoteCallRole::makeCurrentHook = savedHooks.makeCurrentCallRole;
    }
}

// THEROLE is read only once OQA and its network exist, so the static hooks below can be called at
// any time and see null when there is no role.
NetRole* NetRole::getCurrent() { return (OQA && OQA->pNetwork) ? THEROLE : nullptr; }

RemoteCallRole* NetRole::currentCallRole() { return getCurrent(); }

void NetRole::makeCurrentCallRole(RemoteCallRole* role) {
    // A role that is not a NetRole, or null, leaves no role current, as the cast gives null for
    // both.
    if (OQA && OQA->pNetwork) THEROLE = dynamic_cast<NetRole*>(role);
}

PacketObjectResolver* NetRole::currentResolver() {
    NetRole* role = getCurrent();
    return role ? &role->objectResolver : nullptr;
}

bool NetRole::registerRestored(OqaBase* o) {
    NetRole* role = getCurrent();
    // Without a current role there is no map to enter the object in, and it is accepted
    // unregistered.
    if (!role) return true;
    // The next UID can be taken when the bytes moved the counter back (a
    // root's state sets it): that is the bytes' fault, never the program's,
    // even where no packet of a peer is being executed.
    if (role->lookupObject(role->nextObjectUID)) return false;
    return role->registerObject(o, 0);
}

bool NetRole::sharedDrawAllowed() {
    NetRole* role = getCurrent();
    // With no role current the answer is false, so a shared draw made then ends in the assertion
    // of NetRandom::checkDrawAllowed. Both flags are needed: code that runs on one side only would
    // move that side's generator alone.
    return role && role->bExecutesOnServer && role->bExecutesOnClient;
}

// --- Registration ------------------------------------------------------------

bool NetRole::registerObject(OqaBase* o, int32_t uid) {
    // A positive uid is used as given and leaves the counter alone; 0 or less takes nextObjectUID
    // and moves it on. With the counter at 40, uid 0 gives 40 and leaves 41, while uid 7 gives 7
    // and leaves 40. When false is returned the object, the map and the counter are unchanged, and
    // the caller still has to dispose of the object.
    OQA_ASSERT(!o->isValidUID());
    if (uid == 1) OQA_ASSERT(root==NULL);
    const int32_t id = uid > 0 ? uid : nextObjectUID;
    if (lookupObject(id)) {
        refuseDuplicateUID(id, uid <= 0);
        return false;
    }
    // Everything a client registers comes from its server.
    if (!bServer || executing) {
        // Only registrations from outside are held to the class limits; a server's own code may go
        // past them. Its objects are counted all the same and use up room that a packet's objects
        // then lack.
        if (const RuntimeClass* full = findFullClass(o->getRuntimeClass())) {
            refuseOutsideRegistration(classLimitReason(full));
            return false;
        }
    }
    // Moved only after both refusals. A refused object must not use up a UID, because the receiver
    // of a SPAWNOBJ compares the UID with its own counter.
    if (uid <= 0) ++nextObjectUID;
    o->objectUID = id;
    objectMap.emplace(id, o);
    countInstance(o->getRuntimeClass(), 1);
    // Code that runs on the clients as well makes the object there by itself, with the same
    // counter. Only an object made by server-only code has to be announced.
    if (bServer && !bExecutesOnClient) sendSpawnObject(o);
    if (uid == 1) {
        root = o;
        appendChild(o);
    }
    return true;
}

// Separates a clash that is the program's own fault, which is fatal, from one that came from
// outside. On a server a clash is fatal when no packet is being executed, and also when the
// counter's own UID clashes during a client's packet. A UID that the packet named itself, or a
// counter set by a restored state, only leads to a refusal.
void NetRole::refuseDuplicateUID(int32_t uid, bool bHandedOut) {
    const std::wstring reason = formatString(L"Object ID %d is registered twice.", uid);
    // A client's UIDs and its counter all come from the server; a packet's
    // UIDs come from its sender, and a restored state sets the counter too.
    // Only a client cannot move the server's counter.
    const bool bOutside = !bServer || (executing && !(bHandedOut && executing->isFromPeer()));
    if (!bOutside) OQA_FATAL(L"duplicate object UID %d", uid);
    refuseOutsideRegistration(reason);
}

void NetRole::refuseOutsideRegistration(const std::wstring& reason) {
    // The payload being executed takes the blame when it can. Only when none takes the refusal is
    // the reason logged here and the session ended, and an exit reason that is already set is
    // kept.
    if (ReceivedPacket::refuse(executing, reason)) return;
    OQA_LOG(L"Leaving the game: the server's world is inconsistent (%s).", reason.c_str());
    if (exitReason == EXIT_NONE) exitReason = EXIT_MALFORMED;
}

// A negative setting counts as 0, with which spawnObject refuses each spawn.
int64_t NetRole::getObjectCap() { return std::max(OQA->maxPeerObjects, 0); }

bool NetRole::checkObjectCap(Packet* packet) {
    // Exactly at the cap still passes, because the objects counted here are already made.
    // spawnObject asks with >= instead, as it is about to add one.
    if (packetObjects.getLive() <= getObjectCap()) return true;
    failPacket(packet, formatString(L"More than %d objects.", OQA->maxPeerObjects));
    return false;
}

// Twice the live cap lets a sender replace a full set of objects within a second, and
// OBJECTSPERSECOND bounds it when the cap is set high. With a cap of 500 the result is 1000, or
// OBJECTSPERSECOND if that is lower.
int64_t NetRole::getMadeCap() { return std::min(OBJECTSPERSECOND, 2 * getObjectCap()); }

NetRole::SenderSecond& NetRole::senderSecondOf(const ReceivedPacket& from) {
    // Senders come and go (a node's UID is not used again): the counts of
    // seconds that are over go.
    if (senderSeconds.size() > kSenderSecondsKept)
        std::erase_if(senderSeconds, [&](const auto& entry) { return entry.second.start + 1.0 <= roleTime; });
    SenderSecond& count = senderSeconds[from.getSenderID()];
    // A window opens with the sender's first payload and lasts one second of role time: opened at
    // 12.5, it is still used at 13.25 and replaced at 13.5. A start that lies ahead of the role's
    // time is replaced too, since its counts would otherwise stay until the time caught up.
    if (count.start + 1.0 <= roleTime || count.start > roleTime) count = SenderSecond{roleTime, 0, 0};
    return count;
}

// A limit on a class also covers everything derived from it, so the whole parent chain is searched
// and the nearest full class is returned for the message. Limits of 0 or less, other than
// NOPEERINSTANCES, mean no limit. A class limited to 3 is full once 3 instances are counted.
const RuntimeClass* NetRole::findFullClass(const RuntimeClass* record) const {
    for (const RuntimeClass* r = record; r; r = r->parentClass) {
        if (r->maxPeerInstances == RuntimeClass::NOPEERINSTANCES) return r;
        if (r->maxPeerInstances <= 0) continue;
        auto found = limitedInstances.find(r);
        if (found != limitedInstances.end() && found->second >= r->maxPeerInstances) return r;
    }
    return nullptr;
}

void NetRole::countInstance(const RuntimeClass* record, int32_t step) {
    // Has to walk the same chain as findFullClass: an object of a derived class adds one to each
    // limited ancestor, and unregistering it takes one from each of them again.
    for (const RuntimeClass* r = record; r; r = r->parentClass)
        if (r->maxPeerInstances > 0) limitedInstances[r] += step;
}

// For callers to whom a missing object is a fatal error. UIDs read from a packet go through
// lookupObject instead, so that a wrong one costs only the packet.
OqaBase* NetRole::findObject(int32_t uid) {
    OqaBase* o = lookupObject(uid);
    if (!o) OQA_FATAL(L"Could not find object ID %d", uid);
    return o;
}

OqaBase* NetRole::lookupObject(int32_t uid) const {
    auto found = objectMap.find(uid);
    return found == objectMap.end() ? nullptr : found->second;
}

void NetRole::unregisterObject(OqaBase* o) {
    if (!o) return;
    OQA_ASSERT(o->isValidUID());
    auto found = objectMap.find(o->objectUID);
    // The entry is erased only when it holds this very object; another one under the same UID
    // keeps its place. The instance count changes together with the map, so an object that was not
    // in it is not subtracted.
    if (found != objectMap.end() && found->second == o) {
        objectMap.erase(found);
        countInstance(o->getRuntimeClass(), -1);
    }
    o->objectUID = -1;
    if (o == root) root = nullptr;
}

// --- Commands out ------------------------------------------------------------

void NetRole::sendSpawnObject(OqaBase* o, Packet* target) {
    // The object must be registered already, as its UID is part of the command. The order of code,
    // class and UID is the one spawnObject reads, and without a target the command waits in
    // outPacket for the next flush.
    Packet* packet = target ? target : outPacket;
    writeCode(packet, RoleCommand::SPAWNOBJ, connection);
    RuntimeClass* record = o->getRuntimeClass();
    packet->doClassID(&record);
    uint32_t uid = static_cast<uint32_t>(o->objectUID);
    packet->doUInt(&uid);
}

void NetRole::sendSpawnNamed(OqaBase* o, Packet* target) {
    // Laid out like SPAWNOBJ, but the code tells the reader to take the UID as sent. A newcomer
    // needs this form, because its counter does not match objects made long before and UIDs with
    // gaps between them.
    Packet* packet = target ? target : outPacket;
    writeCode(packet, RoleCommand::SPAWNNAMED, connection);
    RuntimeClass* record = o->getRuntimeClass();
    packet->doClassID(&record);
    uint32_t uid = static_cast<uint32_t>(o->objectUID);
    packet->doUInt(&uid);
}

void NetRole::sendCopyObject(OqaBase* o, Packet* target) {
    Packet* packet = target ? target : outPacket;
    writeCode(packet, RoleCommand::COPYOBJ, connection);
    uint32_t uid = static_cast<uint32_t>(o->objectUID);
    packet->doUInt(&uid);
    // The command does not say which form follows. The receiver picks one by its own
    // bSerializeState in copyObject, so both sides must have the same setting or the rest of the
    // packet is misread.
    if (bSerializeState)
        o->netSerializeState(*packet);
    else
        o->netSerialize(*packet);
}

void NetRole::writeFullState(Packet* target) {
    RoleScope scope(this);
    std::vector<int32_t> uids;
    uids.reserve(objectMap.size());
    for (const auto& entry : objectMap) uids.push_back(entry.first);
    // Sorting makes the order independent of the hash map and puts the root, UID 1, before all
    // others.
    std::sort(uids.begin(), uids.end());
    // Every object exists on the receiving side before any state that may
    // refer to it is read.
    for (int32_t uid : uids) sendSpawnNamed(objectMap[uid], target);
    for (int32_t uid : uids) sendCopyObject(objectMap[uid], target);
}

void NetRole::queueRPC(RPC* call, Packet* target) {
    Packet* packet = target ? target : outPacket;
    writeCode(packet, RoleCommand::RPC, connection);
    RuntimeClass* record = call->getRuntimeClass();
    packet->doClassID(&record);
    call->netSerialize(*packet);
    // Counted by class index for the statistics display; tick moves the counts to rpcCountLast and
    // starts them again at 0.
    if (record->index >= 0 && record->index < RPCCOUNT) ++rpcCount[record->index];
}

// True means that the root has taken over the deletion. False means that the object has only lost
// its registration: it still exists, and deleting it is left to the caller.
bool NetRole::netDeleteObject(OqaBase* object) {
    if (NetRootObject* rootObject = dynamic_cast<NetRootObject*>(root)) {
        rootObject->netDelete(object);
        return true;
    }
    unregisterObject(object);
    return false;
}

void NetRole::postReplicateAll() {
    // A handler may register or delete objects: walk a snapshot of live ones.
    std::vector<int32_t> uids;
    uids.reserve(objectMap.size());
    for (const auto& entry : objectMap) uids.push_back(entry.first);
    std::sort(uids.begin(), uids.end());
    // Each UID is looked up again just before its handler, so an object deleted by an earlier
    // handler is skipped. Objects registered during the walk are not visited.
    for (int32_t uid : uids)
        if (OqaBase* o = lookupObject(uid)) o->netPostReplicateLate();
}

// --- Exit reasons ------------------------------------------------------------

int NetRole::getExitReasonTextID(int32_t reason) {
    switch (reason) {
        case EXIT_USERQUIT: return TEXT_QUITUSERQUIT;
        // A server whose packets make no sense has ended the session for us.
        case EXIT_DISCONNECTED:
        case EXIT_MALFORMED: return TEXT_QUITDISCONNECTED;
        case EXIT_GAMEOVER: return TEXT_QUITGAMEOVER;
        case EXIT_PLAYBACKFINISHED: return TEXT_QUITPLAYBACKFINISHED;
        case EXIT_EMERGENCY: return TEXT_QUITEMERGENCY;
        default: return TEXT_QUITUNKNOWN;
    }
}

std::wstring NetRole::getExitReasonText() const {
    if (!OQA || !OQA->pLanguage) return L"";
    return OQA->pLanguage->getText(getExitReasonTextID(exitReason));
}

// --- Outgoing packet ---------------------------------------------------------

void NetRole::flushOutgoing() {
    sendToAll(outPacket);
    outPacket->rewindToWrite();
}

// Throws the collected commands away, where flushOutgoing sends them first.
void NetRole::clearOutgoing() { outPacket->rewindToWrite(); }

void NetRole::onBeforeAddNode(Packet*, const std::wstring&) {
    // What was collected before the join reaches only the old peers; the
    // newcomer gets it as part of its initial state.
    flushOutgoing();
}

// --- Commands in -------------------------------------------------------------

void NetRole::processPacket(Packet* packet) { executePacket(packet, true); }

bool NetRole::takesPayloadNow(const Packet* payload) {
    // The key is 64 bits wide so that -1, for payloads without a sender, stays apart from every
    // 32-bit node UID.
    const int64_t sender = payload->sender ? int64_t{payload->sender->nodeUID} : -1;
    auto found = senderWork.find(sender);
    if (found == senderWork.end()) return true;
    SenderWork& work = found->second;
    // Work noted under an older service number does not count, so each sender starts a service
    // with its full share. The payload that crosses SERVICESHARE still runs to its end; the next
    // one is told to wait.
    if (work.service != services || work.seconds < SERVICESHARE) return true;
    // bWaits concerns this service only, while waitsSince keeps the time of the first refusal
    // through the services that follow and so measures an unbroken backlog.
    if (!work.bWaits) {
        work.bWaits = true;
        if (work.waitsSince < 0) work.waitsSince = OqaNetwork::now();
    }
    return false;
}

// Has to run after each service. It clears bWaits, so a sender refused in service after service
// keeps its waitsSince, and one whose payloads all got through loses it. A wait longer than
// BACKLOGSECONDS makes a server drop the client and makes a client leave the game.
void NetRole::refuseBacklogs() {
    const double now = OqaNetwork::now();
    for (auto entry = senderWork.begin(); entry != senderWork.end();) {
        SenderWork& work = entry->second;
        // A service that took all its payloads ends its wait.
        if (!work.bWaits) work.waitsSince = -1.0;
        work.bWaits = false;
        if (work.waitsSince < 0 || now - work.waitsSince <= BACKLOGSECONDS) {
            // Senders come and go: those not heard from in this service go.
            if (work.waitsSince < 0 && work.service != services)
                entry = senderWork.erase(entry);
            else
                ++entry;
            continue;
        }
        const double waited = now - work.waitsSince;
        Node* node = entry->first >= 0 ? findNodeByUID(static_cast<uint32_t>(entry->first)) : nullptr;
        // erase returns the following entry, so this path goes on without a step of its own. work
        // refers to nothing from here on, which is why waited and node were read before.
        entry = senderWork.erase(entry);
        const std::wstring need = formatString(L"payloads needed more than %.0f ms of every service for %.1f s",
                                               SERVICESHARE * 1000.0, waited);
        if (bServer) {
            OQA_LOG(L"Dropping the client at %s: its %s.", node ? node->address.toString().c_str() : L"gone",
                    need.c_str());
            if (node) dropNode(node);
            continue;
        }
        if (exitReason == EXIT_NONE) {
            OQA_LOG(L"Leaving the game: the server's %s.", need.c_str());
            exitReason = EXIT_MALFORMED;
        }
        // What still waits is not executed.
        for (BasicLink* link = inQready.firstChild; link;) {
            // The successor is read first, as link is gone after the delete.
            BasicLink* following = link->next;
            if (static_cast<Packet*>(link)->sender == node) delete link;
            link = following;
        }
    }
}

// --- Recording and playback --------------------------------------------------

void NetRole::startRecording(const std::wstring& fileName) {
    // A recording that is still running is ended first. The new file gets the header, then the
    // full state as its first record, so that later packets find the objects they refer to.
    stopRecording();
    netRecorder = new NetRecorder(fileName);
    netRecorder->writeHeader(hostUID, netRandom, netTickPeriod);
    Packet state(PACKET_NETWORK, OUTPACKETSIZE);
    // Recording must not round this peer's own values: no peer follows them.
    state.bWriterKeepsValues = true;
    {
        RoleScope scope(this);
        writeFullState(&state);
    }
    // The state is stamped with the time of recording, as recordPacket writes the packet's own
    // time in front of its bytes.
    state.time = OqaNetwork::now();
    netRecorder->recordPacket(&state);
}

void NetRole::stopRecording() {
    delete netRecorder;
    netRecorder = nullptr;
}

void NetRole::startPlayback(const std::wstring& fileName) {
    OQA_ASSERT(netPlayback==NULL);
    netPlayback = new NetPlayback(fileName);
    // The header replaces this role's host UID, tick period and shared generator. From then on
    // tick keeps the recorded rhythm and shared draws continue from the recorded memory.
    netPlayback->playbackHeader(&hostUID, &netTickPeriod, &netRandom);
}

// Runs the commands of a packet in order and returns whether it was accepted. A packet from a peer
// is recorded before its first command, so one that is refused later is in the recording as well.
// With bFromPeer false, as for a state, there is no recording and nothing is charged to a sender,
// but the cap on live objects still holds.
bool NetRole::executePacket(Packet* packet, bool bFromPeer) {
    OQA_ASSERT(!packet->bWriting);
    RoleScope scope(this);
    if (bFromPeer && netRecorder) netRecorder->recordPacket(packet);
    // What the commands and the handlers learn of the packet, and its
    // budget: a payload from the network carries the context of the
    // datagram that completed it; a recording's or a state's gets its own.
    const uint64_t number = ++executedPackets;
    std::shared_ptr<ReceivedPacket> context = std::move(packet->received);
    if (context)
        context->beginPayload(packet);
    else if (bFromPeer)
        context = receiveFrom(packet, packet->sender, number);
    else
        context = std::make_shared<ReceivedPacket>(packet, number);
    ReceivedPacket& from = *context;
    packet->received = context;
    // Keeps the outer payload's context, so that a handler which executes another packet finds its
    // own again afterwards. The destructor does this when an exception leaves the function, too.
    struct Executing {
        ReceivedPacket*& slot;
        ReceivedPacket* outer;
        ~Executing() { slot = outer; }
    } executingScope{executing, executing};
    executing = &from;

    const double started = bFromPeer ? OqaNetwork::now() : 0.0;
    {
        // What the commands make is charged to the packets, until it goes;
        // a peer's commands, and what they make, gone or not, are paid from
        // its sender's second, and what one payload makes from its own bound.
        ObjectTally::Scope charge(&packetObjects);
        const int64_t madeBefore = packetObjects.getMade();
        int64_t secondLeft = -1;
        if (bFromPeer) {
            const SenderSecond& second = senderSecondOf(from);
            from.setCommandBudget(std::max<int64_t>(COMMANDSPERSECOND - second.commands, 0));
            // With a cap of 1000 and 900 already made in this second, 100 are left, and the
            // payload gets the smaller of 100 and OBJECTSPERPAYLOAD. A second that is overdrawn
            // leaves 0 and not a negative budget.
            secondLeft = std::max<int64_t>(getMadeCap() - second.made, 0);
            from.setObjectBudget(std::min(secondLeft, OBJECTSPERPAYLOAD));
        }
        auto withinBudget = [&] {
            const int64_t made = packetObjects.getMade() - madeBefore;
            if (!from.paysObjects(made)) {
                // The sender's second and the payload's own bound were folded into one budget
                // above; comparing with secondLeft tells which of them was overrun, for the
                // message.
                if (made > secondLeft)
                    failPacket(packet, formatString(L"More than %lld objects made in a second.",
                                                    static_cast<long long>(getMadeCap())));
                else
                    failPacket(packet, formatString(L"More than %lld objects made by one payload.",
                                                    static_cast<long long>(OBJECTSPERPAYLOAD)));
                return false;
            }
            return checkObjectCap(packet);
        };
        while (!packet->hasError() && packet->remaining() > 0 && withinBudget()) {
            uint8_t code = 0;
            packet->doBits(&code, 2);
            if (packet->hasError()) break;
            if (!from.paysCommand()) {
                failPacket(packet, formatString(L"More than %d commands in a second.", COMMANDSPERSECOND));
                break;
            }
            // False ends the packet, but only an error on it makes it rejected. A client's
            // forbidden command returns false without an error, so the rest is skipped and the
            // packet still counts as accepted.
            if (!processCommand(static_cast<RoleCommand>(code), from)) break;
        }
        // The loop does not ask again once nothing remains or a command has ended it, so what the
        // last command made is judged here.
        if (!packet->hasError()) withinBudget();
        if (bFromPeer) {
            // Fetched again and not kept from above, because handlers have run in between and may
            // have executed other packets.
            SenderSecond& second = senderSecondOf(from);
            const int64_t made = packetObjects.getMade() - madeBefore;
            second.commands += from.getCommandsCarried();
            second.made += made;
            peakLoad.madeInPayload = std::max(peakLoad.madeInPayload, made);
            peakLoad.madeInSecond = std::max(peakLoad.madeInSecond, second.made);
            peakLoad.commandsInSecond = std::max(peakLoad.commandsInSecond, second.commands);
        }
    }
    if (bFromPeer) {
        // The time its payloads took of this service (see takesPayloadNow).
        SenderWork& work = senderWork[from.getSenderID()];
        // The sender's first payload in this service starts from 0 seconds. waitsSince is carried
        // over, as a wait spans services and would otherwise never grow old enough for
        // refuseBacklogs.
        if (work.service != services) work = SenderWork{services, 0.0, false, work.waitsSince};
        work.seconds += std::max(OqaNetwork::now() - started, 0.0);
        peakLoad.secondsInService = std::max(peakLoad.secondsInService, work.seconds);
    }

    // Put back before rejectPacket, so that what dropping a node sets off is no longer taken as
    // part of this payload.
    executing = executingScope.outer;
    // The packet lets go of its context here, while the local pointer keeps it alive, so from
    // stays valid for rejectPacket below.
    packet->received.reset();
    const bool bAccepted = !packet->hasError();
    if (!bAccepted) rejectPacket(from);
    return bAccepted;
}

bool NetRole::processCommand(RoleCommand code, ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    // Only remote calls are open to clients, since the server alone decides which objects exist
    // and what state they have. The client keeps its connection and loses just the rest of this
    // payload.
    if (from.isFromPeer() && bServer && code != RoleCommand::RPC) {
        // The rest of the packet cannot be told apart from this command.
        if (from.logsPayloadLine())
            OQA_LOG(
                L"Dropped %s from the client at %s with the rest of its packet: clients may only make remote "
                L"calls.",
                commandName(code), from.getSource().toString().c_str());
        return false;
    }
    switch (code) {
        case RoleCommand::SPAWNOBJ: return spawnObject(packet, false);
        case RoleCommand::SPAWNNAMED: return spawnObject(packet, true);
        case RoleCommand::COPYOBJ: return copyObject(from);
        case RoleCommand::RPC: return executeCall(from);
    }
    return false;
}

// Answers no for each connection; with this answer isCallTaken on a server ignores calls marked
// bOwnerOnly.
bool NetRole::ownsTarget(OqaBase*, uint32_t) { return false; }

// As with ownsTarget, a plain no makes isCallTaken on a server drop the calls marked bPlayersOnly.
bool NetRole::hasPlayerRecord(uint32_t) { return false; }

// Whatever can be judged from the class and the UID alone is judged before createObject, so that a
// command refused on those grounds makes nothing. Each refusal puts an error on the packet, which
// therefore is rejected and not merely cut short.
bool NetRole::spawnObject(Packet* packet, bool bNamed) {
    RuntimeClass* record = nullptr;
    packet->doClassID(&record);
    uint32_t wireUID = 0;
    packet->doUInt(&wireUID);
    if (packet->hasError()) return false;

    if (!record->factory || !record->isDerivedFrom(&OqaBase::classRecord)) {
        failPacket(packet, formatString(L"Class %s cannot be spawned.", record->name.c_str()));
        return false;
    }
    // Tested unsigned, before the cast: 4294967295 is refused here and cannot turn into -1, the
    // mark of an unregistered object.
    if (wireUID == 0 || wireUID >= static_cast<uint32_t>(MAXOBJECTUID)) {
        failPacket(packet, formatString(L"Object %s has the UID %u.", record->name.c_str(), wireUID));
        return false;
    }
    const int32_t uid = static_cast<int32_t>(wireUID);
    // With the counter at 40, a SPAWNOBJ is taken only with UID 40. Any other number means that
    // the two sides have not made the same objects so far.
    if (!bNamed && uid != nextObjectUID) {
        failPacket(packet, formatString(L"Object %s ID should be %d, but is %d.", record->name.c_str(), uid,
                                        nextObjectUID));
        return false;
    }
    // registerObject installs UID 1 as the root, and netDeleteObject can hand deletions to the
    // root only when it is a NetRootObject.
    if (uid == 1 && !record->isDerivedFrom(&NetRootObject::classRecord)) {
        failPacket(packet, formatString(L"Root object of class %s.", record->name.c_str()));
        return false;
    }
    if (lookupObject(uid)) {
        failPacket(packet, formatString(L"Object ID %d is registered twice.", uid));
        return false;
    }
    const int64_t cap = getObjectCap();
    // Two different counts: the map holds registered objects whoever made them, and the tally
    // holds what packets have made, registered or not.
    if (static_cast<int64_t>(objectMap.size()) >= cap || packetObjects.getLive() >= cap) {
        failPacket(packet, formatString(L"More than %d objects.", OQA->maxPeerObjects));
        return false;
    }
    if (const RuntimeClass* full = findFullClass(record)) {
        failPacket(packet, classLimitReason(full));
        return false;
    }
    // Factories of tree classes hand out BasicLink pointers.
    OqaBase* o = static_cast<OqaBase*>(static_cast<BasicLink*>(record->createObject()));
    // With its members and children the object may not fit under the cap.
    if (!checkObjectCap(packet)) {
        delete o;
        return false;
    }
    // With 0 registerObject takes the counter's UID, which the check above compared with the sent
    // one, and moves the counter on; a named object leaves it where it is. On false nothing holds
    // the object, so it is deleted here.
    if (registerObject(o, bNamed ? uid : 0)) return true;
    delete o;
    return false;
}

bool NetRole::copyObject(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    uint32_t wireUID = 0;
    packet->doUInt(&wireUID);
    if (packet->hasError()) return false;
    // UIDs of 0 or past the limit are treated like unknown ones, which also keeps the cast to a
    // signed number within range.
    OqaBase* o = wireUID > 0 && wireUID < static_cast<uint32_t>(MAXOBJECTUID)
                     ? lookupObject(static_cast<int32_t>(wireUID))
                     : nullptr;
    if (!o) {
        failPacket(packet, formatString(L"Could not find object ID %u", wireUID));
        return false;
    }
    if (bSerializeState)
        o->netSerializeState(*packet);
    else
        o->netSerialize(*packet);
    // By now the sent state is already in the object, so acceptsReplicated judges the values as
    // stored. netPostReplicate runs only for a state that was read in full and accepted.
    if (packet->hasError() || !o->acceptsReplicated(&from)) return false;
    o->netPostReplicate();
    return true;
}

// The call's arguments are read before it is judged, because only reading them shows where they
// end. A call that is then ignored leaves the packet at the next command.
bool NetRole::executeCall(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    RuntimeClass* record = nullptr;
    packet->doClassID(&record);
    if (packet->hasError()) return false;
    // Has to come before createObject, whose result is cast to an RPC without a further check.
    if (!record->factory || !record->isDerivedFrom(&RPC::classRecord)) {
        failPacket(packet, formatString(L"Class %s is not a remote call.", record->name.c_str()));
        return false;
    }
    // The class's spare record when there is one; it goes back after the call.
    std::unique_ptr<RPC> call;
    // Moving the spare out leaves its slot empty while the call runs. If the handler brings in
    // another call of the same class, that one gets a record of its own and does not overwrite
    // these arguments.
    auto spare = spareCalls.find(record);
    if (spare != spareCalls.end() && spare->second)
        call = std::move(spare->second);
    else
        call.reset(static_cast<RPC*>(record->createObject()));
    // Declared after call and so destroyed before it, while call still owns the record; this
    // covers each return below. If a nested call has filled the slot meanwhile, the record is not
    // moved and is deleted with call. received is cleared because the context does not outlive the
    // payload.
    struct GiveBack {
        std::unordered_map<const RuntimeClass*, std::unique_ptr<RPC>>& spares;
        const RuntimeClass* record;
        std::unique_ptr<RPC>& call;
        ~GiveBack() {
            call->received = nullptr;
            std::unique_ptr<RPC>& slot = spares[record];
            if (!slot) slot = std::move(call);
        }
    } giveBack{spareCalls, record, call};
    call->netSerialize(*packet);
    if (packet->hasError()) return false;
    if (record->index >= 0 && record->index < RPCCOUNT) ++rpcReceived[record->index];
    if (!call->target) {
        failPacket(packet, formatString(L"Remote call %s without a target.", record->name.c_str()));
        return false;
    }
    if (from.isFromPeer() && bServer && !call->bCallableFromClient) {
        // As with the other commands a client may not send: what follows in
        // the packet (often the same call again) goes with it.
        if (from.logsPayloadLine())
            OQA_LOG(
                L"Dropped the remote call %s from the client at %s with the rest of its packet: clients may not "
                L"request it.",
                record->name.c_str(), from.getSource().toString().c_str());
        return false;
    }
    // True although the call does not run: it has been read completely, and the commands behind it
    // can still be executed.
    if (from.isFromPeer() && !isCallTaken(*call, from)) return true;
    // A construct call builds the object's parts: a peer's repeat of it on
    // one object is no game's, and would build them again for a few bytes.
    if (from.isFromPeer() && call->bOnce) {
        // The list belongs to the target, so the bar holds across payloads for as long as the
        // object lives. takeOnceAPayload below is asked of the payload's context and bars repeats
        // within that payload only.
        const std::vector<const RuntimeClass*>& taken = call->target->onceCallsTaken;
        if (std::find(taken.begin(), taken.end(), record) != taken.end()) {
            failPacket(packet, formatString(L"Remote call %s repeated on one object.", record->name.c_str()));
            return false;
        }
    }
    // The calls that make objects, as the game makes them at most once an
    // object a tick: a repeat in one payload is no game's.
    if (from.isFromPeer() && call->bOnceAPayload && !from.takeOnceAPayload(call->target, record)) {
        failPacket(packet,
                   formatString(L"Remote call %s repeated on one object in one payload.", record->name.c_str()));
        return false;
    }
    call->received = &from;
    call->executeLocally();
    // A handler may have refused the command (ReceivedPacket::refuse).
    return !packet->hasError();
}

// Judges a call that was read correctly: false means it is ignored, without an error on the
// packet. Ownership and the player record come first, so a call turned down there does not use up
// the sender's allowance.
bool NetRole::isCallTaken(const RPC& call, ReceivedPacket& from) {
    const RuntimeClass* record = call.getRuntimeClass();
    const int64_t sender = from.getSenderID();
    // A payload handed over without a node has no sender to judge; every
    // payload from the network comes with its node.
    if (sender < 0) return true;
    // Whom the call may come from: a server's calls are all the server's.
    if (bServer && call.bOwnerOnly && !ownsTarget(call.target, static_cast<uint32_t>(sender))) {
        ReceivedPacket::payloadLine(&from, call.getHandlerName(),
                             formatString(L"Ignored: connection %lld does not own the target.",
                                          static_cast<long long>(sender)));
        return false;
    }
    if (bServer && call.bPlayersOnly && !hasPlayerRecord(static_cast<uint32_t>(sender))) {
        ReceivedPacket::payloadLine(&from, call.getHandlerName(), L"Request from a connection without a player dropped.");
        return false;
    }
    // How often, both ways: a sender's calls past the record's bound wait
    // for its next second (a server's too, on its clients).
    if (call.maxPerSecond > 0) {
        SenderPace& pace = senderPaces[static_cast<uint32_t>(sender)];
        const double now = OqaNetwork::now();
        // Set before the allowance is asked, so a sender whose calls are all dropped still counts
        // as heard from and keeps its entry.
        pace.lastHeard = now;
        // Each class of call has its own allowance per sender, made at the first call with the
        // class's bound. Many calls of one kind therefore do not hold up another kind.
        PerSecondAllowance& allowance = pace.calls.try_emplace(record, call.maxPerSecond).first->second;
        if (!allowance.take(now)) {
            // Noted here and not logged call by call; reportSenderPaces turns the number into one
            // line.
            pace.report.take(now);
            return false;
        }
    }
    return true;
}

void NetRole::reportSenderPaces(double now) {
    for (auto entry = senderPaces.begin(); entry != senderPaces.end();) {
        SenderPace& pace = entry->second;
        if (const int64_t dropped = pace.report.takeDueRefusals(now)) {
            const Node* node = findNodeByUID(entry->first);
            const std::wstring address = node ? node->address.toString() : L"gone";
            if (bServer)
                OQA_LOG(L"WARNING: dropped %lld requests of connection %u (%s) past what a player makes a second.",
                        static_cast<long long>(dropped), static_cast<unsigned>(entry->first), address.c_str());
            else
                OQA_LOG(L"WARNING: dropped %lld calls of the server (%s) past what its records allow a second.",
                        static_cast<long long>(dropped), address.c_str());
        }
        // An entry goes only when its refusals have been reported and the sender has been quiet
        // for over 30 seconds: last heard at 100, it is kept up to 130. Its allowances go with it,
        // and a later call begins new ones.
        if (pace.report.getUntoldRefusals() == 0 && now > pace.lastHeard + kSenderPaceForget)
            entry = senderPaces.erase(entry);
        else
            ++entry;
    }
}

bool NetRole::refuseReceived(ReceivedPacket* from, const wchar_t* reason) {
    return ReceivedPacket::refuse(from, reason);
}

// On return the packet has its error either way. That error is what ends the loop in executePacket
// and leads to rejectPacket.
void NetRole::failPacket(Packet* packet, const std::wstring& reason) {
    // Every packet executed knows its context, which keeps the reason.
    if (!ReceivedPacket::refuse(packet->received.get(), reason)) packet->setError(ReceivedPacket::REFUSED);
}

// The outcome depends on where the packet came from: a state is only logged, a server drops the
// client that sent it, and a client leaves the game, as it cannot go on with a world it has not
// fully read. The reason comes from the context first, then from the packet's own error, and is
// "malformed" when neither has one.
void NetRole::rejectPacket(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    std::wstring reason = from.getRefusal();
    if (reason.empty()) reason = packet->getErrorReason() ? packet->getErrorReason() : L"malformed";
    if (!from.isFromPeer()) {
        OQA_LOG(L"Rejected a state packet: %s.", reason.c_str());
    } else if (bServer) {
        if (from.logsTransportLine())
            OQA_LOG(L"Dropping the client at %s: malformed packet (%s).", from.getSource().toString().c_str(),
                    reason.c_str());
        // Stands outside the log condition: the client is dropped even when the limiter holds back
        // the line.
        dropNode(from.getNode());
    } else {
        // The packet that ends the game always says why; later ones as the
        // limiter lets them.
        if (exitReason == EXIT_NONE || from.logsTransportLine())
            OQA_LOG(L"Leaving the game: malformed packet from the server (%s).", reason.c_str());
        if (exitReason == EXIT_NONE) exitReason = EXIT_MALFORMED;
    }
}

// --- Frame -------------------------------------------------------------------

void NetRole::readEngineCounters(int32_t* counters) const {
    // tick and render read these values before and after their work and keep the difference: 1200
    // before and 1260 after shows as 60.
    counters[0] = OQA->renderablesDrawn;
    counters[1] = OQA->renderablesConsidered;
    counters[2] = OQA->vertices;
    counters[3] = OQA->vbufferWrites;
    counters[4] = OQA->updateVisuals;
    counters[5] = OQA->invXforms;
    counters[6] = OQA->collisions;
}

// Both arguments go unused, as the step comes from OQA's frame delta. Input is executed first,
// then the object tree, then output is sent, so objects react to a received call in the same frame
// and what they queue leaves with this tick.
void NetRole::tick(double, double) {
    // Counters before; the role becomes current.
    int32_t before[COUNTERS];
    readEngineCounters(before);
    THEROLE = this;

    // The role's own time.
    lastDelta = OQA->getFrameDelta();
    roleTime += lastDelta;

    // At most one network tick per frame; after a long stall the schedule
    // restarts instead of catching up.
    bNetTick = false;
    if (roleTime >= nextNetTickTime) {
        bNetTick = true;
        ++netTickCount;
        // With a period of 0.05, a tick due at 10.00 but reached at 10.12 runs once and the next
        // is due at 10.15; those between are left out. More than 100 periods late, here 5 seconds,
        // the next is simply one period from now. A period of 0 or less makes each frame a network
        // tick and must not reach the loop below, which would not end.
        if (netTickPeriod <= 0)
            nextNetTickTime = roleTime;
        else if (roleTime - nextNetTickTime > kMaxMissedTicks * netTickPeriod)
            nextNetTickTime = roleTime + netTickPeriod;
        else
            while (nextNetTickTime <= roleTime) nextNetTickTime += netTickPeriod;
        if (netPlayback) {
            // One recorded packet is executed per network tick, on the same path and under the
            // same limits as one from the network. The packet belongs to this code once handed out
            // and is deleted here.
            if (Packet* packet = netPlayback->nextPacket()) {
                processPacket(packet);
                delete packet;
            }
            if (netPlayback->bFinished && exitReason == EXIT_NONE) exitReason = EXIT_PLAYBACKFINISHED;
        } else {
            // The new number makes every sender's noted work out of date at once, without touching
            // the map. It has to change before service, and refuseBacklogs has to follow, as it
            // looks at the waits noted during that service.
            ++services;
            service();
            refuseBacklogs();
        }
    }

    // The object tree, every frame.
    OqaBase::tick(roleTime, lastDelta);

    // The tick's commands leave together.
    if (bNetTick) {
        if (!senderPaces.empty()) reportSenderPaces(OqaNetwork::now());
        // Commands queued in the frames since the last network tick are in this packet as well,
        // and so are their counts in rpcCount.
        flushOutgoing();
        std::memcpy(rpcCountLast, rpcCount, sizeof rpcCount);
        std::memset(rpcCount, 0, sizeof rpcCount);
    }

    // No role is current between frames.
    THEROLE = nullptr;
    int32_t after[COUNTERS];
    readEngineCounters(after);
    for (int i = 0; i < COUNTERS; ++i) tickCounters[i] = after[i] - before[i];
}

void NetRole::render() {
    int32_t before[COUNTERS];
    readEngineCounters(before);
    // The role is current only while its tree is drawn, as in tick, so code reached from there
    // finds it through getCurrent.
    THEROLE = this;
    OqaBase::render();
    THEROLE = nullptr;
    int32_t after[COUNTERS];
    readEngineCounters(after);
    for (int i = 0; i < COUNTERS; ++i) renderCounters[i] = after[i] - before[i];
}

// --- Diagnostics -------------------------------------------------------------

void NetRole::dumpObjectMap() {
    OQA_LOG(L"Starting dump..");
    OQA_LOG(L"Map size: %d", static_cast<int>(objectMap.size()));
    // Entries come in the order of the hash map, not by UID.
    for (const auto& entry : objectMap)
        OQA_LOG(L"Object ID %d (%08lx) (class=%s)", entry.first,
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(entry.second)),
                entry.second->getRuntimeClass()->name.c_str());
    OQA_LOG(L"Dump done.");
}

const wchar_t* NetRole::getRoleTag() {
    NetRole* role = getCurrent();
    if (!role) return L"???    ";
    // The three tags are 7 characters long each, so the log columns stay aligned; server and
    // client have their letter in different places and can be told apart at a glance.
    return role->bServer ? L"S      " : L"     C ";
}

void NetRole::consoleLine(const wchar_t* function, const std::wstring& message) {
    oqaLog(L"%s %s |   %s", getRoleTag(), function, message.c_str());
}

// --- Statistics display -------------------------------------------------------

std::vector<NetRole::StatisticsLine> NetRole::getStatisticsLines(float x, float y) {
    std::vector<StatisticsLine> lines;
    // Each column goes down from the position.
    auto column = [&lines](float columnX, float startY) {
        // y is the closure's own copy and moves before the line is placed: starting at 400, a
        // section title lands at 380 and the line under it at 370. The two columns start at the
        // same height and do not affect each other.
        return [&lines, columnX, y = startY](bool bSection, const std::wstring& text) mutable {
            y -= bSection ? 20.0f : 10.0f;
            lines.push_back({text, columnX, y});
        };
    };

    // The engine counters, tick and render.
    auto right = column(x + 150.0f, y);
    right(true, L"OQA (tick/render)");
    // The order must be that of readEngineCounters, as both are matched by index alone.
    const wchar_t* const counterNames[COUNTERS] = {L"renderablesVisible", L"renderablesTotal", L"verticesTotal",
                                                   L"vbufferWrites",      L"updateVisuals",    L"matrixInversions",
                                                   L"collisionChecks"};
    for (int i = 0; i < COUNTERS; ++i)
        right(false, formatString(L"%s: %4d %4d", counterNames[i], tickCounters[i], renderCounters[i]));

    auto left = column(x, y);
    left(true, formatString(L"hostUID: %08x", hostUID));
    // Used when there is no connection, so that the column keeps all its lines.
    const NetStatistics none;
    const NetStatistics& totals = connection ? connection->statisticsTotals : none;
    left(true, L"STATS (in/out)");
    left(false, formatString(L"packets: %8d %8d", totals.packetsIn, totals.packetsOut));
    left(false, formatString(L"bytes:   %8d %8d", totals.bytesIn, totals.bytesOut));
    left(false, formatString(L"packetsLost: %d", totals.packetsLost));
    left(false, formatString(L"resendRequests: %d", totals.resendRequests));
    left(false, formatString(L"resends: %d", totals.resends));
    left(false, formatString(L"outOfOrder: %d", totals.outOfOrder));
    left(true, formatString(L"STATE: %d", state));
    left(true, formatString(bServer ? L"--- SERVER objectMap (%d) ---" : L"--- CLIENT objectMap (%d) ---",
                            static_cast<int>(objectMap.size())));
    left(true, L"--- PACKET CONTENTS ---");
    // Indexed by command code, so the order has to follow the values of RoleCommand.
    const wchar_t* const commandNames[] = {L"SPAWNOBJ: %d ", L"SPAWNNAMED: %d ", L"COPYOBJ: %d ", L"RPC: %d "};
    for (int code = 0; code < 4; ++code) left(false, formatString(commandNames[code], totals.commandCounts[code]));
    left(false, formatString(L"  -- inQsimulated %d",
                             connection ? static_cast<int>(connection->inQsimulated.getChildCount()) : 0));
    left(true, formatString(L"--- %d NODES ---", getNodeCount()));
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        Node* node = static_cast<Node*>(link);
        if (node->bDestroyRequested || node->bInactive) continue;
        left(false, formatString(L"nodeUID: %08x (%s) ping: %.3lf", node->nodeUID, node->address.toString().c_str(),
                                 node->ping));
        left(false, formatString(L"  -- sequenceIn %d", node->sequenceIn));
        left(false, formatString(L"  -- outQunacked %d", static_cast<int>(node->outQunacked.getChildCount())));
        left(false, formatString(L"  -- inQarrived %d", static_cast<int>(node->inQarrived.getChildCount())));
        left(false, formatString(L"  -- inQcontiguous %d", static_cast<int>(node->inQcontiguous.getChildCount())));
    }
    left(false, formatString(L"  -- inQready %d", static_cast<int>(inQready.getChildCount())));
    left(true, L"OUTGOING RPCs");
    const std::vector<RuntimeClass*>& classes = RuntimeClassManager::getInstance()->classArray;
    // Bounded by both sizes, because the class list is shorter than the count array.
    for (int i = 0; i < RPCCOUNT && i < static_cast<int>(classes.size()); ++i)
        if (rpcCountLast[i] > 0) left(false, formatString(L"%d x %s", rpcCountLast[i], classes[i]->name.c_str()));
    return lines;
}

void NetRole::drawStatistics(FontQuad* font, const Vector& position) {
    if (!font || !OQA || !(OQA->debugLevel & DEBUG_NET_STATISTICS)) return;
    const std::vector<StatisticsLine> lines = getStatisticsLines(position.x, position.y);
    // One Renderable serves all lines and carries only the position; updateVisuals follows each
    // move, before the text is drawn with it.
    Renderable at;
    at.bSkipVisibility = true;
    float lowest = position.y;
    for (const StatisticsLine& line : lines) {
        at.position = Vector(line.x, line.y, 0.0f);
        at.updateVisuals();
        font->drawTextWith(&at, 0, line.text);
        // Either column can be the longer one, so the lowest line of both decides where the graphs
        // begin. With the lowest at 100 they reach from 80 down to 30.
        if (line.y < lowest) lowest = line.y;
    }
    if (!connection) return;
    // Side by side below the text.
    const float top = lowest - kGraphGap;
    const std::pair<const wchar_t*, int32_t NetStatistics::*> graphs[] = {
        {L"bytes in", &NetStatistics::bytesIn}, {L"bytes out", &NetStatistics::bytesOut},
        {L"resends", &NetStatistics::resends}};
    float left = position.x;
    // The member pointer selects the counter to plot, so one call serves all graphs. With the
    // position at x = 10 they span 10 to 108, 110 to 208 and 210 to 308.
    for (const auto& [caption, counter] : graphs) {
        connection->drawTrafficGraph(font, caption, counter, left, top, left + kGraphWidth, top - kGraphHeight);
        left += kGraphStep;
    }
}

// Scopes nest: each gives back the role that was current when it began, so they have to end in
// reverse order, as locals do. THEROLE is set here without the test for OQA and its network that
// getCurrent makes, so both must exist.
RoleScope::RoleScope(NetRole* role) : previous(NetRole::getCurrent()) { THEROLE = role; }

RoleScope::~RoleScope() { THEROLE = previous; }
