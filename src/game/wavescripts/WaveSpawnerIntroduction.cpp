/*
 * Builds the wave in one go: two lattices, then a portal with its own movement, then 120 birds (3
 * passes x 5 columns x 4 rows x 2 lattices) stored in the portal for later release. The order
 * matters, because each bird is aimed at a knot of an existing lattice and handed to an existing
 * portal. Objects are made through createInOrder and set up mostly by RPC sends, and movement is a
 * queue of commands on each object's navigator. The first object that comes back null ends the
 * build, and what was already made is left as it is.
 */
#include "game/wavescripts/WaveSpawnerIntroduction.h"

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/GroupSpawnerRPCs.h"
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
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavSpinRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSpawnerIntroduction, CLASSID_WAVESPAWNERINTRODUCTION)
OQA_WAVE_CREATE_RECORD(WaveSpawnerIntroduction, 0x0177eeff);

namespace {

// Lattices 200 x 200 at (-200 + 400 g, 50); rows sway 25 units sideways,
// first and last in opposite directions, a sway every 4 s, the two lattices
// in opposite phase.
constexpr float kSpawnerIntroLatticeSize = 200.0f;
constexpr float kSpawnerIntroLatticeFirstX = -200.0f;
constexpr float kSpawnerIntroLatticeStepX = 400.0f;
constexpr float kSpawnerIntroLatticeY = 50.0f;
// A quarter turn per second: 2 PI / HALF_PI gives the 4 s period.
constexpr double kSpawnerIntroSwayRate = HALF_PI;
constexpr float kSpawnerIntroSwayAmplitude = 25.0f;
constexpr float kSpawnerIntroSwayAcrossColumns = 0.0f;
constexpr float kSpawnerIntroSwayDownRows = PI;
// Sideways only.
constexpr MeshSkin::Pair kSpawnerIntroSwaySideways{1.0f, 0.0f};
// Bursts of four pairs 0.1 s apart, 0.6 s between bursts, the first 4 s in;
// one full pass of 40 out, then wait until none is left.
constexpr int32_t kSpawnerIntroBursts = 4;
// Two per release keeps a mirrored pair together. Four releases make a burst of 8 birds, so a pass
// of 40 takes five bursts.
constexpr int32_t kSpawnerIntroPerRelease = 2;
// Matches the descent time, 1 / 0.25 = 4 s, so that the first pair comes out as the portal reaches
// the centre. Change the two together.
constexpr double kSpawnerIntroFirstDelay = 4.0;
constexpr double kSpawnerIntroPause = 0.6;
constexpr double kSpawnerIntroSeparation = 0.1;
constexpr int32_t kSpawnerIntroResumeAt = 0;
// One pass, 2 lattices x 5 columns x 4 rows. It is a literal, so it has to be changed by hand
// along with LATTICES, COLUMNS or ROWS, or the waits no longer fall between passes.
constexpr int32_t kSpawnerIntroQuota = 40;
// Descent in 4 s from 15 % of the half height above the top edge.
constexpr float kSpawnerIntroDescentRate = 0.25f;
constexpr double kSpawnerIntroDescentHeight = 1.15;
constexpr float kSpawnerIntroDescentArm = -300.0f;
constexpr float kSpawnerIntroArrivalArm = -1.0f;
// A radian per second, blended in linearly over 2 s.
constexpr float kSpawnerIntroSpinRate = 1.0f;
constexpr int32_t kSpawnerIntroSpinCurve = 1;
// The blend takes 1 / 0.5 = 2 s.
constexpr float kSpawnerIntroSpinBlendRate = 0.5f;
// Chickens glance around; body frames 8 apart per pass from -4.
constexpr int32_t kSpawnerIntroFirstFrame = -4;
constexpr int32_t kSpawnerIntroFrameStep = 8;
// Fly-out: a 1 s curve cut off half-way, 100-unit arms; then onto the live
// knot over 0.5 s along t squared.
constexpr float kSpawnerIntroFlyOutRate = 1.0f;
constexpr float kSpawnerIntroFlyOutArm = 100.0f;
constexpr double kSpawnerIntroFlyOutDuration = 0.5;
constexpr int32_t kSpawnerIntroGlueCurve = 2;
// The blend takes 1 / 2 = 0.5 s, as long as the fly-out before it.
constexpr float kSpawnerIntroGlueBlendRate = 2.0f;

}  // namespace

