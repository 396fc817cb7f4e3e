/*
 * Sets up fourteen groups, each a vertical column of up to seven birds, and one releaser that lets
 * the groups go one at a time. A column flies in as one body: its group holds the curved entry,
 * while the birds only wobble round their slots, attached to the group. What a slot holds is
 * decided apart from the flight, so the pattern can change without touching the moves. The
 * releaser must exist first, and the order in which columns are added to it pairs the left and
 * right sides. A refused object ends the build at once.
 */
#include "game/wavescripts/WaveClassic2Squares.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/AstronautRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveClassic2Squares, CLASSID_WAVECLASSIC2SQUARES)
OQA_WAVE_CREATE_RECORD(WaveClassic2Squares, 0x2c436f55);

namespace {

// One column out every 0.1 s, the first at once.
constexpr double kSquaresColumnGap = 0.1;
// Places from 0.8 half widths out on either side towards the centre, in
// thirteenths; all at a quarter half height up.
constexpr double kSquaresPlaceReach = 0.8;
constexpr float kSquaresPlaceSteps = 13.0f;
constexpr double kSquaresPlaceHeight = 0.25;
// The entry: from 1.15 half heights up, leaving downwards half a half
// height long, ending outwards half a half width long; the whole curve at
// 0.35 per second on the sine easing.
constexpr double kSquaresEntryHeight = 1.15;
constexpr double kSquaresEntryPull = -0.5;
constexpr double kSquaresEntryArm = -0.5;
constexpr float kSquaresEntrySpeed = 0.35f;
constexpr int32_t kSquaresEntryEasing = 6;
// Slots: odd ones stand 20 outwards; a half height tall in sixths.
constexpr float kSquaresOddSlotOffset = 20.0f;
constexpr float kSquaresSlotSteps = 6.0f;
// Each bird's figure: size 10, a cycle in 4 s, for good.
constexpr float kSquaresWobbleSize = 10.0f;
constexpr float kSquaresWobbleSpeed = 0.25f;

struct Halves {
    float width;
    float height;
};

// The play field's half width and half height, read anew.
Halves squaresHalves() {
    const WaveScript::Bounds b = WaveScript::playfieldBounds();
    return {(b.right - b.left) * 0.5f, (b.top - b.bottom) * 0.5f};
}

}  // namespace

// Cuts a hole of three columns by three slots into the middle of each seven by seven block.
// Columns alternate sides, so 4, 6 and 8 are the third to fifth from the left and 5, 7 and 9 the
// same from the right. Columns 6 and 7 at slot 3 are the two centres.
WaveClassic2Squares::Slot WaveClassic2Squares::slotContent(int32_t column, int32_t slot) {
    const bool bHole = column >= 4 && column <= 9 && slot >= 2 && slot <= 4;
    if (!bHole) return SLOT_CHICK;
    return slot == 3 && (column == 6 || column == 7) ? SLOT_ASTRONAUT : SLOT_EMPTY;
}

WaveClassic2Squares::WaveClassic2Squares() : WaveScript(TEXT_WAVECLASSIC2SQUARES) {}

void WaveClassic2Squares::local_createWave(ReceivedPacket*) {
    GroupDelay* releaser = createInOrder(new GroupDelay(), layer(LAYER_ENEMIES), [](GroupDelay* d) {
        GroupDelayConstructRPC::send(d, 0.0, kSquaresColumnGap, kSquaresColumnGap, 1, false);
    });
    if (!releaser) return;
    for (int32_t i = 0; i < COLUMNS; ++i)
        if (!buildColumn(releaser, i)) return;
}

bool WaveClassic2Squares::buildColumn(GroupDelay* releaser, int32_t i) {
    EnemyGroup* column = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!column) return false;
    GroupDelayAddMemberRPC::send(releaser, column);
    // Even columns go left, odd ones right, the outermost pair first.
    const float sgn = i % 2 == 0 ? 1.0f : -1.0f;
    // Integer division gives both columns of a pair the same step. With a half width of 400, pair
    // 0 lands at -320 and 320, pair 6 at about -25 and 25. Thirteen steps are the gaps between
    // fourteen columns, so the two innermost columns stand as far apart as other neighbours.
    const float t = static_cast<float>(i / 2) / kSquaresPlaceSteps;
    Halves half = squaresHalves();
    const float a = static_cast<float>(-kSquaresPlaceReach * half.width);
    const float b = static_cast<float>(kSquaresPlaceReach * half.width);
    const float x = ((b - a) * t + a) * sgn;
    NavGotoBezier* entry = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kSquaresEntrySpeed, true); },
        [&](NavGotoBezier* c) {
            half = squaresHalves();
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, static_cast<float>(kSquaresEntryHeight * half.height), 0.0f),
                                          Vector(0.0f, static_cast<float>(kSquaresEntryPull * half.height), 0.0f));
            half = squaresHalves();
            NavGotoBezierAddKnotRPC::send(c, Vector(x, static_cast<float>(kSquaresPlaceHeight * half.height), 0.0f),
                                          Vector(static_cast<float>(kSquaresEntryArm * sgn * half.width), 0.0f, 0.0f));
            NavMoveSetCurveEasingRPC::send(c, kSquaresEntryEasing);
        });
    if (!entry) return false;
    NavigatorAppendCommandRPC::send(column->navigator.get(), entry);
    for (int32_t j = 0; j < SLOTS; ++j) {
        const Slot content = slotContent(i, j);
        // A hole makes no object, yet j still counts, so the birds above it keep their height.
        if (content == SLOT_EMPTY) continue;
        Enemy* bird = nullptr;
        if (content == SLOT_ASTRONAUT)
            bird = createInOrder(new Astronaut(), nullptr, [](Astronaut* e) { AstronautConstructRPC::send(e); });
        else
            bird = createInOrder(new Chick(), nullptr, [](Chick* e) { ChickConstructRPC::send(e); });
        if (!bird) return false;
        Navigator* navigator = bird->navigator.get();
        NavigatorSetOrientationRPC::send(navigator, 1);
        const float quarter = squaresHalves().height * 0.5f;
        // Slots count from the bottom up: with a half height of 300, quarter is 150 and slots 0, 3
        // and 6 lie at -150, 0 and 150. The column itself ends at a height of 75, so its birds
        // span -75 to 225. The offset of 20 has the same sign in every column.
        const Vector slot(j % 2 == 1 ? kSquaresOddSlotOffset : 0.0f,
                          -quarter + (quarter - (-quarter)) * static_cast<float>(j) / kSquaresSlotSteps, 0.0f);
        NavigatorJumpToRPC::send(navigator, slot, 0.0f, nullptr);
        EnemyGroupAddMemberRPC::send(column, bird);
        // The wobble is tied to the column, whose entry then carries the bird in; the bird has no
        // path of its own across the field.
        NavLissajous* wobble = createInOrder<NavLissajous>(
            new NavLissajous(), nullptr,
            [](NavLissajous* l) {
                NavLissajousConstructRPC::send(l, kSquaresWobbleSize, kSquaresWobbleSpeed, 0.0f, 0.0f);
            },
            [column](NavLissajous* l) { NavSetAttachedFormationRPC::send(l, column); });
        if (!wobble) return false;
        NavigatorAppendCommandRPC::send(navigator, wobble);
    }
    return true;
}
