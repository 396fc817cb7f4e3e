/*
 * Builds formations of 44 enemies from letter tables: kindAt looks up a knot's letter, createEnemy
 * turns it into an object, and buildRow sends that object to its knot. The build runs on each
 * peer, so the order of createInOrder calls and random draws must be the same on all of them. It
 * goes from the outside in: outer group, inner group, lattice, then the four rows, because each
 * row asks the lattice for knot positions. Enemies are made without a place and then handed to a
 * row group or a shell. A null object ends the build at that point.
 */
#include "game/waves/WavePrefabEarth.h"

#include <functional>
#include <utility>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SphereShip5.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/SoloPlayerSay.h"
#include "game/waves/WavePrefabRPCs.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_CLASS(WavePrefabEarth, OQA_PARENT(WavePrefab), OQA_LINK_FACTORY(WavePrefabEarth))

namespace {

// The layouts, rows 0-3 of columns 0-10: c chick, C chicken, P pilot, M
// metal chicken, u chick saucer, U chicken saucer, A astronaut, S safe, X
// sphere ship, B barrier sphere, G chaingun, E egg shell, . placeholder.
constexpr const char* kEarthLayouts[WavePrefabEarth::LAST_FORMATION + 1][WavePrefabEarth::ROWS] = {
    {"CcCcCcCcCcC", "cCcCcCcCcCc", "CcCcCcCcCcC", "cCcCcCcCcCc"},
    {"MCPCMCPCMCP", "CMCPCMCPCMC", "PCMCPCMCPCM", "CPCMCPCMCPC"},
    {"ccccccccccc", "CCCCCCCCCCC", ".u.u.u.u.u.", "U.U.U.U.U.U"},
    {"ccccccccccc", "CCCCCCCCCCC", "ccccccccccc", "A.A.A.A.A.A"},
    {"MMMMMMMMMMM", "MMMMMMMMMMM", "MM.MMMMM.MM", "M.S.MMM.S.M"},
    {"EEEEEEEEEEE", "EEEEEEEEEEE", "EEEEEEEEEEE", "EEEEEEEEEEE"},
    {"PPPPPPPPPPP", "PPPPPPPPPPP", ".M.M.M.M.M.", "X.X.X.X.X.X"},
    {"BBBBBBBBBBB", "ccccccccccc", "ccccccccccc", "ccccccccccc"},
    {"ccccccccccc", "ccccccccccc", ".uu.....uu.", "S..A.G.A..S"},
};

// The lattice: 600 x 150, rippling 30 units at a quarter turn per second
// (pi/4 in single precision, widened), a quarter and a half turn of phase
// across it, full strength in every corner; 35 % of the half height below
// the middle.
constexpr float kEarthLatticeWidth = 600.0f;
constexpr float kEarthLatticeHeight = 150.0f;
constexpr double kEarthRippleRate = static_cast<double>(QUARTER_PI);
constexpr float kEarthRippleAmplitude = 30.0f;
// With a half height of 240 the lattice sits at y = -0.35 * 240 = -84. This place scales with the
// field, while the lattice's width and height are fixed units.
constexpr double kEarthLatticeDrop = -0.35;
// Row r starts releasing after (3 - r) x 1.1 s, one bird every 0.1 s.
constexpr double kEarthRowDelay = 1.1;
// Eleven birds span ten gaps, or 1.0 s, which is less than the 1.1 s row delay, so a row's last
// release comes 0.1 s before the next row's first. A longer spacing or more columns would close
// that gap.
constexpr double kEarthBirdSpacing = 0.1;
// The fly-in: from 0.9 of the half width to the side and 1.15 half heights
// below the middle, leaving upwards, in one second.
constexpr double kEarthEntrySide = 0.9;
// With half sizes of 400 and 240 the start is 360 to the side and 276 below the middle, 36 under
// the field's bottom edge.
constexpr double kEarthEntryDepth = -1.15;
constexpr float kEarthEntryLift = 400.0f;
constexpr float kEarthArrivalSwing = 100.0f;
constexpr float kEarthFlyInRate = 0.5f;
constexpr double kEarthFlyInSeconds = 1.0;
// The hold blends onto the knot over a second.
constexpr int32_t kEarthHoldCurve = 2;
constexpr float kEarthHoldRate = 1.0f;
// The chickens look at the player; a leaning or upright facing.
constexpr int32_t kEarthLookAtPlayer = Razizor::LOOK_AT_PLAYER;
constexpr int32_t kEarthLeaning = 1;
constexpr int32_t kEarthUpright = 2;
constexpr float kEarthDimPilots = 0.7f;
// The chaingun: bursts of 3 after 4 s, aimed after 4 s, 0.25 s apart, facing down the field.
constexpr int32_t kEarthGunBurst = 3;
constexpr double kEarthGunDelay = 4.0;
constexpr double kEarthGunAim = 4.0;
constexpr double kEarthGunBurstGap = 0.25;
// Shells: no floating coin; their freed content repeats a roam at 100
// units per second with 200-unit arms after the hatch.
constexpr int32_t kEarthShellCoin = 0;
constexpr int32_t kEarthLoopAfterHatch = 2;
constexpr float kEarthRoamSpeed = 100.0f;
constexpr float kEarthRoamA[2] = {-0.8f, 0.5f};
constexpr float kEarthRoamB[2] = {0.8f, -0.8f};
constexpr float kEarthRoamArm = 200.0f;

// The creation order for the concrete class, no place.
template <class T, class Construct>
T* makeEarthEnemy(Construct&& construct, const std::function<void(T*)>& configure = {}) {
    // The null parent leaves the new enemy unplaced; buildRow or createShell hands it over
    // afterwards.
    return createInOrder<T>(new T(), nullptr, std::forward<Construct>(construct), configure);
}

// Takes an object the caller has already allocated, so that Razizor, RazizorPilot and RazizorMetal
// share one set-up path through the base pointer. The skin, brightness and look mode are sent in
// the configure step, which comes after the construct call.
Razizor* makeEarthChicken(Razizor* made, int32_t body, int32_t frame, int32_t face, bool bDim) {
    return createInOrder<Razizor>(
        made, nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [=](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, body, frame);
            if (face != Razizor::FACE_PLAIN) RazizorSetFaceSkinRPC::send(r, face);
            if (bDim) RazizorSetBrightnessRPC::send(r, kEarthDimPilots);
            RazizorSetLookModeRPC::send(r, kEarthLookAtPlayer);
        });
}

}  // namespace

