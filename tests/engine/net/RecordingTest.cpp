// A client role records a game played over the emulated localhost; a client
// of game type 4 plays the recording back without any server. Damaged
// recordings end the playback instead of being trusted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/net/NetConnection.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "support/NetworkRig.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"
#include "support/TempHome.h"

namespace {

// Header bytes before the first record.
constexpr size_t kHeaderSize = 5064;

std::wstring widePath(const std::string& path) { return std::filesystem::path(path).wstring(); }

// Draws n numbers from the role's shared generator. getI() stops the program unless both execution
// flags are set, so they are raised around the loop and then cleared, not put back to earlier
// values. The draws move the generator on, so two roles compare equal only if both have drawn
// equally often before.
std::vector<int32_t> draws(NetRole* role, int n) {
    std::vector<int32_t> out;
    RolePair::as(role, [&] {
        role->bExecutesOnServer = role->bExecutesOnClient = true;
        for (int i = 0; i < n; ++i) out.push_back(role->netRandom.getI(1000000));
        role->bExecutesOnServer = role->bExecutesOnClient = false;
    });
    return out;
}

// Reads four bytes, lowest first: 88 13 00 00 in hex gives 0x1388, which is 5000. The cast through
// uint8_t keeps a byte of 0x80 or more from spreading its sign into the higher bytes.
int32_t intAt(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// Overwrites in place and never grows the string, so offset + 3 must already lie inside it.
void putInt(std::string& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

void appendDouble(std::string& bytes, double value) {
    char raw[8];
    std::memcpy(raw, &value, 8);
    bytes.append(raw, 8);
}

// The four zero bytes make the room that putInt() needs, and the value then goes over them.
void appendInt(std::string& bytes, int32_t value) {
    bytes.append(4, '\0');
    putInt(bytes, bytes.size() - 4, value);
}

// A server and a client on the emulated localhost; the client records.
struct RecordedGame : LocalGameRoles {
    NetworkRig& net;
    std::vector<ProbeObject*> probes;
    double time = 0;

    explicit RecordedGame(NetworkRig& net_) : LocalGameRoles(NetAddress(L"localhost", 0), kGameType), net(net_) {}

    // Both roles tick with the same time, after the emulated network has moved on by the same
    // step.
    void frame() {
        net.advance(kFrame);
        time += kFrame;
        server->tick(time, kFrame);
        client->tick(time, kFrame);
    }
    // Assigning value tells nobody, so sendCopyObject() follows the registration and the append to
    // carry the probe's state to the client. change() relies on the same call.
    void spawn(int32_t value) {
        ProbeObject* probe = new ProbeObject();
        probe->value = value;
        RolePair::as(server.get(), [&] {
            server->registerObject(probe, 0);
            server->root->addChild(probe);
            server->sendCopyObject(probe);
        });
        probes.push_back(probe);
    }
    void change(size_t i, int32_t value) {
        probes[i]->value = value;
        RolePair::as(server.get(), [&] { server->sendCopyObject(probes[i]); });
    }
};

// A playback client ticked until its game ends (or `frames` frames pass).
struct Player {
    NetworkRig& net;
    GameClient client{L"QV5demo", L"Guest", 4, nullptr, 5.05};
    double time = 0;
    int frames = 0;

    // Playback starts in the constructor, so the values from the header can be read from the
    // client before the first tick. Construction leaves a role as the current one, and clearing
    // THEROLE keeps the code between ticks from running as this client.
    Player(NetworkRig& net_, const std::string& path) : net(net_) {
        client.startPlayback(widePath(path));
        THEROLE = nullptr;
    }
    // The counter frames runs on over repeated calls, so maxFrames bounds the total and not this
    // call's share. The frame in which the game ends is counted too.
    void run(int maxFrames) {
        while (client.exitReason == NetRole::EXIT_NONE && frames < maxFrames) {
            net.advance(kFrame);
            time += kFrame;
            client.tick(time, kFrame);
            ++frames;
        }
    }
};

}  // namespace

TEST(Recording, PlaybackRebuildsTheRecordedGame) {
    TempHome home;
    const std::string path = home.path() + "/trace.qvr";
    NetworkRig net;
    RecordedGame game(net);
    for (int32_t i = 0; i < 20; ++i) game.spawn(i);
    for (int f = 0; f < 10; ++f) game.frame();
    // The client has to be connected before the recording starts, or there would be no running
    // game to record.
    ASSERT_EQ(game.client->getNodeCount(), 1);

    // Recording starts in the middle of the game.
    game.client->startRecording(widePath(path));
    const uint32_t hostUID = game.client->hostUID;
    const double period = game.client->netTickPeriod;
    // Drawn after the recording has started: the header holds the generator as it stood before
    // these eight draws, so the player's first eight must be the same numbers.
    const std::vector<int32_t> recordedDraws = draws(game.client.get(), 8);
    for (int f = 1; f <= 60; ++f) {
        // The list grows while the loop runs, so the index reaches new probes as well. The spawn
        // at f = 10 makes 21 probes, and at f = 20 the index 20 % 21 = 20 picks that newest one
        // and gives it 120. Six spawns bring the total to 26.
        game.change(static_cast<size_t>(f) % game.probes.size(), 100 + f);
        if (f % 10 == 0) game.spawn(1000 + f);
        game.frame();
    }
    // Gives the last changes time to reach the client while it still records; otherwise the
    // comparison with the server below would fail.
    for (int f = 0; f < 10; ++f) game.frame();
    game.client->stopRecording();
    ASSERT_TRUE(RolePair::sameObjectMaps(*game.server, *game.client));

    Player player(net, path);
    EXPECT_EQ(player.client.hostUID, hostUID);
    EXPECT_EQ(player.client.netTickPeriod, period);
    EXPECT_EQ(draws(&player.client, 8), recordedDraws);
    // Due at the recorded times: the game takes about as long as it did.
    player.run(1000);
    EXPECT_EQ(player.client.exitReason, NetRole::EXIT_PLAYBACKFINISHED);
    EXPECT_GE(player.frames, 60);
    // 1000 is the limit given to run(), so a smaller count shows that the playback ended by
    // itself.
    EXPECT_LT(player.frames, 1000);
    EXPECT_TRUE(RolePair::sameObjectMaps(*game.client, player.client));
    for (ProbeObject* probe : game.probes) {
        auto* twin = dynamic_cast<ProbeObject*>(player.client.lookupObject(probe->objectUID));
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->value, probe->value);
    }
    EXPECT_EQ(player.client.getExitReasonText(), L"Playback finished.");
}

// Made and stopped at once: the header and exactly one record, the state.
TEST(Recording, FreshRecordingHoldsHeaderAndState) {
    TempHome home;
    const std::string path = home.path() + "/trace.qvr";
    NetworkRig net;
    RecordedGame game(net);
    game.spawn(7);
    for (int f = 0; f < 10; ++f) game.frame();
    game.client->startRecording(widePath(path));
    game.client->stopRecording();
    const std::string bytes = readFileBytes(path);
    ASSERT_GE(bytes.size(), kHeaderSize + 12);
    // The offsets below follow the header's layout: name at 0, version at 32, host UID at 48, tick
    // period at 52, size of the random state at 60, and the state itself from 64. 64 + 5000 gives
    // the 5064 of kHeaderSize.
    EXPECT_EQ(std::string(bytes.c_str()), "QV5demo");
    EXPECT_EQ(std::string(bytes.c_str() + 32), "5.05");
    EXPECT_EQ(static_cast<uint32_t>(intAt(bytes, 48)), game.client->hostUID);
    double period = 0;
    std::memcpy(&period, bytes.data() + 52, 8);
    EXPECT_EQ(period, game.client->netTickPeriod);
    EXPECT_EQ(intAt(bytes, 60), 5000);
    // A record is an eight-byte time, a four-byte length and then that many bytes, so the length
    // stands 8 bytes in and the content 12.
    const int32_t length = intAt(bytes, kHeaderSize + 8);
    EXPECT_GT(length, 0);
    // The file ends exactly where the first record does, which rules out a second one.
    EXPECT_EQ(bytes.size(), kHeaderSize + 12 + static_cast<size_t>(length));
}

// A recording that cannot be written is stopped and logged, not fatal.
TEST(Recording, FailedWriteIsReported) {
    NetworkRig net;
    RecordedGame game(net);
    // On Linux this device can be opened, but writes to it fail for lack of space, so the failure
    // comes from the write and not from the open.
    game.client->startRecording(L"/dev/full");
    game.client->stopRecording();
    EXPECT_TRUE(net.logHas("Recording to /dev/full stopped: write failed"));
}

// Each case cuts or changes a copy of one good recording in a single place. The logged text shows
// which check caught it.
TEST(Recording, DamagedRecordingsEndThePlayback) {
    TempHome home;
    const std::string good = home.path() + "/good.qvr";
    std::string bytes;
    {
        NetworkRig net;
        RecordedGame game(net);
        game.spawn(7);
        for (int f = 0; f < 10; ++f) game.frame();
        game.client->startRecording(widePath(good));
        game.client->stopRecording();
        bytes = readFileBytes(good);
    }
    // The state's record must have at least one byte of content, so that cutting the last byte of
    // the file shortens the content and not the length field.
    ASSERT_GT(bytes.size(), kHeaderSize + 12);
    struct Case {
        const char* name;
        std::string file;
        const char* logged;  // empty: nothing wrong with the file
    };
    std::string wrongName = bytes;
    wrongName[0] = 'X';
    std::string wrongVersion = bytes;
    // The version text starts at 32, so this turns "5.05" into "5.95".
    wrongVersion[34] = '9';
    std::string wrongRandomSize = bytes;
    putInt(wrongRandomSize, 60, 4999);
    std::string oversize = bytes;
    putInt(oversize, kHeaderSize + 8, 0x7fffffff);
    std::string negative = bytes;
    putInt(negative, kHeaderSize + 8, -1);
    std::string badPeriod = bytes;
    // Ordered comparisons with such a value are all false, so a check written as "below the least
    // or above the greatest" would let it pass.
    std::memset(&badPeriod[52], 0xff, 8);  // not a number
    auto withDouble = [&](size_t offset, double value) {
        std::string changed = bytes;
        std::memcpy(&changed[offset], &value, 8);
        return changed;
    };
    auto withInt = [&](size_t offset, int32_t value) {
        std::string changed = bytes;
        putInt(changed, offset, value);
        return changed;
    };
    // The generator's index follows its 624 eight-byte words.
    const size_t randomIndex = 64 + 624 * 8;
    std::string badTime = bytes;
    std::memset(&badTime[kHeaderSize], 0xff, 8);  // not a number
    // "header only" stops where a record could begin, which is a normal end and logs nothing. The
    // cuts at 5 and 10 bytes fall inside the time and inside the length. A length out of range
    // must be reported as such although the file is also too short for it, so the range is checked
    // before the content is read. The random index lies at 64 + 4992 = 5056, in the header's last
    // eight bytes; -1 and 626 are just outside what is accepted.
    const std::vector<Case> cases = {
        {"header only", bytes.substr(0, kHeaderSize), ""},
        {"cut header", bytes.substr(0, 100), "the header is cut short"},
        {"cut random state", bytes.substr(0, kHeaderSize - 1), "the header is cut short"},
        {"cut time", bytes.substr(0, kHeaderSize + 5), "the file is cut inside a record"},
        {"cut length", bytes.substr(0, kHeaderSize + 10), "the file is cut inside a record"},
        {"cut record", bytes.substr(0, bytes.size() - 1), "the file is cut inside a record"},
        {"oversize length", oversize, "a record's length is out of range"},
        {"negative length", negative, "a record's length is out of range"},
        {"another product", wrongName, "not a recording of this game"},
        {"another version", wrongVersion, "a recording of another version"},
        {"random state size", wrongRandomSize, "the random state has the wrong size"},
        {"tick period", badPeriod, "the network tick period is out of range"},
        {"tick period past a minute", withDouble(52, 60.5), "the network tick period is out of range"},
        {"negative tick period", withDouble(52, -0.5), "the network tick period is out of range"},
        {"random index below 0", withInt(randomIndex, -1), "the random state is damaged"},
        {"random index past unseeded", withInt(randomIndex, 626), "the random state is damaged"},
        {"length a byte past 1 MiB", withInt(kHeaderSize + 8, 1048577), "a record's length is out of range"},
        {"time not a number", badTime, "a record's time is not a number"},
        {"missing file", "", "Cannot open the recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.path() + "/damaged.qvr";
        // The cases share one path, so without this "missing file" would play the file of the case
        // before it.
        std::filesystem::remove(path);
        if (std::string(c.name) != "missing file") {
            writeFileBytes(path, c.file);
        }
        NetworkRig net;
        Player player(net, path);
        player.run(20);
        EXPECT_EQ(player.client.exitReason, NetRole::EXIT_PLAYBACKFINISHED);
        // Even a file that cannot be opened ends the game in the first tick and not in
        // startPlayback(), or run() would have counted no frame.
        EXPECT_EQ(player.frames, 1);
        // The damage lies in the first record or before: nothing was built.
        EXPECT_TRUE(player.client.objectMap.empty());
        if (*c.logged) {
            EXPECT_TRUE(net.logHas(c.logged)) << net.logText();
        }
    }
}

namespace {

// The recording of one probe with two empty records after the state, at the
// times given after the state's.
std::string withEmptyRecords(double after1, double after2) {
    std::string bytes;
    {
        TempHome home;
        NetworkRig net;
        RecordedGame game(net);
        game.spawn(7);
        for (int f = 0; f < 10; ++f) game.frame();
        game.client->startRecording(widePath(home.path() + "/trace.qvr"));
        game.client->stopRecording();
        bytes = readFileBytes(home.path() + "/trace.qvr");
    }
    // Record times continue the recording client's clock, so the added ones are set relative to
    // the time of the state's record.
    double t0 = 0;
    std::memcpy(&t0, bytes.data() + kHeaderSize, 8);
    appendDouble(bytes, t0 + after1);
    appendInt(bytes, 0);
    appendDouble(bytes, t0 + after2);
    appendInt(bytes, 0);
    return bytes;
}

}  // namespace

// Zero-length records are empty packets, one per network tick when due.
TEST(Recording, EmptyRecordsAreReplayedOnePerTick) {
    TempHome home;
    const std::string path = home.path() + "/empty.qvr";
    writeFileBytes(path, withEmptyRecords(0.01, 0.02));
    NetworkRig net;
    Player player(net, path);
    player.run(50);
    EXPECT_EQ(player.client.exitReason, NetRole::EXIT_PLAYBACKFINISHED);
    // One frame each for the state and the two empty records; the end is noticed in the tick that
    // replays the last one.
    EXPECT_EQ(player.frames, 3);
    // The root, the game's 23 objects, a player record with its ship, the
    // ship's 11 (super weapon, two containers, circle, six docks, weapon), the
    // overlay stack of the opening story, the probe.
    EXPECT_EQ(player.client.objectMap.size(), 39u);
}

// Records far apart: F11 held skips the waits, one record per network tick.
TEST(Recording, HeldF11SkipsTheWaits) {
    TempHome home;
    const std::string path = home.path() + "/slow.qvr";
    writeFileBytes(path, withEmptyRecords(10.0, 20.0));
    {
        NetworkRig net;
        Player player(net, path);
        player.run(100);
        // Without the key, 100 frames do not get as far as the record due 20 seconds after the
        // state.
        EXPECT_EQ(player.client.exitReason, NetRole::EXIT_NONE);
    }
    NetworkRig net;
    net.engine().pInput->keyState[DIK_F11] = 1;
    Player player(net, path);
    player.run(100);
    EXPECT_EQ(player.client.exitReason, NetRole::EXIT_PLAYBACKFINISHED);
    // The key removes the waiting but does not put several records into one tick: three records
    // still take three frames.
    EXPECT_EQ(player.frames, 3);
}
