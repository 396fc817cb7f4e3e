/*
 * Drives OqaNetwork's emulated datagram queue, and checks how the service starts from
 * configuration, reports its role field, reuses datagrams and shuts down. A fixture test calls
 * start(), which builds the service from ini text and publishes it through the engine, then sends
 * text with queue() and fetches it with take(). Lifetimes are measured on a fake clock that stands
 * still between the test's own calls, so expiry is exact and nothing really waits. What the
 * service wrote to its log is read back as text and compared by whole messages.
 */
#include "engine/net/OqaNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/net/EmulatedPacket.h"
#include "platform/ByteBuffer.h"
#include "platform/NetAddress.h"
#include "support/LoggedEngine.h"
#include "support/TempHome.h"

namespace {

// The time keeper's clock, moved by the test.
double fakeNow = 0;
// Seconds the clock moves by itself at each read. It is nonzero only while SetUp builds the logger
// and the time keeper.
double readStep = 0;
double fakeClock() {
    // The value before the step is returned: with a step of 0.001, reads from 1000.0 give 1000.0,
    // then 1000.001.
    double t = fakeNow;
    fakeNow += readStep;
    return t;
}
// Returns at once but moves the clock, so code that sleeps and then looks at the time sees the
// wait as done: 250 ms adds 0.25.
void fakeSleep(int ms) { fakeNow += ms / 1000.0; }

const NetAddress port1(0x7F000001u, 1);
const NetAddress port2(0x7F000001u, 2);
const NetAddress port3(0x7F000001u, 3);

// A bare engine with a log, a time keeper on a fake clock, a user
// configuration made from text, and the network service.
class OqaNetworkTest : public testing::Test {
protected:
    // Declared first and therefore destroyed last, after the engine and the services.
    TempHome home;
    Oqa engine{Oqa::BareTag{}};
    // Both hooks are saved while the fixture is constructed, before SetUp replaces them. They are
    // static, so a fake left behind would reach later tests in the same process.
    TimeKeeper::Clock savedClock = TimeKeeper::clock;
    TimeKeeper::Sleep savedSleep = TimeKeeper::sleep;
    std::unique_ptr<Logger> logger;
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaNetwork> network;

    void SetUp() override {
        TimeKeeper::clock = fakeClock;
        TimeKeeper::sleep = fakeSleep;
        fakeNow = 1000.0;
        readStep = 0.001;
        logger = std::make_unique<Logger>();
        // The engine gets plain pointers and the fixture keeps ownership. The logger is published
        // before the time keeper is built, so a log exists by then.
        engine.pLogger = logger.get();
        timeKeeper = std::make_unique<TimeKeeper>();
        engine.pTimeKeeper = timeKeeper.get();
        readStep = 0;
    }

    void TearDown() override {
        // The network has to go first: its destructor writes to the log, so the logger must still
        // be alive and published.
        stopNetwork();
        engine.pUserConfig = nullptr;
        engine.pTimeKeeper = nullptr;
        engine.pLogger = nullptr;
        timeKeeper.reset();
        logger.reset();
        TimeKeeper::clock = savedClock;
        TimeKeeper::sleep = savedSleep;
    }

    OqaNetwork& start(const std::string& iniText = "") {
        // The configuration stays a member because the engine holds only a pointer to it and tests
        // read values back from it. Call stopNetwork() before a second start(), or the old service
        // would still be alive while its configuration is replaced and the new one is built.
        config = std::make_unique<MemoryIniFile>(ByteBuffer(iniText.data(), static_cast<int>(iniText.size())));
        engine.pUserConfig = config.get();
        network = std::make_unique<OqaNetwork>();
        engine.pNetwork = network.get();
        return *network;
    }

    void stopNetwork() {
        // During the destructor engine.pNetwork still points at the service; it is cleared
        // afterwards. A second call does no harm, which TearDown relies on when a test has already
        // stopped the network.
        network.reset();
        engine.pNetwork = nullptr;
    }

    // Seconds of time keeper time from now on.
    void advance(double seconds) { fakeNow += seconds; }

    // The sender comes first, then the receiver. The length is the text's size, so no terminating
    // zero is queued.
    void queue(const NetAddress& from, const NetAddress& to, const std::string& text) {
        network->queueEmulatedPacket(from, to, reinterpret_cast<const uint8_t*>(text.data()),
                                     static_cast<int32_t>(text.size()));
    }