// Arguments outside the tables give '.', so variant 9 or column 11 never indexes the layouts.
char WavePrefabEarth::kindAt(int32_t variant, int32_t column, int32_t row) {
    if (variant < 0 || variant > LAST_FORMATION || column < 0 || column >= COLUMNS || row < 0 || row >= ROWS)
        return '.';
    // The table is indexed row before column, the reverse of the parameters. The bounds test uses
    // COLUMNS and not the string's length, so each layout string needs 11 characters. Variant 4,
    // column 2, row 3 reads the first 'S' of its last row.
    return kEarthLayouts[variant][row][column];
}

// Depending on the variant, the frame follows the row, the kind or the column, or is one value for
// the whole formation. It can be negative.
int32_t WavePrefabEarth::bodyFrame(int32_t variant, char kind, int32_t column, int32_t row) {
    switch (variant) {
        // Rows 0 to 3 get 12, 8, 4 and 0.
        case 0: return 12 - 4 * row;
        case 1: return kind == 'M' ? -16 : kind == 'P' ? -8 : 0;
        case 2: return 12;
        case 3: return 4;
        // Columns 0 to 10 run from -32 to 8 in steps of 4, reaching 0 at column 8.
        case 4: return 4 * column - 32;
        // The pilots share frame 13; the metal chickens, on the odd columns of row 2, get -1, -3,
        // -5, -7 and -9.
        case 6: return kind == 'P' ? 13 : -column;
        default: return 2 * column;
    }
}

