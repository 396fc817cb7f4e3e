/*
 * Builds a grid of cells, each with four enemies that share a centre and trade corners. The form
 * picks the zoom, the grid size and the kinds of enemy. Each enemy gets one entry curve towards
 * its cell's centre, then four pairs of corner step and rest; the loop mode plays the entry once
 * and goes round the others. The entry therefore has to be appended first, and all members of a
 * cell need the same timings to stay in step. A null from a creation step stops the whole build.
 */
#include "game/wavescripts/WaveClassic2x2D.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveClassic2x2D, CLASSID_WAVECLASSIC2X2D)
OQA_WAVE_INTRO_RECORD(WaveClassic2x2D, 0x76ff0626);
OQA_WAVE_CREATE_RECORD(WaveClassic2x2D, 0x93a5d8ff);

namespace {

// By form: the zoom, the cells across and down.
constexpr float kClassic2x2DZoom[2] = {1.0f, 1.25f};
constexpr int32_t kClassic2x2DColumns[2] = {4, 6};
constexpr int32_t kClassic2x2DRows[2] = {2, 3};
// The top row stands 0.35 half heights up plus half a spacing per row below it.
constexpr double kClassic2x2DBaseLine = 0.35;
// Later members start 50 units further out and lower.
constexpr double kClassic2x2DMemberStagger = 50.0;
// A whole entry path takes 3 s; it hands over after 2.
constexpr float kClassic2x2DEntrySpeed = 0.3333333432674408f;
constexpr double kClassic2x2DEntryDuration = 2.0;
// Each corner step: 1 s blend at rate 1, 0.5 s rest.
constexpr float kClassic2x2DStepRate = 1.0f;
constexpr double kClassic2x2DStepBlend = 1.0;
constexpr double kClassic2x2DStepRest = 0.5;
// Chickens' body frames 24 + 2 c; armoured ones -4 c (the skin wraps them).
constexpr int32_t kClassic2x2DBodyFrame = 24;
constexpr int32_t kClassic2x2DFrameStep = 2;
constexpr int32_t kClassic2x2DMetalFrameStep = -4;
// Barriers: three quarters size, straight, turned upright.
constexpr float kClassic2x2DBarrierHitPoints = 1.0f;
constexpr float kClassic2x2DBarrierScale = 0.75f;
// Birds face their way; the entry runs once, then the steps repeat.
constexpr int32_t kClassic2x2DFaceTheWay = 1;
constexpr int32_t kClassic2x2DEntryThenRepeat = 2;

}  // namespace

WaveClassic2x2D::WaveClassic2x2D() : WaveScript(TEXT_WAVECLASSIC2X2D) {}

void WaveClassic2x2D::local_showIntro() {
    Wave::local_showIntro();
    // Set after the base call, so it replaces whatever the base intro leaves in the zoom.
    zoom = kClassic2x2DZoom[isLaterForm() ? 1 : 0];
}

// With a reach of 42, an angle of 45 degrees gives a corner 29.7 to the right of the centre and
// 29.7 above it, so corners a quarter turn apart are about 59.4 from each other.
Vector WaveClassic2x2D::corner(Vector centre, float a) {
    return Vector(centre.x + CELL_REACH * std::cos(a), centre.y + CELL_REACH * std::sin(a), 0.0f);
}

// Speed and duration are separate: at a third of the curve per second and 2 s, the entry hands
// over after two thirds of its time, before the enemy gets to the centre that all four members aim
// for.
bool WaveClassic2x2D::appendEntry(Navigator* navigator, Vector start, Vector centre, float speed, double duration) {
    NavGotoBezier* entry = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [speed](NavGotoBezier* c) { NavMoveConstructRPC::send(c, speed, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, start, Vector(0.0f, ENTRY_CONTROL_START, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, centre, Vector(0.0f, ENTRY_CONTROL_END, 0.0f));
            NavSetDurationRPC::send(c, duration);
        });
    if (!entry) return false;
    NavigatorAppendCommandRPC::send(navigator, entry);
    return true;
}

// Queues two commands, so one call takes blend + rest seconds: 1.5 with the values used here, and
// 6 s for the four steps of a full turn.
bool WaveClassic2x2D::appendStep(Navigator* navigator, Vector place, float angle, float rate, double blend,
                                 double rest) {
    NavStatic* step = createInOrder<NavStatic>(
        new NavStatic(), nullptr, [&](NavStatic* c) { NavStaticConstructRPC::send(c, place, angle); },
        [&](NavStatic* c) {
            NavSetInfluenceRPC::send(c, STEP_CURVE, rate);
            NavSetDurationRPC::send(c, blend);
        });
    if (!step) return false;
    NavigatorAppendCommandRPC::send(navigator, step);
    NavDelay* pause =
        createInOrder(new NavDelay(), nullptr, [rest](NavDelay* c) { NavDelayConstructRPC::send(c, rest); });
    if (!pause) return false;
    NavigatorAppendCommandRPC::send(navigator, pause);
    return true;
}

