/*
 * Builds a wave of three flights that cross the field on twelve shared paths, six from each side.
 * local_createWave fills a table of paths first, and buildFlight then gives each bird one path
 * from it, so the table must be complete before the first flight is built. The path, queue and
 * pass steps are WaveBowKnot's static helpers, so a change to those reaches both waves.
 */
#include "game/wavescripts/WaveBowKnot2Sided.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/framework/CreateInOrder.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/WaveBowKnot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveBowKnot2Sided, CLASSID_WAVEBOWKNOT2SIDED)
OQA_WAVE_CREATE_RECORD(WaveBowKnot2Sided, 0x9315e0fc);

namespace {

// The loop's two centre knots share the line x = 0, spread over half a half height.
constexpr double kBowKnot2SidedCentreSpread = 0.5;
// Rows 0.75 s apart; a pass takes 20 s.
constexpr double kBowKnot2SidedRowSeparation = 0.75;
constexpr float kBowKnot2SidedPassSpeed = 0.05f;
// Pilot chickens' body frames 8, 16, 24 by flight.
constexpr int32_t kBowKnot2SidedPilotFrame = 8;

}  // namespace

WaveBowKnot2Sided::WaveBowKnot2Sided() : WaveScript(TEXT_WAVEBOWKNOT2SIDED, 0, true) {}

void WaveBowKnot2Sided::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    const float edgeY = static_cast<float>(WaveBowKnot::EDGE_REACH_Y * halfHeight);
    const float spread = static_cast<float>(kBowKnot2SidedCentreSpread * halfHeight);
    const float control = WaveBowKnot::KNOT_CONTROL;
    // Side 0 enters beyond the right edge and leaves beyond the left; side 1
    // the other way round.
    HelperBezierPath* paths[SIDES][PATHS_PER_SIDE] = {};
    for (int32_t side = 0; side < SIDES; ++side) {
        // d is the sign of the side a path enters from: side 0 has d = 1 and comes in at positive
        // x, side 1 has d = -1. e is the opposite sign, for the far side.
        const int32_t d = 1 - 2 * side, e = -d;
        const float inX = static_cast<float>(WaveBowKnot::EDGE_REACH_X * halfWidth * d);
        const float outX = static_cast<float>(WaveBowKnot::EDGE_REACH_X * halfWidth * e);
        for (int32_t j = 0; j < PATHS_PER_SIDE; ++j) {
            // f spreads the six paths from 0 to 1 in steps of 0.2. For j = 2, f is 0.4: in at
            // -0.46 half heights, through the centre line at 0.2 and then 0.3, out at 0.46.
            const float f = static_cast<float>(j) / 5.0f;
            const Vector knots[] = {
                Vector(inX, -edgeY * f, 0.0f),           Vector(0.0f, control, 0.0f),
                Vector(0.0f, spread * f, 0.0f),          Vector(control * d, control, 0.0f),
                Vector(0.0f, spread * (1.0f - f), 0.0f), Vector(control * e, control, 0.0f),
                Vector(outX, edgeY * f, 0.0f),           Vector(0.0f, control, 0.0f),
            };
            // The 4 counts knots, not vectors: makePath reads the eight vectors in pairs of point
            // and control offset, so the number must change with the array.
            if (!(paths[side][j] = WaveBowKnot::makePath(helpers, knots, 4))) return;
        }
    }
    GroupFirstN* queue = WaveBowKnot::makeFlightQueue(enemies);
    if (!queue) return;
    for (int32_t k = 0; k < FLIGHTS; ++k)
        if (!buildFlight(queue, paths, k)) return;
}

bool WaveBowKnot2Sided::buildFlight(GroupFirstN* queue, HelperBezierPath* const (*paths)[PATHS_PER_SIDE], int32_t k) {
    GroupDelay* flight = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kBowKnot2SidedRowSeparation, kBowKnot2SidedRowSeparation, 1, false);
    });
    if (!flight) return false;
    GroupFirstNAddMemberRPC::send(queue, flight);
    for (int32_t i = 0; i < ROWS; ++i) {
        EnemyGroup* row = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
        if (!row) return false;
        GroupDelayAddMemberRPC::send(flight, row);
        for (int32_t side = 0; side < SIDES; ++side)
            for (int32_t j = (i + side) % 2; j < PATHS_PER_SIDE; j += 2) {
                Enemy* bird = nullptr;
                // j keeps its parity within one side of a row, so that side is all pilots or all
                // chicks; the next flight swaps the two kinds.
                if ((k + j) % 2 != 0) {
                    const int32_t frame = kBowKnot2SidedPilotFrame * (k + 1);
                    bird = createPilotRazizor(frame);
                } else {
                    bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
                }
                if (!bird) return false;
                // Always forwards.
                if (!WaveBowKnot::flyPass(row, bird, paths[side][j], 0.0f, 1.0f, kBowKnot2SidedPassSpeed)) return false;
            }
    }
    return true;
}
