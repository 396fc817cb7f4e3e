#include "game/wavescripts/WaveFirst.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFirst, CLASSID_WAVEFIRST)
OQA_WAVE_CREATE_RECORD(WaveFirst, 0xebb06025);

namespace {

// Knot spacing of every lattice, across and down.
constexpr float kWaveFirstKnotSpacingX = 60.0f;
constexpr float kWaveFirstKnotSpacingY = 50.0f;
// The sway: a circle of 20 units, one turn per 2 s (pi in single precision,
// passed on as a double), a quarter turn of phase across the columns and
// another across the rows.
constexpr double kWaveFirstSwayRate = static_cast<double>(PI);
constexpr float kWaveFirstSwayRadius = 20.0f;
constexpr float kWaveFirstSwayPhaseStep = PI / 4.0f;
// The chickens' body picture in stage 1, and in the other stages.
constexpr int32_t kWaveFirstCentreBodyFrame = 12;
constexpr int32_t kWaveFirstInnerBodyFrame = 44;
// The head follows the local player's ship.
constexpr int32_t kWaveFirstLookAtShip = 2;

EnemyGroup* makeWaveFirstPlainGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveFirst::WaveFirst() : WaveScript(TEXT_WAVEFIRST) {}

void WaveFirst::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    // The halves in single precision; the products with them in double.
    const Bounds bounds = playfieldBounds();
    Entry entry;
    entry.halfWidth = (bounds.right - bounds.left) * 0.5f;
    entry.halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // One stage out at a time.
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    for (int32_t stage = 0; stage < STAGES; ++stage)
        if (!buildStage(queue, stage, entry)) return;
}

bool WaveFirst::buildStage(GroupFirstN* queue, int32_t stage, const Entry& entry) {
    const int32_t n = stage + 2;
    EnemyGroup* stageGroup = makeWaveFirstPlainGroup();
    if (!stageGroup) return false;
    GroupFirstNAddMemberRPC::send(queue, stageGroup);
    EnemyGroup* birds = makeWaveFirstPlainGroup();
    if (!birds) return false;
    EnemyGroupAddMemberRPC::send(stageGroup, birds);
    HelperGrid* lattice = buildLattice(stageGroup, birds, stage, entry);
    if (!lattice) return false;
    for (int32_t row = 0; row < n; ++row)
        if (!buildRow(birds, lattice, stage, row, entry)) return false;
    return true;
}

HelperGrid* WaveFirst::buildLattice(EnemyGroup* stageGroup, EnemyGroup* birds, int32_t stage, const Entry& entry) {
    const int32_t n = stage + 2;
    const float width = kWaveFirstKnotSpacingX * static_cast<float>(stage + 1);
    const float height = kWaveFirstKnotSpacingY * static_cast<float>(stage + 1);
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [&](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, n, n, width, height);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            const MeshSkin::Pair full{1.0f, 1.0f};
            g->setWaveEffect(kWaveFirstSwayRate, 0.0f, kWaveFirstSwayRadius, kWaveFirstSwayPhaseStep,
                             kWaveFirstSwayPhaseStep, full, full, full, full);
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    EnemyGroupAddMemberRPC::send(stageGroup, lattice);
    HelperGridBindToGroupRPC::send(lattice, birds);
    // On the vertical centre line, 0.35 of the half height up.
    const float y = static_cast<float>(0.35 * entry.halfHeight);
    NavigatorJumpToRPC::send(lattice->navigator.get(), Vector(0.0f, y, 0.0f), 0.0f, nullptr);
    return lattice;
}

bool WaveFirst::buildRow(EnemyGroup* birds, HelperGrid* lattice, int32_t stage, int32_t row, const Entry& entry) {
    const int32_t n = stage + 2;
    // Row i starts i x n x 0.1 s after its stage; its birds 0.1 s apart.
    const double rowStep = n * 0.1;
    const double initialDelay = row * rowStep;
    GroupDelay* rowGroup = createInOrder(new GroupDelay(), nullptr, [initialDelay](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, initialDelay, 0.1, 0.1, 1, false);
    });
    if (!rowGroup) return false;
    EnemyGroupAddMemberRPC::send(birds, rowGroup);
    // Even rows fill right to left, odd rows left to right.
    for (int32_t j = 0; j < n; ++j) {
        const int32_t column = row % 2 == 0 ? n - 1 - j : j;
        const bool bBorder = j == 0 || j == n - 1 || row == 0 || row == n - 1;
        if (!buildBird(rowGroup, lattice, stage, column, row, bBorder, entry)) return false;
    }
    return true;
}

bool WaveFirst::buildBird(GroupDelay* rowGroup, HelperGrid* lattice, int32_t stage, int32_t column, int32_t row,
                          bool bBorder, const Entry& entry) {
    // The knot relative to the lattice's centre, as it is now.
    const Vector knot = lattice->getKnotPosition(column, row, nullptr, true);
    Enemy* bird = nullptr;
    if (bBorder) {
        bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    } else {
        const int32_t frame = stage == 1 ? kWaveFirstCentreBodyFrame : kWaveFirstInnerBodyFrame;
        bird = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [frame](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, 0, frame);
                RazizorSetLookModeRPC::send(r, kWaveFirstLookAtShip);
            });
    }
    if (!bird) return false;
    GroupDelayAddMemberRPC::send(rowGroup, bird);
    Navigator* navigator = bird->navigator.get();
    // In from above the top edge on the row's side, heading straight down,
    // and onto the knot across the row's direction of travel.
    const double side = row % 2 == 0 ? -1.0 : 1.0;
    const Vector start(static_cast<float>(side * 0.9 * entry.halfWidth), static_cast<float>(1.15 * entry.halfHeight),
                       0.0f);
    const Vector arrival(static_cast<float>(100.0 * -side), 0.0f, 0.0f);
    NavGotoBezier* entryCurve = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, 0.5f, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, start, Vector(0.0f, -400.0f, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, knot, arrival);
            NavSetDurationRPC::send(c, 1.0);
        });
    if (!entryCurve) return false;
    NavigatorAppendCommandRPC::send(navigator, entryCurve);
    // Blended onto the knot in the world over a second.
    NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr,
        [&](NavGlueToGrid* c) { NavGlueToGridConstructRPC::send(c, lattice, column, row, false); },
        [](NavGlueToGrid* c) { NavSetInfluenceRPC::send(c, 2, 1.0f); });
    if (!hold) return false;
    NavigatorAppendCommandRPC::send(navigator, hold);
    return true;
}
