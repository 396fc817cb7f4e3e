#include "game/wavescripts/WaveCornFireworks.h"

#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/CornFirework.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveCornFireworks, CLASSID_WAVECORNFIREWORKS)
OQA_WAVE_INTRO_RECORD(WaveCornFireworks, 0xec98b7f2);
OQA_WAVE_CREATE_RECORD(WaveCornFireworks, 0x168bfe4b);

namespace {

// The danger ring: a screen height below the centre, half the screen wide.
constexpr float kFireworksScroll = -HALF_PI;
// One firework at a time, the first at once, the next 0.1 to 3 s later.
constexpr int32_t kFireworksBatch = 1;
constexpr double kFireworksFirstDelay = 0.0;
constexpr double kFireworksGapMin = 0.1;
constexpr double kFireworksGapMax = 3.0;
// Size 0.65 plus up to 0.35 (1 - 0.65 as floats), the burst trail 30 plus up to 30.
constexpr float kFireworksScale = 0.65f;
constexpr float kFireworksScaleRange = 1.0f - kFireworksScale;
constexpr float kFireworksTrail = 30.0f;
// Targets from a quarter height below the centre to the top edge.
constexpr float kFireworksTargetLow = 0.25f;
constexpr float kFireworksTargetSpan = 0.75f;
// Starts 128 below the bottom edge; the flight takes 4 s, leaving straight
// up and arriving straight down, half a height out.
constexpr float kFireworksStartDrop = 128.0f;
constexpr float kFireworksFlightRate = 0.25f;

}  // namespace

WaveCornFireworks::WaveCornFireworks() : WaveScript(TEXT_WAVECORNFIREWORKS) {}

void WaveCornFireworks::local_showIntro() {
    Wave::local_showIntro();
    scrollAngle = kFireworksScroll;
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    const float y = -static_cast<float>(graphics->logicalHeight) * zoom;
    const float radius = static_cast<float>(graphics->logicalWidth / 2);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, y, 0.0f), radius, false);
}

void WaveCornFireworks::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    GroupDelay* release = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, kFireworksFirstDelay, kFireworksGapMin, kFireworksGapMax, kFireworksBatch,
                                     false);
    });
    if (!release) return;
    for (int32_t n = 0; n < FIREWORKS; ++n)
        if (!buildFirework(release, width, height)) return;
}

bool WaveCornFireworks::buildFirework(GroupDelay* release, float width, float height) {
    // Four shared draws before the firework is made: target x and y, start x, size.
    NetRandom& random = NetRole::getCurrent()->netRandom;
    const float r1 = random.getF(1.0f);
    const float r2 = random.getF(1.0f);
    const float r3 = random.getF(1.0f);
    const float r4 = random.getF(1.0f);
    const float span = kFireworksTargetSpan * height;
    const Vector target(-width / 2.0f + r1 * width, -height * kFireworksTargetLow + r2 * span, 0.0f);
    const Vector start(-width / 2.0f + r3 * width, -height / 2.0f - kFireworksStartDrop, 0.0f);
    CornFirework* firework = createInOrder<CornFirework>(new CornFirework(), nullptr, [&](CornFirework* f) {
        f->construct(kFireworksScale + kFireworksScaleRange * r4, target, kFireworksTrail + kFireworksTrail * r4);
    });
    if (!firework) return false;
    GroupDelayAddMemberRPC::send(release, firework);
    NavGotoBezier* flight = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr,
        [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kFireworksFlightRate, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, start, Vector(0.0f, height / 2.0f, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, target, Vector(0.0f, -height / 2.0f, 0.0f));
        });
    if (!flight) return false;
    NavigatorAppendCommandRPC::send(firework->navigator.get(), flight);
    return true;
}
