/*
 * Lays out one pulsing lattice and gives each knot outside the central safe zone a queue of birds,
 * or of bombs at the corners, with one member in play at a time. local_showIntro has to run before
 * local_createWave, because it sets the zoom that scales the entry margin. After the build the
 * lattice and the navigators move the enemies, while the server's tick turns the scroll from the
 * elapsed time and searches the queues for the moment when no bird is left. isLaterForm picks the
 * sizes, members and safe zone alike, so they must all see the same form.
 */
#include "game/wavescripts/Wave360GridRipple.h"

#include <cmath>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BombRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave360GridRipple, CLASSID_WAVE360GRIDRIPPLE)
OQA_WAVE_INTRO_RECORD(Wave360GridRipple, 0x60cdefcf);
OQA_WAVE_CREATE_RECORD(Wave360GridRipple, 0xf9e7fb48);

namespace {

// The scroll: a sixteenth of a turn a second, each step eased over 0.5 s.
constexpr double kRippleTurnsPerSecond = 0.0625;
// One over this is 0.5 s, the length of stepInterval, so one ease ends about when the next step is
// sent. Change the two together, or the scroll pauses between steps or lags behind them.
constexpr float kRippleScrollSpeed = 2.0f;
// The later form's field zoom; the safe ring is an eighth of the screen height.
constexpr float kRippleWideZoom = 1.25f;
constexpr float kRippleRingShare = 0.125f;
// Birds enter from this far outside the field (times the zoom).
constexpr float kRippleEntryMargin = 50.0f;
// Knots 60 apart: 11 x 7 with two members each, or 15 x 9 with three.
constexpr float kRippleKnotSpacing = 60.0f;
constexpr int32_t kRippleColumns[2] = {11, 15};
constexpr int32_t kRippleRows[2] = {7, 9};
constexpr int32_t kRippleMembers[2] = {2, 3};
// The ripple: an 8 s period, 50 units out and in, 100 long, gone at 620.
constexpr double kRippleTimeFactor = static_cast<double>(QUARTER_PI);
constexpr float kRippleAmplitude = 50.0f;
constexpr float kRippleWaveLength = 100.0f;
// The farthest knots, the later form's corners at (420, 240), lie about 484 from the centre, so
// they are still inside this reach and move too.
constexpr float kRippleDecay = 620.0f;
// The first form leaves the central 3 x 3 block empty; the later form every
// knot within 145 of the centre as laid out at creation.
constexpr int32_t kRippleSafeFirst = 4;
// Columns 4 to 6 and rows 2 to 4 lie round (5, 3), the middle of 11 x 7. They are plain indices
// and must follow a change of the first form's size.
constexpr int32_t kRippleSafeLastColumn = 6;
constexpr int32_t kRippleSafeFirstRow = 2;
constexpr int32_t kRippleSafeLastRow = 4;
constexpr float kRippleSafeRadius = 145.0f;
// A bomb's shock wave value.
constexpr float kRippleBombBlast = 200.0f;
// The chicken of the first form: body frame 12 from the end.
constexpr int32_t kRippleFirstChickenFrame = -12;
// The later form's chickens: frames 16, 8, 0; grey alternating by knot.
constexpr int32_t kRippleLaterFrameStart = 16;
constexpr int32_t kRippleLaterFrameStep = -8;
constexpr float kRippleBright = 1.0f;
constexpr float kRippleDim = 0.6f;
// Onto the knot along the cosine ease in 2 s.
constexpr int32_t kRippleGlueCurve = 6;
constexpr float kRippleGlueRate = 0.5f;

// Index into the column, row and member tables, which must keep the same order of forms.
int32_t rippleForm(bool bLater) { return bLater ? 1 : 0; }

}  // namespace

Wave360GridRipple::Wave360GridRipple() : WaveScript(TEXT_WAVE360GRIDRIPPLE) {}

// Starts at a quarter turn and adds pi / 8 a second: after 4 s it is pi, after 16 s pi / 2 + 2 pi.
// The sum is made in double and narrowed only at the end.
float Wave360GridRipple::scrollAngleAt(double elapsed) {
    return static_cast<float>(static_cast<double>(HALF_PI) +
                              elapsed * static_cast<double>(TWO_PI) * kRippleTurnsPerSecond);
}

void Wave360GridRipple::tick(double time, double delta) {
    Wave::tick(time, delta);
    serverOnly([&] {
        elapsedTime += delta;
        stepTimer += delta;
        if (stepTimer >= stepInterval) {
            // Back to 0, not down by the interval: a long frame gives one step.
            stepTimer = 0.0;
            // The angle comes from the total time, not from a count of steps, so the time dropped
            // by the reset can make a step late but never adds up to an error in the angle.
            if (PlayField* pf = PlayField::getCurrent())
                pf->setScrollDirection(scrollAngleAt(elapsedTime), kRippleScrollSpeed);
        }
        server_dropWaitingBombs();
    });
}

