/*
 * Fills one GroupDelay with squares, each an outer group that holds an inner group of birds plus
 * the lattice they are glued to. The lattice alone has a route and the birds follow their knots,
 * so one navigator steers a whole square. Each place comes from the shared random generator, two
 * draws per square in a fixed order; changing their number or order shifts the results of later
 * draws. Building goes from the outside in, as each object needs its group or lattice first.
 */
#include "game/wavescripts/Wave3x3Squares.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave3x3Squares, CLASSID_WAVE3X3SQUARES)
OQA_WAVE_CREATE_RECORD(Wave3x3Squares, 0x02e0f19f);

namespace {

// One square out at a time, the next 1 to 3 s later or at once when none is left.
constexpr double kSquaresFirstRelease = 0.0;
constexpr double kSquaresSeparationMin = 1.0;
constexpr double kSquaresSeparationMax = 3.0;
// Places: x within 0.75 of the half width either side, y from 0.25 of the
// half height below the centre to 0.5 above it.
constexpr float kSquaresPlaceReachX = 0.75f;
constexpr float kSquaresPlaceBelow = 0.25f;
constexpr float kSquaresPlaceSpanY = 0.75f;
// Squares wait 1.35 half heights up and leave 1.25 half widths out.
constexpr double kSquaresStartHeight = 1.35;
// At a field width of 800 this is x = 500 against an edge at 400; at a height of 600 the squares
// wait at y = 405 against an edge at 300.
constexpr double kSquaresExitReach = 1.25;
// A 120-unit lattice; knots on an ellipse 20 by 5, one turn per second, an
// eighth of a turn of phase per knot across and down.
constexpr float kSquaresLatticeSize = 120.0f;
constexpr double kSquaresSwayRate = static_cast<double>(TWO_PI);
constexpr float kSquaresSwayRadius = 20.0f;
constexpr float kSquaresSwayPhaseStep = QUARTER_PI;
constexpr float kSquaresSwayFlatten = 0.25f;
// Down, a rest, out: 100 units per second.
constexpr float kSquaresSpeed = 100.0f;
constexpr double kSquaresRest = 1.0;
// The armoured middle column: the second-to-last body picture, the fourth face.
constexpr int32_t kSquaresMetalFrame = -2;
constexpr int32_t kSquaresMiddleColumn = 1;

// Made outside any layer; the caller hooks the group into its parent with an AddMember call.
EnemyGroup* makeSquaresGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

// The false makes the speed units per second, so a leg lasts as long as its distance asks: falling
// from 405 to 150 takes 2.55 s.
NavGotoPoint* makeSquaresLeg(const Vector& target) {
    return createInOrder<NavGotoPoint>(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, kSquaresSpeed, false, target);
    });
}

}  // namespace

Wave3x3Squares::Wave3x3Squares() : WaveScript(TEXT_WAVE3X3SQUARES, 0, true) {}

void Wave3x3Squares::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    // The release group alone goes into the enemy layer; groups, lattices and birds are created
    // with no parent and come in through membership.
    GroupDelay* release = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kSquaresFirstRelease, kSquaresSeparationMin, kSquaresSeparationMax, 1, true);
    });
    if (!release) return;
    for (int32_t s = 0; s < SQUARES; ++s)
        if (!buildSquare(release, s, width, height)) return;
}

bool Wave3x3Squares::buildSquare(GroupDelay* release, int32_t s, float width, float height) {
    // Two shared draws, x first.
    NetRandom& random = NetRole::getCurrent()->netRandom;
    // Separate statements fix the order of the draws; inside one argument list C++ would leave it
    // open. On a field 800 by 600, x runs from -300 to 300 and y from -75 to 150.
    const float x = -kSquaresPlaceReachX * width / 2.0f + random.getF(kSquaresPlaceReachX * width);
    const float y = -kSquaresPlaceBelow * height / 2.0f + random.getF(kSquaresPlaceSpanY * height / 2.0f);
    EnemyGroup* outer = makeSquaresGroup();
    if (!outer) return false;
    // The release counts the outer group as one member, so the lattice and its birds come out
    // together.
    GroupDelayAddMemberRPC::send(release, outer);
    EnemyGroup* inner = makeSquaresGroup();
    if (!inner) return false;
    EnemyGroupAddMemberRPC::send(outer, inner);
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [inner](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, SIDE, SIDE, kSquaresLatticeSize, kSquaresLatticeSize);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            const MeshSkin::Pair flat{1.0f, kSquaresSwayFlatten};
            g->setWaveEffect(kSquaresSwayRate, 0.0f, kSquaresSwayRadius, kSquaresSwayPhaseStep, kSquaresSwayPhaseStep,
                             flat, flat, flat, flat);
            HelperGridRebuildRPC::send(g);
            // Bound to the inner group, which holds just the birds; the outer one also gets the
            // lattice itself as a member.
            HelperGridBindToGroupRPC::send(g, inner);
        });
    if (!lattice) return false;
    EnemyGroupAddMemberRPC::send(outer, lattice);
    Navigator* navigator = lattice->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    NavigatorJumpToRPC::send(navigator, Vector(x, static_cast<float>(kSquaresStartHeight * height / 2.0f), 0.0f),
                             0.0f, nullptr);
    // Down onto the place, a rest, out sideways at the same height, removed.
    NavGotoPoint* down = makeSquaresLeg(Vector(x, y, 0.0f));
    if (!down) return false;
    NavigatorAppendCommandRPC::send(navigator, down);
    NavDelay* rest = createInOrder<NavDelay>(new NavDelay(), nullptr,
                                             [](NavDelay* c) { NavDelayConstructRPC::send(c, kSquaresRest); });
    if (!rest) return false;
    NavigatorAppendCommandRPC::send(navigator, rest);
    // -1 for even s, +1 for odd, wherever the square came down. With x = 300 on a field 800 wide,
    // an even square crosses 800 units to -500 in 8 s, an odd one 200 units to 500 in 2 s.
    const double side = 2 * (s % 2) - 1;
    NavGotoPoint* out = makeSquaresLeg(Vector(static_cast<float>(side * kSquaresExitReach * width / 2.0f), y, 0.0f));
    if (!out) return false;
    NavigatorAppendCommandRPC::send(navigator, out);
    // Last in the lattice's list, so it is reached only after the way out is flown.
    if (!appendKill(navigator)) return false;
    for (int32_t i = 0; i < SIDE; ++i)
        for (int32_t j = 0; j < SIDE; ++j) {
            Enemy* bird = nullptr;
            // i is the column, so three armoured birds stand one above the other with three chicks
            // on either side.
            if (i == kSquaresMiddleColumn) {
                bird = createInOrder<RazizorMetal>(
                    new RazizorMetal(), nullptr, [](RazizorMetal* r) { RazizorConstructRPC::send(r); },
                    [](RazizorMetal* r) {
                        RazizorSetBodySkinRPC::send(r, Razizor::BODY_METAL, kSquaresMetalFrame);
                        RazizorSetFaceSkinRPC::send(r, Razizor::FACE_FOURTH);
                        RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                    });
            } else {
                bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
            }
            if (!bird) return false;
            EnemyGroupAddMemberRPC::send(inner, bird);
            NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* c) {
                NavGlueToGridConstructRPC::send(c, lattice, i, j, false);
            });
            if (!glue) return false;
            // The glue is the bird's sole command; descent, rest and exit reach it through the
            // lattice.
            NavigatorAppendCommandRPC::send(bird->navigator.get(), glue);
        }
    return true;
}