void WavePrefabEarth::local_showIntro() {
    WavePrefab::local_showIntro();
    if (variant == 0) {
        // A danger ring across the bottom of the screen.
        const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
        // Without graphics there is no logical size to measure from, so the marker is skipped, but
        // the remark below is still made.
        if (graphics) {
            // The centre lies 0.75 of the logical height below the middle: a height of 480 gives y
            // = -360 before zoom. The position is multiplied by zoom, while the radius is sent as
            // it is. The final false is the marker's safe flag.
            const auto y = static_cast<float>(static_cast<double>(graphics->logicalHeight) * -1.5 * 0.5);
            const auto radius = static_cast<float>(graphics->logicalWidth / 2);
            WaveShowZoneMarkerRPC::send(this, Vector(0.0f * zoom, y * zoom, 0.0f * zoom), radius, false);
        }
    }
    // Adding the variant to the first ID relies on nine consecutive string IDs, one for each of
    // variants 0 to 8.
    if (variant <= LAST_FORMATION) soloPlayerSay(TEXT_BUBBLEEARTH0 + variant, std::wstring(), 0.0);
}

void WavePrefabEarth::local_createWave(ReceivedPacket* from) {
    WavePrefab::local_createWave(from);
    // Variants above 8 leave before the first object is made, so they take no place in the
    // creation order.
    if (variant > LAST_FORMATION) return;
    PlayField* pf = PlayField::getCurrent();
    // A call that came from a peer is refused and dropped here; this program's own call falls
    // through to the assertion.
    if (!pf && ReceivedPacket::refuse(from, L"a wave made outside a game")) return;
    OQA_ASSERT(pf!=NULL);
    float left = 0, top = 0, right = 0, bottom = 0;
    pf->getPlayfieldBounds(&left, &top, &right, &bottom);
    // With y up, top minus bottom is positive: bounds of -400, 240, 400 and -240 give halves of
    // 400 and 240.
    const float halfWidth = (right - left) * 0.5f;
    const float halfHeight = (top - bottom) * 0.5f;
    auto makeGroup = [](OqaBase* parent) {
        return createInOrder(new EnemyGroup(), parent, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    };
    // Only the outer group is placed on the layer. The inner group, which will hold the rows, and
    // the lattice both join it as members.
    EnemyGroup* outer = makeGroup(pf->getLayer(LAYER_ENEMIES));
    if (!outer) return;
    EnemyGroup* inner = makeGroup(nullptr);
    if (!inner) return;
    EnemyGroupAddMemberRPC::send(outer, inner);
    HelperGrid* lattice = buildLattice(outer, inner, halfHeight);
    if (!lattice) return;
    // Rows are built from 0 to 3 although row 3 is released first: this loop fixes the creation
    // order, and each group's delay fixes the release.
    for (int32_t row = 0; row < ROWS; ++row)
        if (!buildRow(inner, lattice, row, halfWidth, halfHeight)) return;
}

HelperGrid* WavePrefabEarth::buildLattice(EnemyGroup* outer, EnemyGroup* inner, float halfHeight) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kEarthLatticeWidth, kEarthLatticeHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            const MeshSkin::Pair full{1.0f, 1.0f};
            g->setWaveEffect(kEarthRippleRate, 0.0f, kEarthRippleAmplitude, QUARTER_PI, HALF_PI, full, full, full,
                             full);
            // Comes last, so that the rebuild works from the size, knot orientation and ripple set
            // above.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    EnemyGroupAddMemberRPC::send(outer, lattice);
    HelperGridBindToGroupRPC::send(lattice, inner);
    const auto y = static_cast<float>(kEarthLatticeDrop * halfHeight);
    // The jump is sent before the lattice is returned, so buildRow asks for knot positions only
    // after it.
    NavigatorJumpToRPC::send(lattice->navigator.get(), Vector(0.0f, y, 0.0f), 0.0f, nullptr);
    return lattice;
}