    struct Taken {
        bool found = false;
        NetAddress sender;
        std::string text;
    };

    // The length starts at -1 and is used only after a successful receive. It must then be at most
    // the capacity, or building the text would read past the buffer.
    Taken take(const NetAddress& receiver, int32_t capacity = 64) {
        std::vector<uint8_t> buffer(static_cast<size_t>(capacity));
        Taken taken;
        int32_t length = -1;
        taken.found = network->receiveEmulatedPacket(receiver, taken.sender, buffer.data(), capacity, length);
        if (taken.found) taken.text.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(length));
        return taken;
    }

    std::string logText() { return LoggedEngine::logTextIn(home); }
};

// The leading tab and the closing newline make this match a whole message: "OqaNetwork(): Done."
// is not found inside "~OqaNetwork(): Done.".
bool hasLine(const std::string& log, const std::string& line) {
    return log.find("\t" + line + "\n") != std::string::npos;
}

}  // namespace

TEST_F(OqaNetworkTest, ReportsItsOwnClass) {
    OqaNetwork& net = start();
    EXPECT_EQ(net.getRuntimeClass()->name, L"OqaNetwork");
}

TEST_F(OqaNetworkTest, EmulationSwitchFromConfiguration) {
    // Without the key emulation is on and the configuration afterwards reads Yes. The comparison
    // is case-sensitive: "yes" switches emulation off, and its text is left as it was.
    struct Case {
        const char* ini;
        bool emulated;
        const wchar_t* storedValue;
    } cases[] = {
        {"", true, L"Yes"},
        {"[OqaNetwork]\nbEmulateLocalhost=No\n", false, L"No"},
        {"[OqaNetwork]\nbEmulateLocalhost=Yes\n", true, L"Yes"},
        {"[OqaNetwork]\nbEmulateLocalhost=yes\n", false, L"yes"},
    };
    for (const Case& c : cases) {
        OqaNetwork& net = start(c.ini);
        EXPECT_EQ(net.bEmulateLocalhost, c.emulated) << c.ini;
        EXPECT_EQ(config->getString(L"OqaNetwork", L"bEmulateLocalhost"), c.storedValue) << c.ini;
        stopNetwork();
    }
    std::string log = logText();
    EXPECT_TRUE(hasLine(log, "OqaNetwork(): Starting...")) << log;
    EXPECT_TRUE(hasLine(log, "OqaNetwork(): Done.")) << log;
}

TEST_F(OqaNetworkTest, StartsWithoutRoleAndRoleIsTheServiceField) {
    start();
    EXPECT_EQ(THEROLE, nullptr);
    // The address of an int serves as a distinct non-null role. It is only compared, never
    // dereferenced, and is cleared again before the teardown.
    int stand = 0;
    NetRole* role = reinterpret_cast<NetRole*>(&stand);
    THEROLE = role;
    EXPECT_EQ(currentRole(), role);
    THEROLE = nullptr;
    EXPECT_EQ(currentRole(), nullptr);
}

TEST_F(OqaNetworkTest, PortsAreHandedOutFromOne) {
    OqaNetwork& net = start();
    for (uint16_t expected = 1; expected <= 4; ++expected) EXPECT_EQ(net.allocateEmulatedPort(), expected);
}

TEST_F(OqaNetworkTest, DatagramsComeOutOldestFirstPerReceiver) {
    start();
    queue(port2, port1, "first for 1");
    queue(port1, port2, "only for 2");
    queue(port3, port1, "second for 1");

    // The steps share one queue, so their order matters. A miss must leave everything in place,
    // the same port on another host is a miss, and port2 gets its datagram although an older one
    // for port1 is ahead of it.
    struct Step {
        NetAddress receiver;
        bool found;
        NetAddress sender;
        const char* text;
    } steps[] = {
        {port3, false, NetAddress(), ""},
        {NetAddress(0x0A000001u, 1), false, NetAddress(), ""},
        {port2, true, port1, "only for 2"},
        {port2, false, NetAddress(), ""},
        {port1, true, port2, "first for 1"},
        {port1, true, port3, "second for 1"},
        {port1, false, NetAddress(), ""},
    };
    for (const Step& s : steps) {
        Taken t = take(s.receiver);
        ASSERT_EQ(t.found, s.found) << s.receiver.toString() << " " << s.text;
        if (!s.found) continue;
        EXPECT_EQ(t.sender, s.sender) << s.text;
        EXPECT_EQ(t.text, s.text);
    }
    EXPECT_EQ(network->getEmulatedQueueLength(), 0);
}