WaveSpawnerIntroduction::WaveSpawnerIntroduction() : WaveScript(TEXT_WAVESPAWNERINTRODUCTION) {}

// Used both to place the lattice and to aim the birds, so the two cannot drift apart.
Vector WaveSpawnerIntroduction::latticePosition(int32_t g) {
    return Vector(kSpawnerIntroLatticeFirstX + kSpawnerIntroLatticeStepX * static_cast<float>(g), kSpawnerIntroLatticeY, 0.0f);
}

int32_t WaveSpawnerIntroduction::bodyFrame(int32_t pass) { return kSpawnerIntroFirstFrame + kSpawnerIntroFrameStep * pass; }

void WaveSpawnerIntroduction::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float height = bounds.top - bounds.bottom;
    HelperGrid* lattices[LATTICES] = {};
    for (int32_t g = 0; g < LATTICES; ++g) {
        lattices[g] = createInOrder<HelperGrid>(
            new HelperGrid(), enemies, [](HelperGrid* h) { EnemyConstructRPC::send(h); },
            [g](HelperGrid* h) {
                // Size, orientation and sway are set first and the rebuild comes last. The knots
                // must be in place by the time buildBird asks for their positions.
                HelperGridSetGridSizeRPC::send(h, COLUMNS, ROWS, kSpawnerIntroLatticeSize, kSpawnerIntroLatticeSize);
                HelperGridSetKnotOrientationRPC::send(h, true, false);
                // The phase is 0 for the left lattice and PI for the right one, half a period
                // apart, hence the opposite sway.
                h->setWaveEffect(kSpawnerIntroSwayRate, PI * static_cast<float>(g), kSpawnerIntroSwayAmplitude,
                                 kSpawnerIntroSwayAcrossColumns, kSpawnerIntroSwayDownRows, kSpawnerIntroSwaySideways,
                                 kSpawnerIntroSwaySideways, kSpawnerIntroSwaySideways, kSpawnerIntroSwaySideways);
                HelperGridRebuildRPC::send(h);
                // Placed before it goes into the layer; no command: it stays.
                NavigatorJumpToRPC::send(h->navigator.get(), latticePosition(g), 0.0f, nullptr);
            });
        if (!lattices[g]) return;
    }
    // The portal goes into the enemies layer itself, while the birds are created without a parent
    // and reach the game through it.
    GroupSpawner* portal = createInOrder<GroupSpawner>(
        new GroupSpawner(), enemies,
        [](GroupSpawner* s) {
            GroupSpawnerConstructRPC::send(s, kSpawnerIntroFirstDelay, kSpawnerIntroPause, kSpawnerIntroSeparation, kSpawnerIntroBursts,
                                           kSpawnerIntroPerRelease);
        },
        [](GroupSpawner* s) { GroupSpawnerSetActiveLimitRPC::send(s, kSpawnerIntroResumeAt, kSpawnerIntroQuota); });
    if (!portal) return;
    // Sent for the portal alone; buildBird makes no such call for the birds.
    EnemySetLeaveAtWaveEndRPC::send(portal);
    Navigator* own = portal->navigator.get();
    // Measured from y = 0, so the field is taken to be centred on the origin. A height of 600
    // gives 300 x 1.15 = 345.
    const float top = static_cast<float>(static_cast<double>(height * 0.5f) * kSpawnerIntroDescentHeight);
    NavGotoBezier* descent = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kSpawnerIntroDescentRate, true); },
        [top](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, top, 0.0f), Vector(0.0f, kSpawnerIntroDescentArm, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, Vector(), Vector(0.0f, kSpawnerIntroArrivalArm, 0.0f));
        });
    if (!descent) return;
    NavigatorAppendCommandRPC::send(own, descent);
    NavSpin* spin =
        createInOrder<NavSpin>(new NavSpin(), nullptr, [](NavSpin* c) { NavSpinConstructRPC::send(c, kSpawnerIntroSpinRate); });
    if (!spin) return;
    // The blend is set once the spin is queued.
    NavigatorAppendCommandRPC::send(own, spin);
    NavSetInfluenceRPC::send(spin, kSpawnerIntroSpinCurve, kSpawnerIntroSpinBlendRate);
    // Pass, column, row, then the mirrored pair: left lattice, right lattice.
    for (int32_t e = 0; e < PASSES; ++e)
        for (int32_t c = 0; c < COLUMNS; ++c)
            for (int32_t r = 0; r < ROWS; ++r)
                for (int32_t g = 0; g < LATTICES; ++g)
                    if (!buildBird(portal, lattices[g], g, e, c, r)) return;
}

