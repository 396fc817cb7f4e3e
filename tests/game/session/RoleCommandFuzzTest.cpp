// The role readers' fuzz checks (fuzz/RoleCommandFuzz.h) with the game's
// roles and classes: the seeds a server of the game writes, then a seeded
// mutation loop for a bounded time (OQA_PACKET_FUZZ_SECONDS, default 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/RoleCommandFuzz.h"
#include "game/controller/GameController.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/waves/Wave.h"
#include "support/ByteMutator.h"
#include "support/HexText.h"

namespace {

using rolefuzz::Bytes;

// Bytes of a client input before its third packet (the reader byte and the join).
size_t joinLength(const Bytes& input) {
    size_t at = 1;
    for (int k = 0; k < 2 && at + 2 <= input.size(); ++k) at += 2 + (input[at] | input[at + 1] << 8);
    return at < input.size() ? at : input.size();
}

// One stage and one set of seeds for the suite: making them takes seconds.
class RoleCommandFuzz : public testing::Test {
protected:
    static inline rolefuzz::Stage* shared = nullptr;
    static inline std::vector<Bytes>* sharedSeeds = nullptr;
    rolefuzz::Stage& stage = *shared;

    static void SetUpTestSuite() {
        shared = new rolefuzz::Stage();
        sharedSeeds = new std::vector<Bytes>(rolefuzz::makeSeeds(*shared));
    }
    static void TearDownTestSuite() {
        delete sharedSeeds;
        sharedSeeds = nullptr;
        delete shared;
        shared = nullptr;
    }