bool WavePrefabEarth::buildRow(EnemyGroup* inner, HelperGrid* lattice, int32_t row, float halfWidth,
                               float halfHeight) {
    // Row 3 waits 0 s, row 2 1.1 s, row 1 2.2 s and row 0 3.3 s.
    const double initialDelay = (3 - row) * kEarthRowDelay;
    GroupDelay* rowGroup = createInOrder(new GroupDelay(), nullptr, [initialDelay](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, initialDelay, kEarthBirdSpacing, kEarthBirdSpacing, 1, false);
    });
    if (!rowGroup) return false;
    EnemyGroupAddMemberRPC::send(inner, rowGroup);
    // Even rows come from the lower left, column 10 first; odd rows from the
    // lower right, column 0 first.
    const double side = row % 2 == 0 ? -1.0 : 1.0;
    // For half sizes of 400 and 240, row 0 starts at (-360, -276) and row 1 at (360, -276).
    const Vector start(static_cast<float>(side * kEarthEntrySide * halfWidth),
                       static_cast<float>(kEarthEntryDepth * halfHeight), 0.0f);
    // The sign is opposite to the entry side, so birds from the left arrive with x = 100 and birds
    // from the right with x = -100.
    const Vector arrival(static_cast<float>(-side * kEarthArrivalSwing), 0.0f, 0.0f);
    for (int32_t j = 0; j < COLUMNS; ++j) {
        // The loop index is the place in the group's member order, not the column: j = 0 is column
        // 10 in row 0 but column 0 in row 1.
        const int32_t column = row % 2 == 0 ? COLUMNS - 1 - j : j;
        // The fly-in gets this position as a fixed target read once. The hold gets the lattice
        // with the column and row instead, so it can follow the knot as the lattice ripples.
        const Vector knot = lattice->getKnotPosition(column, row, nullptr, false);
        Enemy* bird = createEnemy(column, row);
        // False makes local_createWave return as well; objects already made stay where they are.
        if (!bird) return false;
        GroupDelayAddMemberRPC::send(rowGroup, bird);
        Navigator* navigator = bird->navigator.get();
        NavGotoBezier* flyIn = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kEarthFlyInRate, true); },
            [&](NavGotoBezier* c) {
                NavGotoBezierAddKnotRPC::send(c, start, Vector(0.0f, kEarthEntryLift, 0.0f));
                NavGotoBezierAddKnotRPC::send(c, knot, arrival);
                NavSetDurationRPC::send(c, kEarthFlyInSeconds);
            });
        if (!flyIn) return false;
        // The fly-in has to be queued before the hold, since the bird must reach its knot before
        // it is glued to it. For a shell both commands go to the shell's navigator, not to that of
        // its content.
        NavigatorAppendCommandRPC::send(navigator, flyIn);
        NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* c) { NavGlueToGridConstructRPC::send(c, lattice, column, row, false); },
            [](NavGlueToGrid* c) { NavSetInfluenceRPC::send(c, kEarthHoldCurve, kEarthHoldRate); });
        if (!hold) return false;
        NavigatorAppendCommandRPC::send(navigator, hold);
    }
    return true;
}

