/*
 * Builds a wave of wandering cages as a tree of groups under one queue, which limits how many
 * cages are out at once. Each cage group holds a lattice and a wall group, and the wall group
 * holds the barriers and a further group of animals. The form fixes the counts, each cage draws
 * its x, its lattice is placed above the field and given a wandering leg, and then the knots are
 * filled with occupants glued to them. The first object that cannot be created ends the whole
 * build, and nothing already built is undone here.
 */
#include "game/wavescripts/WaveEnemyCages.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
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
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveEnemyCages, CLASSID_WAVEENEMYCAGES)
OQA_WAVE_INTRO_RECORD(WaveEnemyCages, 0xd059cbe5);
OQA_WAVE_CREATE_RECORD(WaveEnemyCages, 0x1dd55f1e);

namespace {

constexpr float kCagesLaterZoom = 1.25f;
// A cage: 210 wide, 30 per row, its columns' half heights scaled from 0.7 at
// the sides to 1.05 in the middle.
constexpr float kCageWidth = 210.0f;
constexpr float kCageRowHeight = 30.0f;
constexpr float kCageSideScale = 0.7f;
constexpr float kCageBulge = 0.5f;
// Cages come in 0.75 H up, above the top edge, pointing down.
constexpr double kCageEntryHeight = 0.75;
// Legs at 100 units a second on 200-unit arms to points within
// x [-0.9, 0.9), y [0, 0.9) of the half field.
constexpr float kCageSpeed = 100.0f;
// The order is left, right, top, bottom, so the upper y limit stands before the lower one.
constexpr float kCageBox[4] = {-0.9f, 0.9f, 0.9f, 0.0f};
constexpr float kCageArm = 200.0f;
// The lattice drops its entry place once, then repeats its leg.
constexpr int32_t kCageLoopAfterEntry = 2;
// Animals lean with their heading.
constexpr int32_t kCageAnimalLean = 1;
// Chickens' body frame 24, then 4 more per cage.
constexpr int32_t kCageFirstBodyFrame = 24;
constexpr int32_t kCageBodyFrameStep = 4;

// The group is created without an owner, so the caller has to add it to a parent group; null comes
// back when the object was refused.
EnemyGroup* makeCagePlainGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveEnemyCages::WaveEnemyCages() : WaveScript(TEXT_WAVEENEMYCAGES) {}

// Both forms assign the zoom outright, and do so after the base intro, so the value set here
// stands whatever the base call did to it.
void WaveEnemyCages::local_showIntro() {
    Wave::local_showIntro();
    zoom = isLaterForm() ? kCagesLaterZoom : 1.0f;
}

void WaveEnemyCages::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    Form form;
    form.bLater = isLaterForm();
    // The first form has 5 cages of 3 rows with 2 out, so 3 wait in reserve; the later one has 6
    // cages of 5 rows with 3 out and 3 waiting. Both row counts are odd, which buildKnot relies on
    // to leave the corners empty.
    form.cages = form.bLater ? 6 : 5;
    form.active = form.bLater ? 3 : 2;
    form.rows = form.bLater ? 5 : 3;
    const int32_t active = form.active;
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [active](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, active); });
    if (!queue) return;
    for (int32_t m = 0; m < form.cages; ++m)
        if (!buildCage(queue, form, m, width, height)) return;
}

// Each group goes into its parent as soon as it exists and is filled afterwards. The random x is
// shifted by half the width to centre it: in a field 1000 wide, a draw of 200 places the cage at
// -300.
bool WaveEnemyCages::buildCage(GroupFirstN* queue, const Form& form, int32_t m, float width, float height) {
    // The cage's x, drawn before any of its objects.
    const float x = NetRole::getCurrent()->netRandom.getF(width) - width / 2.0f;
    EnemyGroup* cage = makeCagePlainGroup();
    if (!cage) return false;
    GroupFirstNAddMemberRPC::send(queue, cage);
    EnemyGroup* walls = makeCagePlainGroup();
    if (!walls) return false;
    // The wall group has to exist before the lattice, which is bound to it, and before the
    // animals, which go inside it.
    EnemyGroupAddMemberRPC::send(cage, walls);
    HelperGrid* lattice = buildLattice(cage, walls, form, x, height);
    if (!lattice) return false;
    NavGotoBezierCustom* wander =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kCageSpeed, false, kCageBox[0], kCageBox[1], kCageBox[2],
                                                  kCageBox[3], kCageArm);
        });
    if (!wander) return false;
    // This leg must come after the jump sent by buildLattice, because the loop mode set there
    // passes over the entry place and repeats what follows it.
    NavigatorAppendCommandRPC::send(lattice->navigator.get(), wander);
    EnemyGroup* animals = makeCagePlainGroup();
    if (!animals) return false;
    // The animals get a group of their own inside the walls, so that a barrier can be tied to the
    // animals alone and not to its fellow barriers.
    EnemyGroupAddMemberRPC::send(walls, animals);
    // With 3 rows this gives 8 barriers, 4 chicks and 1 chicken; with 5 rows it gives 10 barriers,
    // 12 chicks and 3 chickens.
    for (int32_t u = 0; u < COLUMNS; ++u)
        for (int32_t v = 0; v < form.rows; ++v)
            if (!buildKnot(lattice, walls, animals, form, m, u, v)) return false;
    return true;
}

