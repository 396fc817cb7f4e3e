/*
 * Sets up rows of egg shells that ride their own roads while the whole block sways. One dummy
 * enemy carries the block's motion: each shell takes its place on its row's road and is linked to
 * the dummy as its formation, so moving the dummy moves the rows. Creation runs from the dummy and
 * its program to each row's road and then its shells, some of which get a saucer before they join
 * the enemies layer. A step that gets no object back ends the build at once, and what was built
 * before it stays.
 */
#include "game/wavescripts/WaveHighwayFromQV4.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/enemies/UfoSaucerAlienRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavAttackRPCs.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/ShellWithPilot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveHighwayFromQV4, CLASSID_WAVEHIGHWAYFROMQV4)
OQA_WAVE_CREATE_RECORD(WaveHighwayFromQV4, 0x6bc484a2);

namespace {

// The block tilts slightly with its heading; it drops its start once and
// then laps its figure-eight for ever, one lap in 8 s, 100 units either
// side, blended in from 1.15 half heights up over the first lap.
constexpr int32_t kQv4BlockOrientation = 4;
constexpr int32_t kQv4BlockLoop = 2;
constexpr double kQv4BlockStartHeight = 1.15;
constexpr float kQv4SwayRate = 0.125f;
constexpr float kQv4SwayHalfWidth = 100.0f;
constexpr float kQv4SwayArm = -100.0f;
constexpr int32_t kQv4SwayBlendCurve = 3;
constexpr float kQv4SwayBlendRate = 0.125f;
// Roads: straight chords 0.75 widths either side, the phase 0.1 per second
// wrapping at the end; knots' arms 100 along the row's direction.
constexpr int32_t kQv4RoadStyle = 1;
// One lap takes 10 s over a road 1.5 widths long, so at a width of 800 a shell covers 1200 units
// at about 120 a second.
constexpr float kQv4RoadPhaseRate = 0.1f;
// More than 0.5, so the road's ends lie past the side edges and the wrap from end to start happens
// outside the field. At a width of 800 the ends are at -600 and 600 against edges at -400 and 400,
// which leaves room for the 100 units of sway.
constexpr float kQv4RoadReach = 0.75f;
constexpr float kQv4RoadArm = 100.0f;
// Rows 200 / 3 apart from y 220 down.
constexpr float kQv4TopRow = 220.0f;
constexpr float kQv4RowSpan = 200.0f;
// Minus the number of gaps between the rows, so it has to follow ROWS; the sign puts later rows
// lower.
constexpr float kQv4RowSteps = -3.0f;
// Shells at full size without a floating coin, always upright, an eighth
// of the road apart.
constexpr int32_t kQv4ShellCoin = 0;
constexpr float kQv4ShellScale = 1.0f;
constexpr int32_t kQv4ShellOrientation = 0;
// Eight shells times 0.125 fill the looping road exactly once. Another SHELLS_PER_ROW needs
// another spacing, or the wrap shows a gap or an overlap.
constexpr float kQv4ShellSpacing = 0.125f;
// The saucer leans with its heading; after the hold and the wait it repeats
// warning, beam and hop for ever: a second each for the first three.
constexpr int32_t kQv4SaucerOrientation = 2;
constexpr int32_t kQv4SaucerLoop = 3;
constexpr double kQv4SaucerWait = 1.0;
constexpr double kQv4SaucerAttackSeconds = 1.0;

}  // namespace

WaveHighwayFromQV4::WaveHighwayFromQV4() : WaveScript(TEXT_WAVEHIGHWAYFROMQV4) {}

void WaveHighwayFromQV4::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    DummyEnemy* block = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!block) return;
    Navigator* anchor = block->navigator.get();
    NavigatorSetOrientationRPC::send(anchor, kQv4BlockOrientation);
    NavigatorSetLoopModeRPC::send(anchor, kQv4BlockLoop);
    // At a field height of 600 this is 300 * 1.15 = 345. The rows are offset from it, so even the
    // lowest, at y 20, begins at 365, above the top edge at 300.
    const float startY = static_cast<float>(static_cast<double>(height / 2.0f) * kQv4BlockStartHeight);
    NavigatorJumpToRPC::send(anchor, Vector(0.0f, startY, 0.0f), 0.0f, nullptr);
    NavGotoBezier* sway = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kQv4SwayRate, true); },
        [](NavGotoBezier* c) {
            // The same downward arm on both knots makes the path cross itself between them, which
            // gives the eight; opposite arms would give a plain ring.
            const Vector arm(0.0f, kQv4SwayArm, 0.0f);
            NavGotoBezierAddKnotRPC::send(c, Vector(kQv4SwayHalfWidth, 0.0f, 0.0f), arm);
            NavGotoBezierAddKnotRPC::send(c, Vector(-kQv4SwayHalfWidth, 0.0f, 0.0f), arm);
            NavGotoBezierCloseLoopRPC::send(c);
            NavSetInfluenceRPC::send(c, kQv4SwayBlendCurve, kQv4SwayBlendRate);
        });
    if (!sway) return;
    // Queued after the jump, because the start is dropped once and only the sway goes on
    // repeating.
    NavigatorAppendCommandRPC::send(anchor, sway);
    for (int32_t row = 0; row < ROWS; ++row)
        if (!buildRow(enemies, helpers, block, row, width)) return;
}

