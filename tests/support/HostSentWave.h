#pragma once
// A wave object a host made, for the tests of the records a hostile host
// may send about a wave: the session with the data set's stand-ins and the
// packets moved by the test. make() creates the wave of an index on the
// server and joins the client; send() queues variant and build records on
// the server alone, as a host would send them, and delivers them.
//
//   HostSentWave rig;
//   ASSERT_TRUE(rig.make(12, 0x1b7f4908u));
//   EXPECT_TRUE(rig.send({-1}, 1, true));  // the client left as malformed
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/GameRig.h"

class Packet;
class Wave;

class HostSentWave : public GameRig {
public:
    // The server's wave object, once made.
    Wave* wave = nullptr;

    // A stage the server's wave is in as the client joins (its state copy),
    // or a stage change sent after the join.
    struct StageCase {
        const char* name;
        // Set on the server's wave before the client joins.
        int32_t state, stateGoto;
        double timeInState;
        // Then a stage change queued to the client (NONE_SENT: none).
        int32_t sent;
        bool bRefused;
    };
    static constexpr int32_t NONE_SENT = -100;

    // A variant, then build records, that a client takes or refuses.
    struct BuildCase {
        const char* name;
        int32_t variant;
        int builds;
        bool bRefused;
    };

    HostSentWave();

    // The server's controller makes the wave of the index; it is of the class.
    testing::AssertionResult create(int32_t waveIndex, uint32_t classID);
    // create, then the client joined.
    testing::AssertionResult make(int32_t waveIndex, uint32_t classID);
    // The server queues a variant record per entry, then `builds` build records.
    void queueRecords(const std::vector<int32_t>& variants, int builds);
    // The records queued and delivered: the client took them and plays on,
    // or with bRefused it rejected them and left as malformed.
    testing::AssertionResult send(const std::vector<int32_t>& variants, int builds, bool bRefused);
    // After send: a client that took the records holds built[i] objects of
    // the i-th class given; one that refused them logged leaving as
    // malformed. Either way its copy of the wave keeps a variant of 0 or
    // more, and the server plays on.
    template <class... Built>
    void expectBuiltOrRefused(bool bRefused, const std::array<int, sizeof...(Built)>& built) {
        if (!bRefused) {
            const int counts[] = {countOnClient<Built>()...};
            for (size_t i = 0; i < built.size(); ++i) EXPECT_EQ(counts[i], built[i]) << "the class at " << i;
        }
        expectCopyAndServerOn(bRefused);
    }
    // The objects of class T the client holds.
    template <class T>
    int countOnClient() const {
        int n = 0;
        for (const auto& [uid, object] : client->objectMap) n += dynamic_cast<T*>(object) ? 1 : 0;
        return n;
    }
    // The case played on the created wave: the client joins and takes the
    // change, or a stage outside the wave's table ends its game as
    // malformed; the server plays on either way. The client's copy of the
    // wave where it was taken, else NULL.
    const Wave* sendStage(const StageCase& c);
    // The wave's state copy as a peer reads it; with bNaNTime its time in
    // state, the half float in the copy's last two bytes (low byte first),
    // holds a NaN.
    static std::unique_ptr<Packet> stateCopy(Wave& sent, bool bNaNTime);

private:
    // The checks of expectBuiltOrRefused that do not depend on the classes.
    void expectCopyAndServerOn(bool bRefused);
};