HelperGrid* WaveEnemyCages::buildLattice(EnemyGroup* cage, EnemyGroup* walls, const Form& form, float x,
                                         float height) {
    const int32_t rows = form.rows;
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [rows](HelperGrid* g) {
            // The height follows the row count: 90 units for 3 rows, 150 for 5.
            HelperGridSetGridSizeRPC::send(g, COLUMNS, rows, kCageWidth, kCageRowHeight * static_cast<float>(rows));
            HelperGridSetKnotOrientationRPC::send(g, false, false);
            HelperGridSetSineProfileRPC::send(g, kCageSideScale, kCageSideScale, kCageBulge);
            // The rebuild goes last so that it takes in the size, orientation and profile sent
            // before it.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    HelperGridBindToGroupRPC::send(lattice, walls);
    Navigator* navigator = lattice->navigator.get();
    // In a field 1000 high and centred on the origin, the top edge is at 500 and the cage starts
    // at 750, a quarter of the height above it.
    const float y = static_cast<float>(kCageEntryHeight * height);
    NavigatorJumpToRPC::send(navigator, Vector(x, y, 0.0f), -HALF_PI, nullptr);
    NavigatorSetLoopModeRPC::send(navigator, kCageLoopAfterEntry);
    // The lattice joins the cage group beside the walls, not inside them, so it is not a member of
    // the group it is bound to.
    EnemyGroupAddMemberRPC::send(cage, lattice);
    return lattice;
}

bool WaveEnemyCages::buildKnot(HelperGrid* lattice, EnemyGroup* walls, EnemyGroup* animals, const Form& form,
                               int32_t m, int32_t u, int32_t v) {
    const int32_t last = form.rows - 1;
    // The animals fill the inner knots: columns 1 to 5 of each row except the first and last.
    const bool bBorder = v == 0 || u == 0 || u == COLUMNS - 1 || v == last;
    Enemy* occupant = nullptr;
    if (bBorder) {
        // Walls on every other border knot, each turned to face out of its side.
        if ((u + v) % 2 == 0) return true;
        // Corners never get here: with 7 columns and an odd number of rows, u + v is even at all
        // four. An even row count would put barriers on two corners, and the column tests would
        // then decide their facing. The final case can only be the last row.
        const float offset = u == COLUMNS - 1 ? 0.0f : u == 0 ? PI : v == 0 ? HALF_PI : -HALF_PI;
        if (form.bLater)
            occupant = createInOrder(new Barrier5A3(), nullptr, [animals, offset](Barrier5A3* b) {
                Barrier5A3ConstructRPC::send(b, animals, 1.0f, 1.0f, 0.0f, offset);
            });
        else
            occupant = createInOrder(new Barrier5A1(), nullptr, [animals, offset](Barrier5A1* b) {
                Barrier5A1ConstructRPC::send(b, animals, 1.0f, 1.0f, 0.0f, offset);
            });
        if (!occupant) return false;
        EnemyGroupAddMemberRPC::send(walls, occupant);
    } else {
        if (u == MIDDLE_COLUMN) {
            // The frame depends on the cage alone, so chickens of one cage match: cage 0 uses 24
            // and cage 5 uses 44.
            const int32_t frame = kCageFirstBodyFrame + kCageBodyFrameStep * m;
            occupant = createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [frame](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        } else {
            occupant = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        }
        if (!occupant) return false;
        // Only animals get this mode; barriers keep the facing given by their offset.
        NavigatorSetOrientationRPC::send(occupant->navigator.get(), kCageAnimalLean);
        EnemyGroupAddMemberRPC::send(animals, occupant);
    }
    // On its knot from the start, in the lattice's moving frame.
    NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* c) { NavGlueToGridConstructRPC::send(c, lattice, u, v, true); },
        [lattice](NavGlueToGrid* c) { NavSetAttachedFormationRPC::send(c, lattice); });
    if (!hold) return false;
    // The hold is the only command given to an occupant here, so it has no flight of its own and
    // goes where the lattice carries it.
    NavigatorAppendCommandRPC::send(occupant->navigator.get(), hold);
    return true;
}