bool WaveHighwayFromQV4::buildRow(OqaBase* enemies, OqaBase* helpers, DummyEnemy* block, int32_t row, float width) {
    const float sigma = row % 2 == 0 ? 1.0f : -1.0f;
    // Rows 0 to 3 come out at y 220, 153.3, 86.7 and 20, measured from the block.
    const float y = static_cast<float>(row) / kQv4RowSteps * kQv4RowSpan + kQv4TopRow;
    // Carries the row's sign, so the road starts on the left for even rows and on the right for
    // odd ones. The arm below has the same sign, which keeps the line from doubling back at its
    // ends.
    const float reach = kQv4RoadReach * sigma * width;
    HelperBezierPath* road = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, kQv4RoadStyle, kQv4RoadPhaseRate, 0.0f); },
        [&](HelperBezierPath* p) {
            HelperBezierPathSetLoopingRPC::send(p, true);
            const Vector arm(kQv4RoadArm * sigma, 0.0f, 0.0f);
            HelperBezierPathAddKnotRPC::send(p, Vector(-reach, y, 0.0f), arm);
            HelperBezierPathAddKnotRPC::send(p, Vector(reach, y, 0.0f), arm);
        });
    if (!road) return false;
    for (int32_t j = 0; j < SHELLS_PER_ROW; ++j) {
        EggshellCoin* shell = createInOrder(new EggshellCoin(), nullptr,
                                            [](EggshellCoin* s) { s->construct(kQv4ShellCoin, kQv4ShellScale); });
        if (!shell) return false;
        // Counted round the loop, shells 6 and 0 are only two places apart, so the saucers are not
        // quite evenly spread.
        if (j % SAUCER_EVERY == 0 && !fillWithSaucer(shell)) return false;
        // Joins the layer only once it is filled, so a refused saucer keeps its shell out of the
        // enemies.
        enemies->addChild(shell);
        Navigator* navigator = shell->navigator.get();
        NavigatorSetOrientationRPC::send(navigator, kQv4ShellOrientation);
        // Shell 0 starts at 0 and shell 7 at 0.875 of the road; the road's running phase carries
        // them on from there.
        const float along = static_cast<float>(j) * kQv4ShellSpacing + 0.0f;
        NavPathPosition* place = createInOrder<NavPathPosition>(
            new NavPathPosition(), nullptr,
            [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, road, along); },
            [block](NavPathPosition* c) { NavSetAttachedFormationRPC::send(c, block); });
        if (!place) return false;
        NavigatorAppendCommandRPC::send(navigator, place);
    }
    return true;
}

bool WaveHighwayFromQV4::fillWithSaucer(Eggshell* shell) {
    UfoSaucerAlien* saucer =
        createInOrder(new UfoSaucerAlien(), nullptr, [](UfoSaucerAlien* u) { UfoSaucerAlienConstructRPC::send(u); });
    if (!saucer) return false;
    Navigator* navigator = saucer->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kQv4SaucerOrientation);
    NavigatorSetLoopModeRPC::send(navigator, kQv4SaucerLoop);
    // Keep this ahead of the wait: the loop setting counts on a hold standing before the wait, and
    // this method appends none itself.
    EggshellSetContentRPC::send(shell, saucer);
    NavDelay* wait = createInOrder<NavDelay>(new NavDelay(), nullptr,
                                             [](NavDelay* c) { NavDelayConstructRPC::send(c, kQv4SaucerWait); });
    if (!wait) return false;
    NavigatorAppendCommandRPC::send(navigator, wait);
    // The list order is the order of the attack, so the warning has to stay in front of the beam.
    for (const int32_t type : {UfoSaucerAlien::ATTACK_WARNING, UfoSaucerAlien::ATTACK_BEAM}) {
        NavAttack* attack = createInOrder<NavAttack>(
            new NavAttack(), nullptr, [type](NavAttack* c) { NavAttackConstructRPC::send(c, type); },
            [](NavAttack* c) { NavSetDurationRPC::send(c, kQv4SaucerAttackSeconds); });
        if (!attack) return false;
        NavigatorAppendCommandRPC::send(navigator, attack);
    }
    // The hop closes the repeated part, so it goes in last. Its result is passed on, and a false
    // stops buildRow as well.
    return appendRoamFlight(navigator);
}