    // A client input: the join, then what `write` queues on a run's server
    // (with the server current).
    Bytes inputFrom(const std::function<void(rolefuzz::FuzzServer*)>& write) {
        Node* guest = nullptr;
        std::unique_ptr<rolefuzz::FuzzServer> server = stage.makeServer(&guest);
        RolePair::as(server.get(), [&] { write(server.get()); });
        return stage.clientInput({rolefuzz::bytesOf(*server->outPacket)});
    }
    // An object of the class, registered: the packet spawns it and copies its state.
    static OqaBase* spawn(rolefuzz::FuzzServer* server, RuntimeClass* record) {
        OqaBase* o = static_cast<OqaBase*>(static_cast<BasicLink*>(record->createObject()));
        server->registerObject(o, 0);
        server->sendCopyObject(o);
        return o;
    }
    // The remote call of that class ID on the object, default arguments.
    static void call(rolefuzz::FuzzServer* server, uint32_t classID, OqaBase* target) {
        std::unique_ptr<RPC> made(static_cast<RPC*>(RuntimeClassManager::getInstance()->findClass(classID)->createObject()));
        made->target = target;
        server->queueRPC(made.get());
    }
};

// Packets a server could send that once stopped a client (a fatal error or
// a leak): refused now, with the reason in the log.
TEST_F(RoleCommandFuzz, ClientsRefuseCallsAndStatesOfBareBaseClasses) {
    struct Case {
        const char* what;
        std::function<void(rolefuzz::FuzzServer*)> write;
        const char* reason;
    };
    const Case cases[] = {
        {"an enemy without damage stages",
         [](rolefuzz::FuzzServer* s) { spawn(s, &EnemyDamageStage::classRecord); },
         "a damage-stage enemy without stages"},
        {"a group without damage stages",
         [](rolefuzz::FuzzServer* s) { spawn(s, &EnemyGroupDamageStage::classRecord); },
         "a damage-stage group without stages"},
        {"an editor object's construct call without a level",
         [](rolefuzz::FuzzServer* s) { call(s, 0x04a77e06u, spawn(s, &EditorObject::classRecord)); },
         "an editor object made without a level"},
        {"the bare wave's build call",
         [](rolefuzz::FuzzServer* s) { call(s, hashClassName(L"RPC_Wave_createWave"), spawn(s, &Wave::classRecord)); },
         "the bare wave class builds no wave"},
        {"default objects of a level without its structure",
         [](rolefuzz::FuzzServer* s) { call(s, 0x9f4a1385u, spawn(s, &EditorLevel::classRecord)); },
         "default objects for a level without its structure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes input = inputFrom(c.write);
        bool malformed = false;
        const char* failure = rolefuzz::runRoleReader(stage, input.data(), input.size(), &malformed);
        ASSERT_EQ(failure, nullptr) << failure;
        EXPECT_TRUE(malformed);
        EXPECT_NE(stage.rig.readLog().find(std::string("malformed packet from the server (") + c.reason + ")"),
                  std::string::npos);
    }
}

// A replicated object in a scenery layer: the client's controller state
// reloads the scenery, and the object stays for the server to delete.
TEST_F(RoleCommandFuzz, AClientKeepsReplicatedObjectsInTheSceneryItUnloads) {
    int32_t uid = 0;
    const Bytes input = inputFrom([&](rolefuzz::FuzzServer* s) {
        GameController* controller = GameRig::controllerOf(s);
        OqaBase* o = spawn(s, &OqaBase::classRecord);
        controller->getLayer(LAYER_SCENERY1)->appendChild(o);
        uid = o->objectUID;
        s->sendCopyObject(controller->getLayer(LAYER_SCENERY1));
        s->sendCopyObject(controller);
    });
    std::unique_ptr<GameClient> client = stage.makeClient();
    size_t at = 1;
    while (at + 2 <= input.size()) {
        const size_t n = input[at] | input[at + 1] << 8;
        ASSERT_TRUE(RolePair::deliver(*rolefuzz::readingPacket<Packet>(PACKET_NETWORK, input.data() + at + 2, n), client.get()));
        at += 2 + n;
    }
    OqaBase* kept = client->lookupObject(uid);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->parent, GameRig::controllerOf(client.get())->getLayer(LAYER_SCENERY1));
}

// The controller deletes what it keeps outside the tree; a state that
// names an object in the tree, the controller itself or one object twice
// there leaves the client's world to go in one piece.
TEST_F(RoleCommandFuzz, AControllerStateNamingObjectsInTheTreeAsItsOwnIsSurvived) {
    struct Case {
        const char* what;
        std::function<OqaBase*(GameController*)> held;
    };
    const Case cases[] = {
        {"the root",
         [](GameController* c) -> OqaBase* { return c->parent ? static_cast<OqaBase*>(c->parent) : nullptr; }},
        {"the controller", [](GameController* c) -> OqaBase* { return c; }},
        {"the holder of deferred enemies", [](GameController* c) { return c->getDeferredEnemies(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes input = inputFrom([&](rolefuzz::FuzzServer* s) {
            GameController* controller = GameRig::controllerOf(s);
            OqaBase* named = c.held(controller);
            ASSERT_NE(named, nullptr);
            controller->setHeldObject(named);
            s->sendCopyObject(controller);
            controller->setHeldObject(nullptr);
        });
        bool malformed = true;
        const char* failure = rolefuzz::runRoleReader(stage, input.data(), input.size(), &malformed);
        ASSERT_EQ(failure, nullptr) << failure;
        EXPECT_FALSE(malformed);
    }
}

// The join, a short game, a spawn and state copy of every class a packet
// can spawn, and a call of every remote call with default arguments: all
// read under the checks; the join, the game and most others are taken (a few are refused: a bare base class, a
// call that needs arguments).
TEST_F(RoleCommandFuzz, SeedsOfEveryGameClassAreReadUnderTheChecks) {
    const std::vector<Bytes>& seeds = *sharedSeeds;
    std::set<int> readers;
    int refused = 0;
    for (const Bytes& seed : seeds) {
        bool malformed = true;
        const char* failure = rolefuzz::runRoleReader(stage, seed.data(), seed.size(), &malformed);
        ASSERT_EQ(failure, nullptr) << failure << " on " << hexOf(seed);
        refused += malformed;
        if (&seed == &seeds[0]) {
            EXPECT_FALSE(malformed) << "the join";
        }
        if (&seed == &seeds[1]) {
            EXPECT_FALSE(malformed) << "the short game";
        }
        readers.insert(seed[0] & 3);
    }
    EXPECT_EQ(readers, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GT(seeds.size(), 300u);
    EXPECT_LT(refused * 10, static_cast<int>(seeds.size()));
    std::printf("[ seeds    ] %zu seeds, %d refused; the short game %zu bytes\n", seeds.size(), refused,
                seeds[1].size());
}

// Inputs the fuzz target once failed on (tests/game/session/role_regressions/,
// NAME.bin as the target wrote it, NAME.classes the target's class table):
// each is read under the target's class numbering and the checks, and under
// AddressSanitizer in the sanitized build.
//  - role-commands-client-teardown: a host's state puts the guest's player
//    record under a dock inside an object that the record's own ship names
//    as one of its containers; the client's teardown deleted that object a
//    second time from the ship's destructor.
TEST_F(RoleCommandFuzz, InputsThatOnceFailedRunUnderTheChecks) {
    const std::filesystem::path folder = std::filesystem::path(OQA_SOURCE_DIR) / "tests/game/session/role_regressions";
    auto readFile = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".bin") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = readFile(file);
        const std::string table = readFile(std::filesystem::path(file).replace_extension(".classes"));
        ASSERT_FALSE(bytes.empty());
        ASSERT_FALSE(table.empty()) << "no class table beside the input";
        rolefuzz::ClassNumbering numbering(table);
        ASSERT_EQ(numbering.missing, "") << "a class of the input's program is gone";
        const Bytes input(bytes.begin(), bytes.end());
        const char* failure = rolefuzz::runRoleReader(stage, input.data(), input.size());
        EXPECT_EQ(failure, nullptr) << failure;
    }
}

TEST_F(RoleCommandFuzz, MutatedPayloadsAreTakenOrReported) {
    const std::vector<Bytes>& seeds = *sharedSeeds;
    const char* env = std::getenv("OQA_PACKET_FUZZ_SECONDS");
    const double seconds = env ? std::atof(env) : 2.0;
    ByteMutator mutator(11);
    const auto start = std::chrono::steady_clock::now();
    int runs = 0, malformedRuns = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        const Bytes& seed = seeds[mutator.pick(static_cast<int>(seeds.size()))];
        Bytes input;
        if ((seed[0] & 3) == rolefuzz::CLIENT_PACKETS && mutator.pick(8) != 0) {
            // Mostly the packets after the join.
            const size_t keep = joinLength(seed);
            input.assign(seed.begin(), seed.begin() + static_cast<ptrdiff_t>(keep));
            const Bytes tail = mutator.mutate(Bytes(seed.begin() + static_cast<ptrdiff_t>(keep), seed.end()));
            input.insert(input.end(), tail.begin(), tail.end());
        } else {
            input = mutator.mutate(seed);
            // The reader stays the seed's most of the time.
            if (!input.empty() && mutator.pick(8) == 0) input[0] ^= 4;
        }
        bool malformed = false;
        const char* failure = rolefuzz::runRoleReader(stage, input.data(), input.size(), &malformed);
        ASSERT_EQ(failure, nullptr) << failure << " on " << hexOf(input);
        malformedRuns += malformed;
        ++runs;
    }
    std::printf("[ fuzz     ] %d mutated role payloads run, %d malformed\n", runs, malformedRuns);
    EXPECT_GT(malformedRuns, 0);
    EXPECT_LT(malformedRuns, runs);
}

}  // namespace