TEST_F(OqaNetworkTest, DatagramsExpireAfterOneSecondAtAnyTake) {
    // The last case is the telling one: after 1.1 seconds a take for port2 removes the datagram
    // addressed to port1. At 0.9 seconds the same take leaves it queued.
    struct Case {
        double takeAfter;
        NetAddress takeFor;
        bool delivered;
        int queueLeft;
    } cases[] = {
        {0.9, port1, true, 0},
        {0.9, port2, false, 1},
        {1.1, port1, false, 0},
        {1.1, port2, false, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new service with an empty queue. The clock runs on between cases, which
        // is harmless because only the age since queueing counts.
        start();
        queue(port2, port1, "late");
        advance(c.takeAfter);
        EXPECT_EQ(take(c.takeFor).found, c.delivered) << c.takeAfter << " " << c.takeFor.toString();
        EXPECT_EQ(network->getEmulatedQueueLength(), c.queueLeft) << c.takeAfter << " " << c.takeFor.toString();
        stopNetwork();
    }
}

TEST_F(OqaNetworkTest, DatagramMarkedForDeletionIsDroppedAtTake) {
    start();
    queue(port2, port1, "marked");
    queue(port2, port1, "kept");
    // The first child is the oldest entry, "marked". The take for port3 matches neither datagram
    // and still removes this one.
    network->emulatedQueue.firstChild->bDestroyRequested = true;
    Taken t = take(port3);
    EXPECT_FALSE(t.found);
    EXPECT_EQ(network->getEmulatedQueueLength(), 1);
    EXPECT_EQ(take(port1).text, "kept");
}

TEST_F(OqaNetworkTest, FlushDropsOnlyTheAddressAndLogsTheQueueLength) {
    start();
    queue(port2, port1, "a");
    queue(port1, port2, "b");
    queue(port2, port1, "c");
    // Flushing goes by receiver: "b" was sent from port1 and stays.
    network->flushEmulatedPackets(port1);
    EXPECT_EQ(network->getEmulatedQueueLength(), 1);
    // Nothing is queued for port3, so the length stays 1, yet the call still writes its log line.
    network->flushEmulatedPackets(port3);
    EXPECT_EQ(network->getEmulatedQueueLength(), 1);
    EXPECT_FALSE(take(port1).found);
    EXPECT_EQ(take(port2).text, "b");

    std::string log = logText();
    EXPECT_TRUE(hasLine(log, "flushEmulatedPackets(): Flushed packets for 127.0.0.1:1, queue length is now 1.")) << log;
    EXPECT_TRUE(hasLine(log, "flushEmulatedPackets(): Flushed packets for 127.0.0.1:3, queue length is now 1.")) << log;
}

TEST_F(OqaNetworkTest, DatagramLengthIsBounded) {
    start();
    const int32_t max = OqaNetwork::maxEmulatedDatagram;
    // One byte above the limit, so the max + 1 case also passes a pointer with enough readable
    // bytes behind it.
    std::vector<uint8_t> big(static_cast<size_t>(max) + 1, 0xAB);
    struct Case {
        int32_t length;
        bool queued;
    } cases[] = {{0, true}, {max, true}, {max + 1, false}, {-1, false}};
    // Zero and the limit itself are accepted. An accepted datagram is taken again within its
    // round, so the length is 1 or 0 and never adds up over the cases.
    for (const Case& c : cases) {
        network->queueEmulatedPacket(port2, port1, big.data(), c.length);
        EXPECT_EQ(network->getEmulatedQueueLength(), c.queued ? 1 : 0) << c.length;
        if (!c.queued) continue;
        std::vector<uint8_t> buffer(static_cast<size_t>(max));
        NetAddress sender;
        int32_t length = -1;
        ASSERT_TRUE(network->receiveEmulatedPacket(port1, sender, buffer.data(), max, length));
        EXPECT_EQ(length, c.length);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + length, [](uint8_t b) { return b == 0xAB; }));
    }
    std::string log = logText();
    EXPECT_TRUE(hasLine(log, "queueEmulatedPacket(): WARNING: dropped a datagram of 262145 bytes for 127.0.0.1:1; "
                             "the limit is 262144 bytes."))
        << log;
}

