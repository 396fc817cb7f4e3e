/*
 * Has the server make a wave, sends it and its records to a joining client, and checks that the
 * client either takes them or leaves with EXIT_MALFORMED while the server plays on. Tests that use
 * send first call make, which creates the wave and joins. sendStage joins by itself, so it follows
 * create instead.
 */
#include "support/HostSentWave.h"

#include <string>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"

// Joining by hand leaves time to make the wave, and to change its state, before the client gets
// its copy.
HostSentWave::HostSentWave() : GameRig(GameRig::joinByHand()) { addDataSetStubs(); }

testing::AssertionResult HostSentWave::create(int32_t waveIndex, uint32_t classID) {
    GameController* gc = serverController();
    RolePair::as(server, [&] {
        gc->setWaveIndex(waveIndex);
        wave = gc->createWaveObject(nullptr);
    });
    if (!wave) return testing::AssertionFailure() << "no wave made for index " << waveIndex;
    // Comparing the class ID catches an index that yields a different kind of wave than the test
    // is written for.
    const uint32_t made = wave->getRuntimeClass()->classID;
    if (made != classID)
        return testing::AssertionFailure()
               << "wave " << waveIndex << " is of class ID 0x" << std::hex << made << ", not 0x" << classID;
    return testing::AssertionSuccess();
}

testing::AssertionResult HostSentWave::make(int32_t waveIndex, uint32_t classID) {
    testing::AssertionResult made = create(waveIndex, classID);
    if (!made) return made;
    if (!join()) return testing::AssertionFailure() << "the client did not join";
    return testing::AssertionSuccess();
}

// The variants go before the builds: {2, 5} with one build queues variant 2, variant 5, then a
// create record. Delivery is left to the caller.
void HostSentWave::queueRecords(const std::vector<int32_t>& variants, int builds) {
    RolePair::as(server, [&] {
        for (int32_t variant : variants) WaveSetVariantRPC(wave, variant).queue();
        for (int i = 0; i < builds; ++i) WaveCreateWaveRPC(wave).queue();
    });
}

testing::AssertionResult HostSentWave::send(const std::vector<int32_t>& variants, int builds, bool bRefused) {
    queueRecords(variants, builds);
    const bool bTaken = deliverToClient();
    const int32_t wanted = bRefused ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE;
    // Both signs must agree. An expected refusal needs a false delivery and EXIT_MALFORMED; an
    // expected success needs a true one and EXIT_NONE.
    if (bTaken == bRefused || client->exitReason != wanted)
        return testing::AssertionFailure() << "the client " << (bTaken ? "took" : "rejected") << " the records, exit "
                                           << client->exitReason << " (wanted " << wanted << ")";
    return testing::AssertionSuccess();
}

void HostSentWave::expectCopyAndServerOn(bool bRefused) {
    if (bRefused) {
        EXPECT_NE(readLog().find("Leaving the game: malformed packet from the server ("), std::string::npos);
    }
    // Looked up after a refusal too: the copy must still exist, and its variant must not be
    // negative.
    const Wave* copy = twinOnClient(wave);
    EXPECT_NE(copy, nullptr);
    if (copy) {
        EXPECT_GE(copy->variant, 0);
    }
    // The server plays on.
    EXPECT_EQ(server->exitReason, NetRole::EXIT_NONE);
    tickServerRoot();
    EXPECT_EQ(server->exitReason, NetRole::EXIT_NONE);
}

const Wave* HostSentWave::sendStage(const StageCase& c) {
    // Set before join, so the client's first copy of the wave carries this stage.
    wave->state = c.state;
    wave->stateGoto = c.stateGoto;
    wave->timeInState = c.timeInState;
    // With no record to send, a refusal has to happen at the join itself. Otherwise the join must
    // succeed and the delivery of the GotoStateRPC is what fails.
    const bool bCopyRefused = c.bRefused && c.sent == NONE_SENT;
    EXPECT_EQ(join(), !bCopyRefused);
    if (c.sent != NONE_SENT) {
        RolePair::as(server, [&] { GotoStateRPC(wave, c.sent, 0.0).queue(); });
        EXPECT_EQ(deliverToClient(), !c.bRefused);
    }
    EXPECT_EQ(client->exitReason, c.bRefused ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
    // Stays null in a refused case, so callers must not read through the result there.
    const Wave* copy = nullptr;
    if (c.bRefused) {
        EXPECT_NE(readLog().find("Leaving the game: malformed packet from the server ("), std::string::npos);
    } else {
        copy = twinOnClient(wave);
        EXPECT_NE(copy, nullptr);
        if (copy) {
            EXPECT_EQ(copy->state, c.sent == NONE_SENT ? c.state : c.sent);
        }
    }
    // The server plays on.
    EXPECT_EQ(server->exitReason, NetRole::EXIT_NONE);
    // One more tick shows whether the client's departure makes the server leave later.
    tickServerRoot();
    EXPECT_EQ(server->exitReason, NetRole::EXIT_NONE);
    return copy;
}

std::unique_ptr<Packet> HostSentWave::stateCopy(Wave& sent, bool bNaNTime) {
    Packet out(PACKET_NETWORK);
    sent.netSerializeState(out);
    std::unique_ptr<Packet> in = RolePair::copyForReading(out);
    const int32_t n = out.usedLength();
    if (bNaNTime) {
        // Low byte first, the last two bytes become 0x7fff: exponent bits all ones and a non-zero
        // mantissa, which is NaN in a half float. Only the copy is changed, and the wave keeps its
        // time.
        in->buffer[n - 2] = 0xff;
        in->buffer[n - 1] = 0x7f;
    }
    return in;
}