void WaveClassic2x2D::local_createWave(ReceivedPacket*) {
    // The layer before the play field, as the other builders look them up.
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const int32_t form = isLaterForm() ? 1 : 0;
    const int32_t columns = kClassic2x2DColumns[form];
    const int32_t rows = kClassic2x2DRows[form];
    // d and e: the spans in spacings either side of the middle.
    const int32_t d = columns - 1;
    const int32_t e = rows - 1;
    for (int32_t c = 0; c < columns; ++c) {
        // With four columns d is 3 and x runs -180, -60, 60, 180; with six it runs from -300 to
        // 300. d and e are divisors, so a form needs at least two columns and two rows.
        const float x = static_cast<float>(c) / static_cast<float>(d) * (CELL_SPACING * static_cast<float>(d)) -
                        0.5f * CELL_SPACING * static_cast<float>(d);
        const float side = c < columns / 2 ? -1.0f : 1.0f;
        for (int32_t r = 0; r < rows; ++r) {
            const Bounds bounds = playfieldBounds();
            const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
            // Rows count downwards: two rows lie 60 above and below the base line, three at 120, 0
            // and -120. With a half height of 300 the base line is at 105, so two rows stand at
            // 165 and 45.
            const float offset =
                static_cast<float>(r) / static_cast<float>(e) * (-CELL_SPACING * static_cast<float>(e)) +
                0.5f * CELL_SPACING * static_cast<float>(e);
            const float y = static_cast<float>(kClassic2x2DBaseLine * halfHeight + offset);
            for (int32_t q = 0; q < 4; ++q)
                if (!buildMember(enemies, c, q, Vector(x, y, 0.0f), side)) return;
        }
    }
}

bool WaveClassic2x2D::buildMember(OqaBase* enemies, int32_t c, int32_t q, Vector centre, float side) {
    const bool bLater = isLaterForm();
    // Members 0 and 1 are chickens in both forms; 2 and 3 are chicks in the first form and
    // barriers in the later one. The flag is false only for those barriers.
    const bool bBird = q < 2 || !bLater;
    Enemy* enemy = nullptr;
    if (q < 2 && !bLater) {
        const int32_t frame = kClassic2x2DBodyFrame + kClassic2x2DFrameStep * c;
        enemy = createInOrder<Razizor>(
            new Razizor(), enemies, [](Razizor* z) { RazizorConstructRPC::send(z); },
            [frame](Razizor* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AROUND);
            });
    } else if (q < 2) {
        const int32_t frame = kClassic2x2DMetalFrameStep * c;
        enemy = createInOrder<RazizorMetal>(
            new RazizorMetal(), enemies, [](RazizorMetal* z) { RazizorConstructRPC::send(z); },
            [frame](RazizorMetal* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_METAL, frame);
                RazizorSetFaceSkinRPC::send(z, Razizor::FACE_FOURTH);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AROUND);
            });
    } else if (!bLater) {
        enemy = createInOrder(new Chick(), enemies, [](Chick* z) { ChickConstructRPC::send(z); });
    } else {
        enemy = createInOrder<Barrier5B2>(
            new Barrier5B2(), enemies,
            [](Barrier5B2* b) {
                Barrier5B2ConstructRPC::send(b, nullptr, kClassic2x2DBarrierHitPoints, kClassic2x2DBarrierScale,
                                             0.0f, HALF_PI);
            },
            [](Barrier5B2* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    }
    if (!enemy) return false;
    Navigator* navigator = enemy->navigator.get();
    if (bBird) NavigatorSetOrientationRPC::send(navigator, kClassic2x2DFaceTheWay);
    NavigatorSetLoopModeRPC::send(navigator, kClassic2x2DEntryThenRepeat);
    // Each half of the field from its own look at the bounds.
    Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    bounds = playfieldBounds();
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    const double stagger = kClassic2x2DMemberStagger * q;
    // The start depends only on side and q, so all cells of one side begin at the same four points
    // and fan out to their centres. With halves of 400 and 300, member 0 on the left starts at
    // (-440, -345) and member 3 at (-590, -495).
    const Vector start(static_cast<float>(side * (ENTRY_REACH_X * halfWidth + stagger)),
                       static_cast<float>(ENTRY_REACH_Y * halfHeight - stagger), 0.0f);
    if (!appendEntry(navigator, start, centre, kClassic2x2DEntrySpeed, kClassic2x2DEntryDuration)) return false;
    for (int32_t t = 0; t < STEPS; ++t) {
        // Member q begins at corner q and moves on a quarter turn per step, so at each step the
        // four members fill all four corners, each taking the one its neighbour leaves. After t =
        // 3 the loop returns to t = 0, again a quarter turn on. That closes only while STEPS
        // quarter turns make a full circle.
        const float a = static_cast<float>(q) * HALF_PI + QUARTER_PI + static_cast<float>(t) * HALF_PI;
        // Birds keep one angle, while barriers turn a quarter per step along with the cell. q is
        // left out, so both barriers of a cell share their angle.
        const float angle = bBird ? HALF_PI : static_cast<float>(t) * HALF_PI;
        if (!appendStep(navigator, corner(centre, a), angle, kClassic2x2DStepRate, kClassic2x2DStepBlend,
                        kClassic2x2DStepRest))
            return false;
    }
    return true;
}
