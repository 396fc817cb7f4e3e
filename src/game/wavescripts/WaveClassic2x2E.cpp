/*
 * Builds twelve four-pilot formations that fly in and then keep turning on the spot.
 * local_createWave works out each cell's centre and puts one GroupDelay per cell into the enemy
 * layer, and buildPilot fills that group. Each pilot gets its own list of navigation commands, an
 * entry followed by the corner steps, so the turning cell is four separate flights kept in step by
 * equal timings. The entry and step commands come from helpers of WaveClassic2x2D.
 */
#include "game/wavescripts/WaveClassic2x2E.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/WaveClassic2x2D.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveClassic2x2E, CLASSID_WAVECLASSIC2X2E)
OQA_WAVE_CREATE_RECORD(WaveClassic2x2E, 0xc4993660);

namespace {

// Cell centres: x across 600 units; the top row 0.6 half heights up plus 60.
constexpr float kClassic2x2ESpan = 600.0f;
constexpr double kClassic2x2EBaseLine = 0.6;
constexpr float kClassic2x2ERowOffset = 60.0f;
// Pilots of a cell one at a time, a quarter second apart, the first at once.
constexpr double kClassic2x2ESeparation = 0.25;
// A whole entry path in 2 s, handed over after 1.5.
constexpr float kClassic2x2EEntrySpeed = 0.5f;
// At rate 0.5 a pilot has spent 0.75 of the path's time when the first corner step takes over.
constexpr double kClassic2x2EEntryDuration = 1.5;
// Each step: 0.5 s blend at rate 2, 0.5 s rest.
constexpr float kClassic2x2EStepRate = 2.0f;
// Rate 2 over 0.5 s gives exactly one full blend, so rate and blend time have to change together.
constexpr double kClassic2x2EStepBlend = 0.5;
constexpr double kClassic2x2EStepRest = 0.5;
// Body frames -8 q (the skin wraps them).
constexpr int32_t kClassic2x2EFrameStep = -8;
// Member 0 starts at the upper left corner.
constexpr float kClassic2x2EFirstCorner = 3.0f * QUARTER_PI;
constexpr int32_t kClassic2x2EFaceTheWay = 1;
constexpr int32_t kClassic2x2EEntryThenRepeat = 2;

}  // namespace

WaveClassic2x2E::WaveClassic2x2E() : WaveScript(TEXT_WAVECLASSIC2X2E) {}

void WaveClassic2x2E::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    for (int32_t c = 0; c < COLUMNS; ++c) {
        // Maps column 0 to -300 and column 5 to 300, 120 apart; column 2 gives 2 / 5 * 600 - 300 =
        // -60.
        const float x =
            static_cast<float>(c) / static_cast<float>(COLUMNS - 1) * kClassic2x2ESpan - 0.5f * kClassic2x2ESpan;
        // Columns 0 to 2 enter from the left, 3 to 5 from the right.
        const float side = c < COLUMNS / 2 ? -1.0f : 1.0f;
        for (int32_t r = 0; r < ROWS; ++r) {
            const Bounds bounds = playfieldBounds();
            const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
            const float offset = -WaveClassic2x2D::CELL_SPACING * static_cast<float>(r) + kClassic2x2ERowOffset;
            // With a half height of 300 the top row lies at 0.6 * 300 + 60 = 240.
            const Vector centre(x, static_cast<float>(kClassic2x2EBaseLine * halfHeight + offset), 0.0f);
            // The shortest and longest gap are the same value, which makes the release rhythm
            // fixed instead of random. Every cell has a group of its own, so cells do not wait for
            // one another.
            GroupDelay* cell = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
                GroupDelayConstructRPC::send(g, 0.0, kClassic2x2ESeparation, kClassic2x2ESeparation, 1, false);
            });
            if (!cell) return;
            for (int32_t q = 0; q < 4; ++q)
                if (!buildPilot(cell, q, centre, side)) return;
        }
    }
}

bool WaveClassic2x2E::buildPilot(GroupDelay* cell, int32_t q, const Vector& centre, float side) {
    const int32_t frame = kClassic2x2EFrameStep * q;
    RazizorPilot* pilot = createInOrder<RazizorPilot>(
        new RazizorPilot(), nullptr, [](RazizorPilot* z) { RazizorConstructRPC::send(z); },
        [frame](RazizorPilot* z) {
            RazizorSetBodySkinRPC::send(z, Razizor::BODY_PILOT, frame);
            RazizorSetFaceSkinRPC::send(z, Razizor::FACE_PILOT_HELMET);
            RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
        });
    if (!pilot) return false;
    GroupDelayAddMemberRPC::send(cell, pilot);
    Navigator* navigator = pilot->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kClassic2x2EFaceTheWay);
    // This mode relies on the entry being the first command in the list: only the steps after it
    // are repeated.
    NavigatorSetLoopModeRPC::send(navigator, kClassic2x2EEntryThenRepeat);
    // Each half of the field from its own look at the bounds; every pilot of
    // a cell starts from the same point.
    WaveScript::Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    bounds = playfieldBounds();
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // Only side varies here, so the six cells of one half share a single starting point as well.
    const Vector start(static_cast<float>(side * WaveClassic2x2D::ENTRY_REACH_X * halfWidth),
                       static_cast<float>(WaveClassic2x2D::ENTRY_REACH_Y * halfHeight), 0.0f);
    if (!WaveClassic2x2D::appendEntry(navigator, start, centre, kClassic2x2EEntrySpeed, kClassic2x2EEntryDuration))
        return false;
    for (int32_t t = 0; t < WaveClassic2x2D::STEPS; ++t) {
        // Member and step both add quarter turns, so the four pilots hold four different corners
        // at every step. Pilot 3 at step 1 gets 270 + 135 + 90 = 495 degrees, which is 135 again,
        // the corner pilot 0 has just left.
        const float a = static_cast<float>(q) * HALF_PI + kClassic2x2EFirstCorner + static_cast<float>(t) * HALF_PI;
        // Step 0 has no drop and step 2 lies 100 below the centre. When the steps repeat, t = 0
        // brings the cell back to its full height.
        const Vector sunk(centre.x, centre.y - STEP_DROP * static_cast<float>(t), 0.0f);
        if (!WaveClassic2x2D::appendStep(navigator, WaveClassic2x2D::corner(sunk, a), HALF_PI, kClassic2x2EStepRate,
                                         kClassic2x2EStepBlend, kClassic2x2EStepRest))
            return false;
    }
    return true;
}