Enemy* WavePrefabEarth::createEnemy(int32_t column, int32_t row) {
    const char kind = kindAt(variant, column, row);
    const int32_t frame = bodyFrame(variant, kind, column, row);
    // In variant 6 the pilots are drawn at brightness 0.7 and the metal chickens lean; no other
    // variant does either.
    const bool bDimmed = variant == 6;
    auto upright = [](Enemy* e) { NavigatorSetOrientationRPC::send(e->navigator.get(), kEarthUpright); };
    switch (kind) {
        case 'c': return makeEarthEnemy<Chick>([](Chick* c) { ChickConstructRPC::send(c); });
        case 'C': return makeEarthChicken(new Razizor(), Razizor::BODY_ZIGZAG, frame, Razizor::FACE_PLAIN, false);
        case 'P':
            return makeEarthChicken(new RazizorPilot(), Razizor::BODY_PILOT, frame, Razizor::FACE_PILOT_HELMET,
                                    bDimmed);
        case 'M': {
            Razizor* metal =
                makeEarthChicken(new RazizorMetal(), Razizor::BODY_METAL, frame, Razizor::FACE_FOURTH, false);
            // The chicken can be null when the role refused it, so it is tested before its
            // navigator is used.
            if (metal && bDimmed) NavigatorSetOrientationRPC::send(metal->navigator.get(), kEarthLeaning);
            return metal;
        }
        case 'u': return makeEarthEnemy<UfoSaucerChick>([](UfoSaucerChick* u) { u->construct(); }, upright);
        case 'U': return makeEarthEnemy<UfoSaucerRazizor>([](UfoSaucerRazizor* u) { u->construct(); }, upright);
        case 'A': return makeEarthEnemy<Astronaut>([](Astronaut* a) { a->construct(); }, upright);
        case 'S': return makeEarthEnemy<Safebox>([](Safebox* s) { s->construct(); });
        case 'X': return makeEarthEnemy<SphereShip5>([](SphereShip5* s) { s->construct(); });
        // Layout 7 has eleven of these in row 0, each taking one number from the shared generator
        // in its construct call. An extra or missing draw on one peer would shift the numbers that
        // peer draws afterwards.
        case 'B':
            return makeEarthEnemy<BarrierSphere>(
                [](BarrierSphere* b) {
                    // Drawn alike on every peer.
                    const float angle = NetRole::getCurrent()->netRandom.getF(TWO_PI);
                    b->construct(nullptr, 1.0f, 1.0f, 0.0f, angle);
                },
                [](BarrierSphere* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        case 'G':
            return makeEarthEnemy<Chaingun>([](Chaingun* g) {
                g->construct(kEarthGunBurst, kEarthGunDelay, kEarthGunAim, kEarthGunBurstGap, HALF_PI);
            });
        case 'E': return createShell(column, row);
        // A placeholder is a real object, so a row with gaps still gives its group eleven members
        // and each knot keeps its turn in the release.
        default: return makeEarthEnemy<DummyEnemy>([](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    }
}

// Makes the shell first and its content second, in that order on each peer. Only the shell is
// returned, so the row group never receives the content directly.
Enemy* WavePrefabEarth::createShell(int32_t column, int32_t row) {
    // Rows 0 to 3 give scales of 0.7, 0.8, 0.9 and 1.0.
    const auto scale = static_cast<float>(0.7 + 0.1 * row);
    EggshellCoin* shell =
        makeEarthEnemy<EggshellCoin>([scale](EggshellCoin* s) { s->construct(kEarthShellCoin, scale); });
    if (!shell) return nullptr;
    const int32_t frame = 2 * column;
    Enemy* content = nullptr;
    // The row alone decides the content: a zig-zag chicken, a pilot, a metal chicken, or for row 3
    // a chicken saucer, which takes no body frame.
    switch (row) {
        case 0:
            content = makeEarthChicken(new Razizor(), Razizor::BODY_ZIGZAG, frame, Razizor::FACE_PLAIN, false);
            break;
        case 1:
            content =
                makeEarthChicken(new RazizorPilot(), Razizor::BODY_PILOT, frame, Razizor::FACE_PILOT_HELMET, false);
            break;
        case 2:
            content = makeEarthChicken(new RazizorMetal(), Razizor::BODY_METAL, frame, Razizor::FACE_FOURTH, false);
            break;
        default: content = makeEarthEnemy<UfoSaucerRazizor>([](UfoSaucerRazizor* u) { u->construct(); }); break;
    }
    if (!content) return nullptr;
    Navigator* navigator = content->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, row == 3 ? kEarthUpright : kEarthLeaning);
    NavigatorSetLoopModeRPC::send(navigator, kEarthLoopAfterHatch);
    // From here the shell holds the content, which is why it was made without a parent.
    EggshellSetContentRPC::send(shell, content);
    NavGotoBezierCustom* roam =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kEarthRoamSpeed, false, kEarthRoamA[0], kEarthRoamA[1],
                                                  kEarthRoamB[0], kEarthRoamB[1], kEarthRoamArm);
        });
    if (!roam) return nullptr;
    // The roam is queued on the content's navigator, whose loop mode was set above, so it is
    // separate from the fly-in and hold that buildRow gives the shell.
    NavigatorAppendCommandRPC::send(navigator, roam);
    return shell;
}