bool WaveSpawnerIntroduction::buildBird(GroupSpawner* portal, HelperGrid* lattice, int32_t g, int32_t e, int32_t c,
                                        int32_t r) {
    // Mirrors the column on the right lattice: c = 0 pairs column 0 with column 4, and c = 2 is
    // the middle of both. The mapping is one to one, so each pass still fills each knot once.
    const int32_t k = g == 0 ? c : COLUMNS - 1 - c;
    // The knot's place at build time. The lattice keeps swaying, so this point only aims the
    // fly-out, and the glue below follows the moving knot.
    const Vector target = lattice->getKnotPosition(k, r, nullptr, true) + latticePosition(g);
    Enemy* bird = nullptr;
    // Tests c rather than k, so both birds of a pair are of the same kind. Column 0, row 0 gets a
    // Razizor and column 1, row 0 a Chick.
    if ((r + c) % 2 == 0) {
        const int32_t frame = bodyFrame(e);
        bird = createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
            [frame](Razizor* z) {
                RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                RazizorSetLookModeRPC::send(z, Razizor::LOOK_AROUND);
            });
    } else {
        bird = createInOrder(new Chick(), nullptr, [](Chick* z) { ChickConstructRPC::send(z); });
    }
    if (!bird) return false;
    // The order of these calls has to keep the pairs adjacent, left bird then right, because the
    // portal releases two at a time.
    GroupSpawnerAddMemberRPC::send(portal, bird);
    Navigator* navigator = bird->navigator.get();
    // Direction from the origin, where the portal's descent ends, to the knot. A target at (200,
    // 50) gives about 0.245 radians and a starting arm of about (97, 24).
    const float theta = std::atan2(target.y, target.x);
    NavGotoBezier* flyOut = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* m) { NavMoveConstructRPC::send(m, kSpawnerIntroFlyOutRate, true); },
        [&](NavGotoBezier* m) {
            NavGotoBezierAddKnotRPC::send(
                m, Vector(), Vector(kSpawnerIntroFlyOutArm * std::cos(theta), kSpawnerIntroFlyOutArm * std::sin(theta), 0.0f));
            NavGotoBezierAddKnotRPC::send(m, target, Vector(0.0f, kSpawnerIntroFlyOutArm, 0.0f));
            // Stops the move at half its length, so the second knot shapes the curve but is not
            // reached on it.
            NavSetDurationRPC::send(m, kSpawnerIntroFlyOutDuration);
        });
    if (!flyOut) return false;
    NavigatorAppendCommandRPC::send(navigator, flyOut);
    // Takes the same k and r as the target above. With any other pair the bird would fly towards
    // one knot and then be pulled to another.
    NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* m) { NavGlueToGridConstructRPC::send(m, lattice, k, r, false); },
        [](NavGlueToGrid* m) { NavSetInfluenceRPC::send(m, kSpawnerIntroGlueCurve, kSpawnerIntroGlueBlendRate); });
    if (!glue) return false;
    NavigatorAppendCommandRPC::send(navigator, glue);
    return true;
}
