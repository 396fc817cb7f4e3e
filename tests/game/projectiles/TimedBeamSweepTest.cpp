// A sweeping beam's turn on the wire: what one peer writes another reads
// back; a turn no writer makes is refused and the old one kept.
#include "game/projectiles/TimedBeamSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "fx/InterpolatedValue.h"

// Packets and interpolated values need an engine.
class TimedBeamSweep : public testing::Test {
protected:
    Oqa engine{Oqa::BareTag{}};
};

TEST_F(TimedBeamSweep, ReadsBackAWrittenTurnAndKeepsTheOldOneOnABadCode) {
    constexpr const wchar_t* reason = L"A test beam's sweep is not a finite number.";
    // The turn sent: speed, from, to, progress.
    const float turn[4] = {0.5f, 1.25f, -2.0f, 0.75f};
    // A host's bytes: one of the turn's four halves may be replaced by a
    // code past the writer's clamps.
    struct Case {
        const char* name;
        int field;
        uint16_t code;
        bool bAccepted;
    };
    const Case cases[] = {
        {"as written", -1, 0, true},
        {"a speed past the largest", 0, 0x7FFF, false},
        {"a start past the smallest", 1, 0x0001, false},
        {"an end of minus zero", 2, 0x8000, false},
        {"a progress past the largest below zero", 3, 0xFFF0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterpolatedValue sent{TIMED_BEAM_SWEEP_CURVE, true, true, 0.0f};
        sent.speed = turn[0];
        sent.from = turn[1];
        sent.to = turn[2];
        sent.progress = turn[3];
        Packet packet;
        timedBeamSerializeSweep(packet, sent, reason);
        packet.rewindToRead();
        if (c.field >= 0) {
            uint8_t halves[8];
            for (int i = 0; i < 4; ++i) {
                const uint16_t h = Packet::floatToHalf(turn[i]);
                halves[2 * i] = static_cast<uint8_t>(h);
                halves[2 * i + 1] = static_cast<uint8_t>(h >> 8);
            }
            uint8_t* end = packet.buffer + packet.usedLength();
            uint8_t* at = std::search(packet.buffer, end, std::begin(halves), std::end(halves));
            ASSERT_NE(at, end);
            at[2 * c.field] = static_cast<uint8_t>(c.code);
            at[2 * c.field + 1] = static_cast<uint8_t>(c.code >> 8);
        }

        InterpolatedValue got{TIMED_BEAM_SWEEP_CURVE, true, true, 0.0f};
        timedBeamStartSweep(got, 0.25f, 0.75f, 2.0);
        timedBeamSerializeSweep(packet, got, reason);
        EXPECT_EQ(packet.hasError(), !c.bAccepted);
        if (c.bAccepted) {
            EXPECT_EQ(got.speed, turn[0]);
            EXPECT_EQ(got.from, turn[1]);
            EXPECT_EQ(got.to, turn[2]);
            EXPECT_EQ(got.progress, turn[3]);
        } else {
            EXPECT_EQ(got.speed, 2.0f);
            EXPECT_EQ(got.from, 0.25f);
            EXPECT_EQ(got.to, 0.75f);
            EXPECT_EQ(got.progress, 0.0f);
        }
    }
}
