#pragma once
// A network role's readers as the fuzz target and the seeded test drive them,
// with the game's classes in the class registry and the game's roles.
//
// Input layout: byte 0 bits 0-1 choose the reader, bit 2 clears the roles'
// bSerializeState; the rest is the payload:
//   0  a new client takes it as packets from its server, in order: each is a
//      16-bit length (little-endian) and that many bytes (the rest when fewer
//      are left); the first is what a joining client gets;
//   1  a server executes it as a packet from the node of its guest player;
//   2  the object-graph reader reads one object from it on the server (a
//      saved game is restored there);
//   3  a client that joined reads its root's netSerialize from it.
// Each run gets new roles of the game on a stage made once (the services,
// stub resources and application object of the game-test rig): a server
// whose shell controller waits in state 0, with one guest player, and a
// client.
//
// Checked on every input: the run ends, nothing leaks (LeakSanitizer), and
// the role either takes the payload or reports it malformed: a rejected
// packet carries its error, a client ends its game with EXIT_MALFORMED, a
// server drops the node that sent it. Afterwards no role is current and no
// sender is recorded.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "platform/NetAddress.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GameRig.h"

namespace rolefuzz {

enum Reader { CLIENT_PACKETS, SERVER_PACKET, OBJECT_GRAPH, ROOT_SERIALIZE };

using Bytes = std::vector<uint8_t>;

// The guest's node UID on every server, also the host UID of every client,
// so that the client knows the guest player as its own.
constexpr uint32_t GUESTUID = 0x12345678u;
// Emulated ports of a run's roles and the program-wide generator's seed
// when each is made (a role's first UID is drawn from it): every run and
// every seed's server start alike.
constexpr uint16_t FIRSTPORT = 1000;
constexpr uint32_t RANDOMSEED = 20240611;
// Frames of the short game among the seeds.
constexpr int SESSIONFRAMES = 150;
// Longest packet of a client input (its 16-bit length).
constexpr size_t MAXPACKET = 0xFFFF;

// A game server that counts the nodes it drops.
class FuzzServer : public GameServer {
public:
    int drops = 0;
    FuzzServer() : GameServer(L"QV5demo", L"Host", 0, 4, nullptr, 5.05) {}
    void onDisconnect(Node* node) override {
        ++drops;
        GameServer::onDisconnect(node);
    }
};

inline Bytes bytesOf(const Packet& packet) { return Bytes(packet.buffer, packet.buffer + packet.usedLength()); }

// Appends a packet to a client input.
inline void appendPacket(Bytes& input, const Bytes& packet) {
    const size_t n = packet.size() < MAXPACKET ? packet.size() : MAXPACKET;
    input.push_back(static_cast<uint8_t>(n & 0xFF));
    input.push_back(static_cast<uint8_t>(n >> 8));
    input.insert(input.end(), packet.begin(), packet.begin() + static_cast<ptrdiff_t>(n));
}

// A reading packet holding the bytes.
template <class P>
std::unique_ptr<P> readingPacket(int32_t flags, const uint8_t* data, size_t size) {
    auto packet = std::make_unique<P>(flags, static_cast<int32_t>(size) + 16);
    if (size) packet->doBytes(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    packet->rewindToRead();
    return packet;
}

// The services of the game-test rig with a stub for every resource of the
// data set, made once, and what a joining client gets from a run's server.
// The rig's own roles stay idle.
class Stage {
public:
    GameRig rig{rigSetup()};
    // The full state of a run's server, then the root's news of the guest.
    Bytes joinState, joinNews;

    Stage() {
        rig.addDataSetStubs();
        Node* guest = nullptr;
        makeServer(&guest, &joinState, &joinNews);
    }

    // A run's server: the shell controller waits in state 0, the guest
    // player has joined and nothing is queued. state and news (optional)
    // take what the guest's join sends.
    std::unique_ptr<FuzzServer> makeServer(Node** guest, Bytes* state = nullptr, Bytes* news = nullptr) {
        OQA->pNetwork->nextEmulatedPort = FIRSTPORT;
        seedProgramRandom(RANDOMSEED);
        auto server = std::make_unique<FuzzServer>();
        RolePair::attachConnection(server.get());
        server->start();
        THEROLE = nullptr;
        GameRig::addShellController(server.get(), true);
        RolePair::as(server.get(), [&] { server->flushOutgoing(); });
        if (state) {
            Packet full(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
            server->writeFullState(&full);
            *state = bytesOf(full);
        }
        *guest = RolePair::makeNode(server.get(), GUESTUID, L"Guest", NetAddress(L"localhost", FIRSTPORT + 1));
        RolePair::as(server.get(), [&] { server->getRoot()->server_playerConnected(*guest); });
        if (news) *news = bytesOf(*server->outPacket);
        server->clearOutgoing();
        THEROLE = nullptr;
        return server;
    }

    // A run's client, without the world.
    std::unique_ptr<GameClient> makeClient() {
        OQA->pNetwork->nextEmulatedPort = FIRSTPORT + 1;
        seedProgramRandom(RANDOMSEED + 1);
        auto client = std::make_unique<GameClient>(L"QV5demo", L"Guest", 0, nullptr, 5.05);
        RolePair::attachConnection(client.get());
        client->hostUID = GUESTUID;
        client->start(NetAddress(L"localhost", FIRSTPORT));
        THEROLE = nullptr;
        return client;
    }

    // A client input: the join, then the packets.
    Bytes clientInput(const std::vector<Bytes>& packets, bool bSerializeState = true) const {
        Bytes input{static_cast<uint8_t>(CLIENT_PACKETS | (bSerializeState ? 0 : 4))};
        appendPacket(input, joinState);
        appendPacket(input, joinNews);
        for (const Bytes& packet : packets) appendPacket(input, packet);
        return input;
    }

private:
    static GameRig::Setup rigSetup() {
        GameRig::Setup setup;
        setup.bShellController = false;
        setup.joinFrames = 0;
        return setup;
    }
};

// Hands a client one packet; NULL when the checks held.
inline const char* deliverToClient(GameClient* client, const uint8_t* data, size_t size, bool* malformed) {
    auto packet = readingPacket<Packet>(PACKET_NETWORK, data, size);
    client->processPacket(packet.get());
    *malformed = packet->hasError();
    if (*malformed != (client->exitReason == NetRole::EXIT_MALFORMED))
        return "a client did not end its game for a malformed packet";
    if (client->isExecutingPacket()) return "a packet is still being executed after it";
    return nullptr;
}

// NULL when every check held, else what failed. `malformed` (optional)
// tells whether the payload was reported malformed.
inline const char* runRoleReader(Stage& stage, const uint8_t* data, size_t size, bool* malformed = nullptr) {
    if (size == 0) return nullptr;
    const int reader = data[0] & 3;
    const bool bSerializeState = (data[0] & 4) == 0;
    ++data;
    --size;
    bool bMalformed = false;
    switch (reader) {
        case CLIENT_PACKETS: {
            std::unique_ptr<GameClient> client = stage.makeClient();
            client->bSerializeState = bSerializeState;
            while (size > 0 && !bMalformed) {
                size_t n = size >= 2 ? static_cast<size_t>(data[0] | data[1] << 8) : 0;
                const size_t header = size >= 2 ? 2 : size;
                data += header;
                size -= header;
                if (n > size) n = size;
                if (const char* failure = deliverToClient(client.get(), data, n, &bMalformed)) return failure;
                data += n;
                size -= n;
            }
            break;
        }
        case SERVER_PACKET: {
            Node* guest = nullptr;
            std::unique_ptr<FuzzServer> server = stage.makeServer(&guest);
            server->bSerializeState = bSerializeState;
            auto packet = readingPacket<Packet>(PACKET_NETWORK, data, size);
            packet->sender = guest;
            const bool bTaken = server->executePacket(packet.get(), true);
            bMalformed = !bTaken;
            if (bTaken == packet->hasError()) return "the packet's error flag disagrees with the role";
            if (bMalformed != (server->drops == 1)) return "a server did not drop the node of a malformed packet";
            if (server->isExecutingPacket()) return "a packet is still being executed after it";
            break;
        }
        case OBJECT_GRAPH: {
            Node* guest = nullptr;
            std::unique_ptr<FuzzServer> server = stage.makeServer(&guest);
            auto packet = readingPacket<LocalPacket>(0, data, size);
            RoleScope scope(server.get());
            OqaBase* read = nullptr;
            packet->doPointer2(&read);
            bMalformed = packet->hasError();
            if (bMalformed && read) return "a malformed graph gave an object";
            if (!bMalformed) packet->finishRead();
            // Registered objects go with the role, the rest with their parent.
            if (read && !read->isValidUID() && !read->parent) delete read;
            break;
        }
        case ROOT_SERIALIZE: {
            std::unique_ptr<GameClient> client = stage.makeClient();
            for (const Bytes* join : {&stage.joinState, &stage.joinNews}) {
                bool bRefused = false;
                if (deliverToClient(client.get(), join->data(), join->size(), &bRefused) || bRefused)
                    return "a client refused the join";
            }
            client->bSerializeState = bSerializeState;
            auto packet = readingPacket<Packet>(PACKET_NETWORK, data, size);
            RoleScope scope(client.get());
            client->root->netSerialize(*packet);
            bMalformed = packet->hasError();
            const int32_t next = client->nextObjectUID;
            if (!bMalformed && (next < 2 || next >= NetRole::MAXOBJECTUID))
                return "a next object UID out of range was taken";
            break;
        }
    }
    if (NetRole::getCurrent() != nullptr) return "a role stays current";
    if (malformed) *malformed = bMalformed;
    return nullptr;
}

// A network packet names a class by its index in the registry, which is in
// name order: a program with other classes (the test program has its own)
// numbers them otherwise. An input kept from the fuzz target therefore goes
// with its class table, the target's class names in index order
// (`-write_classes=FILE`), and is read under that numbering.

// This program's class table: one class name a line (UTF-8).
inline std::string classTable() {
    std::string table;
    for (const RuntimeClass* record : RuntimeClassManager::getInstance()->classArray)
        table += wideToUtf8(record->name) + "\n";
    return table;
}

// For its lifetime the registry numbers its classes as the program whose
// class table is given did: the classes it names first, in its order, then
// this program's others. `missing` names a class of the table that this
// program lacks (the numbering is left as it was then).
class ClassNumbering {
public:
    std::string missing;

    explicit ClassNumbering(const std::string& table) {
        RuntimeClassManager* registry = RuntimeClassManager::getInstance();
        saved = registry->classArray;
        std::map<std::wstring, RuntimeClass*> byName;
        for (RuntimeClass* record : saved) byName[record->name] = record;
        std::vector<RuntimeClass*> order;
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            auto found = byName.find(utf8ToWide(line));
            if (found == byName.end() || !found->second) {
                missing = line;
                return;
            }
            order.push_back(found->second);
            found->second = nullptr;
        }
        for (RuntimeClass* record : saved)
            if (byName[record->name]) order.push_back(record);
        number(order);
        bApplied = true;
    }
    ~ClassNumbering() {
        if (bApplied) number(saved);
    }
    ClassNumbering(const ClassNumbering&) = delete;
    ClassNumbering& operator=(const ClassNumbering&) = delete;

private:
    std::vector<RuntimeClass*> saved;
    bool bApplied = false;

    static void number(const std::vector<RuntimeClass*>& order) {
        RuntimeClassManager* registry = RuntimeClassManager::getInstance();
        registry->classArray = order;
        for (size_t i = 0; i < order.size(); ++i) order[i]->index = static_cast<int32_t>(i);
    }
};

// Whether the class is one a packet can spawn.
inline bool isSpawnable(const RuntimeClass* record) {
    return record->factory && record->isDerivedFrom(&OqaBase::classRecord);
}
inline bool isRemoteCall(const RuntimeClass* record) {
    return record->factory && record->isDerivedFrom(&RPC::classRecord);
}

// A registered object of the class (or a subclass) on the role, NULL when none.
inline OqaBase* findInstance(NetRole* role, RuntimeClass* record) {
    OqaBase* found = nullptr;
    for (const auto& [uid, object] : role->objectMap)
        if (object->getRuntimeClass()->isDerivedFrom(record) && (!found || uid < found->objectUID)) found = object;
    return found;
}

// Inputs written by a run's server, for every reader:
//  - the join, as a client input of its own;
//  - the join, then the packets of a short game from the controller's start;
//  - for every class a packet can spawn: the join, then a packet that spawns
//    one and copies its state;
//  - for every remote call: the join, then a packet with the call on the
//    first object of its target class (spawned first when the world has
//    none); a call that a client may request also goes to a server alone;
//  - an object graph of objects no role knows, and the server root's
//    netSerialize.
// Calls carry default arguments; objects are made by their factories, as a
// receiving client makes them.
inline std::vector<Bytes> makeSeeds(Stage& stage) {
    std::vector<Bytes> seeds;
    seeds.push_back(stage.clientInput({}));
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    // A spawned object: the SPAWNOBJ that registering queues, then its state.
    auto spawn = [](FuzzServer* server, RuntimeClass* record) {
        OqaBase* o = static_cast<OqaBase*>(static_cast<BasicLink*>(record->createObject()));
        server->registerObject(o, 0);
        server->sendCopyObject(o);
        return o;
    };
    for (RuntimeClass* record : registry->classArray) {
        if (!isSpawnable(record)) continue;
        Node* guest = nullptr;
        std::unique_ptr<FuzzServer> server = stage.makeServer(&guest);
        RolePair::as(server.get(), [&] { spawn(server.get(), record); });
        seeds.push_back(stage.clientInput({bytesOf(*server->outPacket)}));
        server->clearOutgoing();
    }
    for (RuntimeClass* record : registry->classArray) {
        if (!isRemoteCall(record)) continue;
        Node* guest = nullptr;
        std::unique_ptr<FuzzServer> server = stage.makeServer(&guest);
        std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
        RuntimeClass* targetClass = call->getTargetClass();
        OqaBase* target = findInstance(server.get(), targetClass);
        const bool bInWorld = target != nullptr;
        if (!target && isSpawnable(targetClass)) RolePair::as(server.get(), [&] { target = spawn(server.get(), targetClass); });
        if (!target) continue;
        call->target = target;
        RolePair::as(server.get(), [&] { server->queueRPC(call.get()); });
        seeds.push_back(stage.clientInput({bytesOf(*server->outPacket)}));
        if (call->bCallableFromClient && bInWorld) {
            Packet alone(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
            RolePair::as(server.get(), [&] { server->queueRPC(call.get(), &alone); });
            Bytes input{SERVER_PACKET};
            const Bytes written = bytesOf(alone);
            input.insert(input.end(), written.begin(), written.end());
            seeds.push_back(input);
        }
        server->clearOutgoing();
    }
    {
        // A short game: the controller's flow from its start, a frame's
        // payload at a time.
        Node* guest = nullptr;
        std::unique_ptr<FuzzServer> server = stage.makeServer(&guest);
        std::vector<Bytes> frames;
        RolePair::as(server.get(), [&] { GameRig::controllerOf(server.get())->gotoState(GC_START, 0); });
        for (int frame = 0; frame < SESSIONFRAMES; ++frame) {
            RolePair::as(server.get(), [&] { server->root->tick(frame * GameRig::FRAME, GameRig::FRAME); });
            if (server->outPacket->usedLength() > 0) frames.push_back(bytesOf(*server->outPacket));
            server->clearOutgoing();
        }
        seeds.push_back(stage.clientInput(frames));
    }
    Node* guest = nullptr;
    std::unique_ptr<FuzzServer> server = stage.makeServer(&guest);
    RolePair::as(server.get(), [&] {
        // A graph of objects no role knows (the server's own UIDs would meet a
        // restored graph's): an object with a child.
        OqaBase* o = new OqaBase();
        o->appendChild(new OqaBase());
        LocalPacket graph(0);
        graph.doPointer2(&o);
        delete o;
        Bytes input{OBJECT_GRAPH};
        const Bytes written = bytesOf(graph);
        input.insert(input.end(), written.begin(), written.end());
        seeds.push_back(input);
        Packet state(PACKET_NETWORK);
        server->root->netSerialize(state);
        input = {ROOT_SERIALIZE};
        const Bytes serialized = bytesOf(state);
        input.insert(input.end(), serialized.begin(), serialized.end());
        seeds.push_back(input);
    });
    return seeds;
}

}  // namespace rolefuzz
