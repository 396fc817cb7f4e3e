#include "game/wavescripts/Wave360Crossing.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave360Crossing, CLASSID_WAVE360CROSSING)
OQA_WAVE_INTRO_RECORD(Wave360Crossing, 0xcb412fc5);
OQA_WAVE_CREATE_RECORD(Wave360Crossing, 0xa1f44efe);

namespace {

// The danger rings: 0.4 screen widths either side, 0.4 screen heights down
// (at the wave's zoom), radius 200.
constexpr float kAllSidesRingReach = 0.4f;
constexpr float kAllSidesRingRadius = 200.0f;
// Lines run edge to edge of the field grown by 50 units (at the wave's zoom).
constexpr float kAllSidesMargin = 50.0f;
// One enemy out at once, the next 1 to 2 s later, or at once when none is
// left in play.
constexpr double kAllSidesFirstRelease = 0.0;
constexpr double kAllSidesSeparationMin = 1.0;
constexpr double kAllSidesSeparationMax = 2.0;
// Line angles span three quarter turns from -pi/4, so travel is never
// within 45 degrees of straight up; offsets up to half the half-height.
constexpr float kAllSidesAngleSpan = THREE_HALF_PI;
constexpr float kAllSidesAngleStart = -QUARTER_PI;
constexpr float kAllSidesOffsetShare = 0.5f;
// Fast at both ends, slow across the middle, 100 units per second on average.
constexpr float kAllSidesSpeed = 100.0f;
constexpr int32_t kAllSidesEasing = 11;

}  // namespace

Wave360Crossing::Wave360Crossing() : WaveScript(TEXT_WAVE360CROSSING, 0, true) {}

void Wave360Crossing::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    const float x = kAllSidesRingReach * static_cast<float>(graphics->logicalWidth) * zoom;
    const float y = -kAllSidesRingReach * static_cast<float>(graphics->logicalHeight) * zoom;
    WaveShowZoneMarkerRPC::send(this, Vector(-x, y, 0.0f), kAllSidesRingRadius, false);
    WaveShowZoneMarkerRPC::send(this, Vector(x, y, 0.0f), kAllSidesRingRadius, false);
}

void Wave360Crossing::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float m = kAllSidesMargin * zoom;
    const RectF rect{bounds.left - m, bounds.top + m, bounds.right + m, bounds.bottom - m};
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    GroupDelay* release = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kAllSidesFirstRelease, kAllSidesSeparationMin, kAllSidesSeparationMax, 1,
                                     true);
    });
    if (!release) return;
    for (int32_t k = 0; k < ENEMIES; ++k)
        if (!buildEnemy(release, k, rect, halfHeight)) return;
}

Wave360Crossing::Line Wave360Crossing::crossingLine(const RectF& rect, float a, float r) {
    const Vector through(r * std::cos(a + HALF_PI), r * std::sin(a + HALF_PI), 0.0f);
    return Line{Global::rayToRectEdge(rect, through, a), Global::rayToRectEdge(rect, through, a + PI)};
}

bool Wave360Crossing::buildEnemy(GroupDelay* release, int32_t k, const RectF& rect, float halfHeight) {
    // Two shared draws, angle first.
    NetRandom& random = NetRole::getCurrent()->netRandom;
    const float a = random.getF(kAllSidesAngleSpan) + kAllSidesAngleStart;
    const float r = random.getF(halfHeight * kAllSidesOffsetShare);
    const Line line = crossingLine(rect, a, r);
    Enemy* enemy = nullptr;
    if (k % 2 == 0)
        enemy = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    else
        enemy = createInOrder(new UfoSaucerRazizor(), nullptr,
                              [](UfoSaucerRazizor* u) { UfoSaucerRazizorConstructRPC::send(u); });
    if (!enemy) return false;
    GroupDelayAddMemberRPC::send(release, enemy);
    Navigator* navigator = enemy->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    NavigatorJumpToRPC::send(navigator, line.start, 0.0f, nullptr);
    NavGotoPoint* cross = createInOrder<NavGotoPoint>(
        new NavGotoPoint(), nullptr,
        [&line](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, kAllSidesSpeed, false, line.end); },
        [](NavGotoPoint* c) { NavMoveSetCurveEasingRPC::send(c, kAllSidesEasing); });
    if (!cross) return false;
    NavigatorAppendCommandRPC::send(navigator, cross);
    return appendKill(navigator) != nullptr;
}
