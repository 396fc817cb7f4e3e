#include "game/wavescripts/WaveSwimming5.h"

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
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSwimming5, CLASSID_WAVESWIMMING5)
OQA_WAVE_CREATE_RECORD(WaveSwimming5, 0xcbf1911d);

namespace {

// One school out at a time: the first at once, the next 1 to 8 s later or
// at once when none is left.
constexpr double kSwimmingFirstRelease = 0.0;
constexpr double kSwimmingSeparationMin = 1.0;
constexpr double kSwimmingSeparationMax = 8.0;
// Lattices of 2..8 columns and 2..4 rows, knots 60 across and 50 down.
constexpr int32_t kSwimmingColumnChoices = 7;
constexpr int32_t kSwimmingRowChoices = 3;
constexpr int32_t kSwimmingMinKnots = 2;
constexpr float kSwimmingColumnGap = 60.0f;
constexpr float kSwimmingRowGap = 50.0f;
// Fish-shaped: 0.6 of the height at the ends, up to 0.9 in the middle.
constexpr float kSwimmingProfileEnds = 0.6f;
constexpr float kSwimmingProfileBulge = 0.5f;
// Heights from a quarter of the half height below the centre to half of it above.
constexpr float kSwimmingBelow = -0.25f;
constexpr float kSwimmingSpan = 0.5f;
// The whole path in 16 s, fast in the middle and slow at the ends.
constexpr float kSwimmingPathRate = 0.0625f;
constexpr int32_t kSwimmingEasing = 11;
// Knots 1.1 half-widths out, an eighth of the width apart, 10 up or down;
// control offsets a sixth of a quarter width (to 0.333) along the way.
constexpr double kSwimmingReach = 1.1;
constexpr double kSwimmingStep = 0.125;
constexpr float kSwimmingWriggle = 10.0f;
constexpr double kSwimmingControl = 0.333 * 0.5;
constexpr double kSwimmingControlSpan = 0.25;
// Each inner column's chickens two body frames further back.
constexpr int32_t kSwimmingFrameStep = -2;

EnemyGroup* makeSwimmingGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveSwimming5::WaveSwimming5() : WaveScript(TEXT_WAVESWIMMING5, 0, true) {}

void WaveSwimming5::local_createWave(ReceivedPacket*) {
    GroupDelay* release = createInOrder(new GroupDelay(), layer(LAYER_ENEMIES), [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kSwimmingFirstRelease, kSwimmingSeparationMin, kSwimmingSeparationMax, 1, true);
    });
    if (!release) return;
    for (int32_t i = 0; i < SCHOOLS; ++i) {
        // The field as it is at each school's build.
        const Bounds bounds = playfieldBounds();
        if (!buildSchool(release, i, bounds.right - bounds.left, bounds.top - bounds.bottom)) return;
    }
}

std::vector<Vector> WaveSwimming5::pathKnots(float width, int32_t columns, float s, float yb) {
    const float halfWidth = width * 0.5f;
    const float a = kSwimmingColumnGap * 0.5f * static_cast<float>(columns - 1);
    const float d = static_cast<float>(width * kSwimmingStep);
    const double limit = kSwimmingReach * halfWidth + a;
    float x = static_cast<float>(-kSwimmingReach * halfWidth - a);
    std::vector<Vector> knots;
    for (int32_t k = 0; k < MAX_KNOTS; ++k) {
        knots.emplace_back(s * x, yb + (k % 2 == 0 ? -kSwimmingWriggle : kSwimmingWriggle), 0.0f);
        if (static_cast<double>(x) > limit) break;
        x += d;
    }
    return knots;
}

Vector WaveSwimming5::pathControl(float width, float s) {
    return Vector(static_cast<float>(s * kSwimmingControl * (width * kSwimmingControlSpan)), 0.0f, 0.0f);
}

bool WaveSwimming5::buildSchool(GroupDelay* release, int32_t i, float width, float height) {
    // Three shared draws: columns, rows, height.
    NetRandom& random = NetRole::getCurrent()->netRandom;
    const int32_t columns = random.getI(kSwimmingColumnChoices) + kSwimmingMinKnots;
    const int32_t rows = random.getI(kSwimmingRowChoices) + kSwimmingMinKnots;
    const float y0 = height * 0.5f * kSwimmingBelow;
    const float yb = y0 + random.getF(height * 0.5f * kSwimmingSpan - y0);
    EnemyGroup* school = makeSwimmingGroup();
    if (!school) return false;
    GroupDelayAddMemberRPC::send(release, school);
    EnemyGroup* fish = makeSwimmingGroup();
    if (!fish) return false;
    EnemyGroupAddMemberRPC::send(school, fish);
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [&](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, columns, rows, kSwimmingColumnGap * static_cast<float>(columns - 1),
                                           kSwimmingRowGap * static_cast<float>(rows - 1));
            HelperGridSetSineProfileRPC::send(g, kSwimmingProfileEnds, kSwimmingProfileEnds, kSwimmingProfileBulge);
            HelperGridRebuildRPC::send(g);
            HelperGridBindToGroupRPC::send(g, fish);
        });
    if (!lattice) return false;
    EnemyGroupAddMemberRPC::send(school, lattice);
    Navigator* navigator = lattice->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    // Even schools enter on the right and swim left, odd ones the other way.
    const float s = i % 2 == 0 ? -1.0f : 1.0f;
    NavGotoBezierOffset* path = createInOrder<NavGotoBezierOffset>(
        new NavGotoBezierOffset(), nullptr,
        [](NavGotoBezierOffset* c) { NavMoveConstructRPC::send(c, kSwimmingPathRate, true); },
        [&](NavGotoBezierOffset* c) {
            NavMoveSetCurveEasingRPC::send(c, kSwimmingEasing);
            const Vector control = pathControl(width, s);
            for (const Vector& knot : pathKnots(width, columns, s, yb)) NavGotoBezierAddKnotRPC::send(c, knot, control);
        });
    if (!path) return false;
    NavigatorAppendCommandRPC::send(navigator, path);
    if (!appendKill(navigator)) return false;
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            Enemy* bird = nullptr;
            if (c >= 1 && c <= columns - 2) {
                const int32_t frame = kSwimmingFrameStep * c;
                bird = createInOrder<Razizor>(
                    new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
                    [frame](Razizor* z) {
                        RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                        RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
                    });
            } else {
                bird = createInOrder(new Chick(), nullptr, [](Chick* z) { ChickConstructRPC::send(z); });
            }
            if (!bird) return false;
            EnemyGroupAddMemberRPC::send(fish, bird);
            NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* g) {
                NavGlueToGridConstructRPC::send(g, lattice, c, r, false);
            });
            if (!glue) return false;
            NavigatorAppendCommandRPC::send(bird->navigator.get(), glue);
        }
    return true;
}