TEST_F(OqaNetworkTest, TakeNeverWritesPastTheCallersBuffer) {
    start();
    queue(port2, port1, "0123456789");
    // Ten bytes meet room for four: the take succeeds with the first four, and the rest is
    // discarded with the entry instead of waiting for another take.
    Taken t = take(port1, 4);
    ASSERT_TRUE(t.found);
    EXPECT_EQ(t.text, "0123");
    EXPECT_EQ(network->getEmulatedQueueLength(), 0);
}

TEST_F(OqaNetworkTest, QueuedBytesAreACopy) {
    start();
    std::string text = "original";
    queue(port2, port1, text);
    // Overwrites the source with as many x's after queueing; a queue that kept the pointer would
    // not deliver "original".
    text.assign(text.size(), 'x');
    EXPECT_EQ(take(port1).text, "original");
}

TEST_F(OqaNetworkTest, ShutdownDeletesQueuedDatagrams) {
    // Counted before start(), so the exact rise of two shows that the engine's list gains one
    // object per queued datagram and none for the service.
    const unsigned objectsBefore = engine.allObjectsList.getChildCount();
    start();
    queue(port2, port1, "a");
    queue(port1, port2, "b");
    EXPECT_EQ(engine.allObjectsList.getChildCount(), objectsBefore + 2);
    stopNetwork();
    EXPECT_EQ(engine.allObjectsList.getChildCount(), objectsBefore);
    std::string log = logText();
    EXPECT_TRUE(hasLine(log, "~OqaNetwork(): Cleaning up...")) << log;
    EXPECT_TRUE(hasLine(log, "~OqaNetwork(): Done.")) << log;
}

TEST(OqaNetwork, ErrorTextIsTheLibraryText) {
    // A plain TEST is enough, since this static function is called with no engine or service set
    // up.
    EXPECT_EQ(OqaNetwork::getErrorText(ENOENT), L"No such file or directory");
    EXPECT_EQ(OqaNetwork::getErrorText(EAGAIN), L"Resource temporarily unavailable");
}

// Delivered, expired and flushed datagrams are kept for reuse, at most 64;
// a reused one carries exactly its new bytes, never the tail of the last.
TEST_F(OqaNetworkTest, ReusesDatagramsWithoutTheirOldBytes) {
    start();
    queue(port1, port2, "a long first datagram");
    ASSERT_TRUE(take(port2).found);
    EXPECT_EQ(network->getSpareEmulatedCount(), 1);
    // Takes up the spare that held 21 bytes. If the old length survived, the five new bytes would
    // come back with old text behind them.
    queue(port3, port2, "short");
    EXPECT_EQ(network->getSpareEmulatedCount(), 0);
    Taken t = take(port2);
    ASSERT_TRUE(t.found);
    EXPECT_EQ(t.text, "short");
    EXPECT_EQ(t.sender, port3);

    // Expired and flushed ones come back as well; a reused one lives its own second.
    queue(port1, port2, "expires");
    // "expires" is now overdue but stays queued until a take sweeps it, so "flushed" needs a
    // second datagram. That is why two spares are counted below.
    advance(1.5);
    queue(port1, port3, "flushed");
    network->flushEmulatedPackets(port3);
    EXPECT_FALSE(take(port2).found);
    EXPECT_EQ(network->getSpareEmulatedCount(), 2);
    queue(port1, port2, "fresh");
    // Were the time of "expires" kept on reuse, the datagram would count as 2.0 seconds old here
    // and be dropped.
    advance(0.5);
    EXPECT_EQ(take(port2).text, "fresh");

    // A burst of 100 keeps 64.
    for (int i = 0; i < 100; ++i) queue(port1, port2, "x");
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(take(port2).found);
    EXPECT_EQ(network->getSpareEmulatedCount(), 64);
    EXPECT_EQ(network->getEmulatedQueueLength(), 0);
}
