#include "game/wavescripts/WaveAmphitheatre.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavPathQueueRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveAmphitheatre, CLASSID_WAVEAMPHITHEATRE)
OQA_WAVE_CREATE_RECORD(WaveAmphitheatre, 0x3e8f26f9);

namespace {

// The path's length is 1.15 half heights; its lower end stands 10 units up.
constexpr double kAmphitheatrePathReach = 1.15;
constexpr float kAmphitheatrePathFoot = 10.0f;
// Arches wait 1.6 half heights up, above the top edge.
constexpr double kAmphitheatreWaitHeight = 1.6;
// The smallest radius, and each next arch a fifth of the path's length wider.
constexpr double kAmphitheatreFirstRadius = 100.0;
// Birds stand about this far apart along their arch.
constexpr float kAmphitheatreBirdSpacing = 60.0f;
// Places in the queue a quarter of the path apart; each taken over 1 s on
// curve 6, and taken anew every second.
constexpr float kAmphitheatrePlaceSpacing = 0.25f;
constexpr int32_t kAmphitheatrePlaceCurve = 6;
constexpr float kAmphitheatrePlaceRate = 1.0f;
constexpr double kAmphitheatrePlaceTime = 1.0;
// Navigator: drop the jump once, then repeat the two queue commands; the
// group never turns.
constexpr int32_t kAmphitheatreLoopAfterJump = 2;
constexpr int32_t kAmphitheatreNeverTurn = 0;
// Chickens' body frames: 12, then 8 more every second arch.
constexpr int32_t kAmphitheatreFirstBodyFrame = 12;

EnemyGroup* makeAmphitheatreGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveAmphitheatre::WaveAmphitheatre() : WaveScript(TEXT_WAVEAMPHITHEATRE) {}

float WaveAmphitheatre::archRadius(int32_t arch, float halfHeight) {
    return static_cast<float>(kAmphitheatreFirstRadius + arch * (kAmphitheatrePathReach * halfHeight / 5.0));
}

int32_t WaveAmphitheatre::archBirds(float radius) {
    return static_cast<int32_t>(radius * HALF_PI / kAmphitheatreBirdSpacing + 1.0f);
}

void WaveAmphitheatre::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // A still, straight vertical path from 10 units up to 1.15 half heights.
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), helpers,
                                           [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f); });
    if (!path) return;
    const float reach = static_cast<float>(kAmphitheatrePathReach * halfHeight);
    const Vector control(0.0f, static_cast<float>(kAmphitheatrePathReach * halfHeight / 3.0), 0.0f);
    HelperBezierPathAddKnotRPC::send(path, Vector(0.0f, kAmphitheatrePathFoot, 0.0f), control);
    HelperBezierPathAddKnotRPC::send(path, Vector(0.0f, reach, 0.0f), control);
    // Four arches out at a time.
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, ON_STAGE); });
    if (!queue) return;
    for (int32_t arch = 0; arch < ARCHES; ++arch)
        if (!buildArch(queue, path, arch, halfHeight)) return;
}

bool WaveAmphitheatre::buildArch(GroupFirstN* queue, HelperBezierPath* path, int32_t arch, float halfHeight) {
    // The arch group waits above the top edge, never turning.
    EnemyGroup* archGroup = makeAmphitheatreGroup();
    if (!archGroup) return false;
    GroupFirstNAddMemberRPC::send(queue, archGroup);
    Navigator* navigator = archGroup->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kAmphitheatreLoopAfterJump);
    NavigatorSetOrientationRPC::send(navigator, kAmphitheatreNeverTurn);
    const Vector waiting(0.0f, static_cast<float>(kAmphitheatreWaitHeight * halfHeight), 0.0f);
    NavigatorJumpToRPC::send(navigator, waiting, 0.0f, nullptr);
    // Two queue commands, alternating for ever.
    if (!appendQueuePlace(archGroup, path) || !appendQueuePlace(archGroup, path)) return false;
    // The birds on a quarter circle whose apex is the group's point.
    const float radius = archRadius(arch, halfHeight);
    const int32_t n = archBirds(radius);
    const bool bChickens = arch % 2 != 0;
    const int32_t frame = kAmphitheatreFirstBodyFrame + 4 * (arch & ~1);
    for (int32_t i = 0; i < n; ++i) {
        const float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const float angle = along * HALF_PI - QUARTER_PI + HALF_PI;
        Enemy* bird = nullptr;
        if (bChickens) {
            bird = createZigZagRazizor(frame);
        } else {
            bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        }
        if (!bird) return false;
        EnemyGroupAddMemberRPC::send(archGroup, bird);
        const Vector place(radius * std::cos(angle), radius * std::sin(angle) - radius, 0.0f);
        NavigatorJumpToRPC::send(bird->navigator.get(), place, angle, archGroup);
    }
    return true;
}

bool WaveAmphitheatre::appendQueuePlace(EnemyGroup* archGroup, HelperBezierPath* path) {
    NavPathQueue* place = createInOrder<NavPathQueue>(
        new NavPathQueue(), nullptr,
        [path](NavPathQueue* c) { NavPathQueueConstructRPC::send(c, path, 0.0f, kAmphitheatrePlaceSpacing); },
        [](NavPathQueue* c) {
            NavSetInfluenceRPC::send(c, kAmphitheatrePlaceCurve, kAmphitheatrePlaceRate);
            NavSetDurationRPC::send(c, kAmphitheatrePlaceTime);
        });
    if (!place) return false;
    NavigatorAppendCommandRPC::send(archGroup->navigator.get(), place);
    return true;
}