void Wave360GridRipple::server_dropWaitingBombs() {
    const PlayField* pf = PlayField::getCurrent();
    OqaBase* enemies = pf ? pf->getLayer(LAYER_ENEMIES) : nullptr;
    if (!enemies) return;
    // Collected first and removed after the whole walk: a later queue may still hold a bird, and
    // then no bomb may go. Deleting inside the loops could also disturb the links being followed.
    std::vector<Enemy*> waiting;
    for (BasicLink* link = enemies->firstChild; link; link = link->next) {
        auto* queue = dynamic_cast<GroupFirstN*>(static_cast<OqaBase*>(link));
        if (!queue) continue;
        // The queue's own children are the members in play, pReserve's those still waiting. A
        // queue without a reserve gives NULL, which the inner loop passes over.
        for (OqaBase* holder : {static_cast<OqaBase*>(queue), queue->pReserve.get()}) {
            for (BasicLink* m = holder ? holder->firstChild : nullptr; m; m = m->next) {
                auto* member = dynamic_cast<Enemy*>(static_cast<OqaBase*>(m));
                // A member already marked for deletion counts as gone: it neither holds the bombs
                // back nor is told to vanish again.
                if (!member || member->bDestroyRequested) continue;
                // A bird still in play or waiting: the bombs stay.
                if (member->bBlocksWaveEnd) return;
                if (holder != queue && member->bLeavesAtWaveEnd) waiting.push_back(member);
            }
        }
    }
    for (Enemy* bomb : waiting) {
        EnemyVanishRPC::send(bomb);
        bomb->requestDelete();
    }
}

void Wave360GridRipple::local_showIntro() {
    Wave::local_showIntro();
    // Set ahead of the return below, so a peer without a screen has the same zoom when it builds
    // the wave.
    zoom = isLaterForm() ? kRippleWideZoom : 1.0f;
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    // At the screen's height, not the zoomed field's.
    const float radius = kRippleRingShare * static_cast<float>(graphics->logicalHeight);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, 0.0f, 0.0f), radius, true);
}

void Wave360GridRipple::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float m = kRippleEntryMargin * zoom;
    // Grows the field on all four sides; y points up, so the margin is added to the top and taken
    // from the bottom. It is 50 units in the first form and 62.5 in the later.
    const RectF entry{bounds.left - m, bounds.top + m, bounds.right + m, bounds.bottom - m};
    const int32_t form = rippleForm(isLaterForm());
    const int32_t columns = kRippleColumns[form];
    const int32_t rows = kRippleRows[form];
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [&](HelperGrid* g) {
            // n knots leave n - 1 gaps, so the first form is 600 x 360 and the later 840 x 480.
            HelperGridSetGridSizeRPC::send(g, columns, rows, kRippleKnotSpacing * static_cast<float>(columns - 1),
                                           kRippleKnotSpacing * static_cast<float>(rows - 1));
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            g->setRadialWaveEffect(false, kRippleTimeFactor, Vector(0.0f, 0.0f, 0.0f), 0.0f, kRippleAmplitude,
                                   kRippleWaveLength, kRippleDecay);
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return;
    // At the centre, unturned, for the whole wave.
    NavigatorJumpToRPC::send(lattice->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j)
            if (!buildKnot(lattice, entry, i, j)) return;
}

bool Wave360GridRipple::isSafeKnot(int32_t column, int32_t row, const Vector& at) const {
    // The later form goes by distance and tests it only once, while building: a knot that the
    // ripple brings nearer afterwards keeps its birds.
    if (isLaterForm()) return std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z) < kRippleSafeRadius;
    return column >= kRippleSafeFirst && column <= kRippleSafeLastColumn && row >= kRippleSafeFirstRow &&
           row <= kRippleSafeLastRow;
}

bool Wave360GridRipple::buildKnot(HelperGrid* lattice, const RectF& entry, int32_t column, int32_t row) {
    const Vector at = lattice->getKnotPosition(column, row, nullptr, true);
    // A safe knot counts as success with nothing built; false would end the whole build.
    if (isSafeKnot(column, row, at)) return true;
    const bool bLater = isLaterForm();
    const int32_t form = rippleForm(bLater);
    const int32_t lastColumn = kRippleColumns[form] - 1;
    const int32_t lastRow = kRippleRows[form] - 1;
    GroupFirstN* queue = createInOrder(new GroupFirstN(), layer(LAYER_ENEMIES),
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return false;
    // A quarter turn ahead of the knot, out at the entry rectangle.
    const Vector start = Global::rayToRectEdge(entry, Vector(0.0f, 0.0f, 0.0f), std::atan2(at.y, at.x) + HALF_PI);
    const bool bCorner = (column == 0 || column == lastColumn) && (row == 0 || row == lastRow);
    const float brightness = (column + row) % 2 == 0 ? kRippleBright : kRippleDim;
    for (int32_t k = 0; k < kRippleMembers[form]; ++k) {
        Enemy* member = nullptr;
        // A corner queue holds bombs only: one in play and one waiting in the first form, two
        // waiting in the later. server_dropWaitingBombs clears the waiting ones at the end.
        if (bCorner) {
            member = createInOrder<Bomb>(
                new Bomb(), nullptr, [](Bomb* b) { b->construct(kRippleBombBlast); },
                [](Bomb* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        } else if (!bLater && k == 0) {
            member = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        } else if (!bLater) {
            member = createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, kRippleFirstChickenFrame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        } else {
            const int32_t frame = kRippleLaterFrameStart + kRippleLaterFrameStep * k;
            member = createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [frame, brightness](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                    RazizorSetBrightnessRPC::send(r, brightness);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        }
        if (!member) return false;
        GroupFirstNAddMemberRPC::send(queue, member);
        NavigatorJumpToRPC::send(member->navigator.get(), start, HALF_PI, nullptr);
        // Every member of the queue is bound to this same knot, so the next one out takes the
        // place of the one before. At a rate of 0.5 the blend needs 1 / 0.5 = 2 s.
        NavGlueToGrid* ride = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* c) { NavGlueToGridConstructRPC::send(c, lattice, column, row, false); },
            [](NavGlueToGrid* c) { NavSetInfluenceRPC::send(c, kRippleGlueCurve, kRippleGlueRate); });
        if (!ride) return false;
        NavigatorAppendCommandRPC::send(member->navigator.get(), ride);
    }
    return true;
}
