#include "game/wavescripts/WaveSpawnerCrossing.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/GroupSpawnerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"
#include "game/wavescripts/ShellWithPilot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSpawnerCrossing, CLASSID_WAVESPAWNERCROSSING)
OQA_WAVE_INTRO_RECORD(WaveSpawnerCrossing, 0x93151ecc);
OQA_WAVE_CREATE_RECORD(WaveSpawnerCrossing, 0x9e244365);

namespace {

// Portals cross a rectangle 70 units (at the wave's zoom) beyond the field.
constexpr float kCrossingMargin = 70.0f;
// One portal at once, the next 3 s after the previous.
constexpr double kCrossingFirstRelease = 0.0;
constexpr double kCrossingSeparation = 3.0;
// Lines point up within 45 degrees of vertical and pass through a point up
// to three quarters of the half-height from the centre.
constexpr float kCrossingDistance = 0.75f;
// Single releases, the first 3 s after the portal's own, then one every
// 0.5 to 1 s (the delay within a burst is never used).
constexpr int32_t kCrossingBurst = 1;
constexpr int32_t kCrossingPerRelease = 1;
constexpr double kCrossingFirstDrop = 3.0;
constexpr float kCrossingPauseMin = 0.5f;
constexpr float kCrossingPauseSpan = 0.5f;
constexpr double kCrossingWithinBurst = 1.0;
constexpr float kCrossingSpeed = 100.0f;
// Pilots wear one of 48 body frames.
constexpr int32_t kCrossingPilotFrames = 48;

}  // namespace

WaveSpawnerCrossing::WaveSpawnerCrossing() : WaveScript(TEXT_WAVESPAWNERCROSSING) {}

void WaveSpawnerCrossing::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    // One screen height below the centre, half the screen width wide: only
    // its upper arc shows, across the bottom.
    const float y = -static_cast<float>(graphics->logicalHeight) * zoom;
    const float radius = static_cast<float>(graphics->logicalWidth / 2);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, y, 0.0f), radius, true);
}

void WaveSpawnerCrossing::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float m = zoom * kCrossingMargin;
    const RectF crossing{bounds.left - m, bounds.top + m, bounds.right + m, bounds.bottom - m};
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    GroupDelay* release = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kCrossingFirstRelease, kCrossingSeparation, kCrossingSeparation, 1, false);
    });
    if (!release) return;
    for (int32_t i = 0; i < PORTALS; ++i)
        if (!buildPortal(release, i, crossing, halfHeight)) return;
}

bool WaveSpawnerCrossing::buildPortal(GroupDelay* release, int32_t i, const RectF& crossing, float halfHeight) {
    NetRandom& random = NetRole::getCurrent()->netRandom;
    const float a = random.getF(HALF_PI) + QUARTER_PI;
    const float d = random.getF(halfHeight * kCrossingDistance);
    const Vector through(std::cos(a) * d, std::sin(a) * d, 0.0f);
    const Vector left = Global::rayToRectEdge(crossing, through, a + HALF_PI);
    const Vector right = Global::rayToRectEdge(crossing, through, a - HALF_PI);
    // Even portals cross from right to left, odd ones from left to right.
    const bool bFromRight = i % 2 == 0;
    const Vector start = bFromRight ? right : left;
    const Vector end = bFromRight ? left : right;
    GroupSpawner* portal = createInOrder(new GroupSpawner(), nullptr, [&random](GroupSpawner* s) {
        // Drawn once registered, before the construct call.
        const float pause = kCrossingPauseMin + random.getF(kCrossingPauseSpan);
        GroupSpawnerConstructRPC::send(s, kCrossingFirstDrop, pause, kCrossingWithinBurst, kCrossingBurst,
                                       kCrossingPerRelease);
    });
    if (!portal) return false;
    GroupDelayAddMemberRPC::send(release, portal);
    Navigator* navigator = portal->navigator.get();
    NavigatorJumpToRPC::send(navigator, start, 0.0f, nullptr);
    NavGotoPoint* glide = createInOrder(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, kCrossingSpeed, false, end);
    });
    if (!glide) return false;
    NavigatorAppendCommandRPC::send(navigator, glide);
    // A chick, two shells, a chick.
    for (int32_t k = 0; k < MEMBERS; ++k) {
        Enemy* member = nullptr;
        if (k == 0 || k == MEMBERS - 1)
            member = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        else
            member = makeShellWithPilot([&random] { return random.getI(kCrossingPilotFrames); });
        if (!member) return false;
        GroupSpawnerAddMemberRPC::send(portal, member);
        NavigatorSetOrientationRPC::send(member->navigator.get(), 0);
    }
    return true;
}
