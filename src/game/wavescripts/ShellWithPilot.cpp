/*
 * Builds an egg shell closed round an enemy and gives that enemy a repeating flight for after it
 * hatches. The shell builders differ in who makes the content and when, but each ends in
 * encloseInShell, which sets the loop mode, puts the enemy in and appends the flight. A creation
 * can come back null; the builder then returns null at once and does not take back what it made
 * before. Creation and sends follow a fixed order, so steps cannot be swapped freely.
 */
#include "game/wavescripts/ShellWithPilot.h"

#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

namespace {

// No floating coin on breaking, 0.8 of the normal size.
constexpr int32_t kShellFloatingCoin = 0;
constexpr float kShellScale = 0.8f;
// The pilot leans with its heading; a freed enemy drops the hatch place
// once, then repeats its flight.
constexpr int32_t kPilotOrientation = 1;
constexpr int32_t kPilotLoopAfterHatch = 2;
// Flights at 100 units per second with 200-unit tangents, to points within
// x [-0.8, 0.8) and y [-0.5, 0.8) of the half field.
constexpr float kPilotSpeed = 100.0f;
// The construct call takes the box as left, top, right, bottom; y grows upwards, so top is the
// larger number.
constexpr float kPilotBoxLeft = -0.8f;
constexpr float kPilotBoxTop = 0.8f;
constexpr float kPilotBoxRight = 0.8f;
constexpr float kPilotBoxBottom = -0.5f;
constexpr float kPilotTangent = 200.0f;

}  // namespace

namespace {

EggshellCoin* makeEmptyCoinShell(float scale = kShellScale) {
    return createInOrder(new EggshellCoin(), nullptr,
                         [scale](EggshellCoin* s) { s->construct(kShellFloatingCoin, scale); });
}

// The enemy's loop, the enemy into the shell, then its flight for when it is out.
EggshellCoin* encloseInShell(EggshellCoin* shell, Enemy* content) {
    Navigator* navigator = content->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kPilotLoopAfterHatch);
    EggshellSetContentRPC::send(shell, content);
    // The flight goes in last: the loop mode drops the first place once and repeats what follows,
    // so the flight has to stand behind the hatch place.
    return appendRoamFlight(navigator) ? shell : nullptr;
}

}  // namespace

bool appendRoamFlight(Navigator* navigator) {
    NavGotoBezierCustom* flight =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kPilotSpeed, false, kPilotBoxLeft, kPilotBoxTop, kPilotBoxRight,
                                                  kPilotBoxBottom, kPilotTangent);
        });
    if (!flight) return false;
    NavigatorAppendCommandRPC::send(navigator, flight);
    return true;
}

EggshellCoin* makeShellAround(const std::function<Enemy*()>& makeContent) {
    EggshellCoin* shell = makeEmptyCoinShell();
    if (!shell) return nullptr;
    // Runs once the shell exists, so a refused shell means makeContent is not called and draws
    // nothing.
    Enemy* content = makeContent();
    if (!content) return nullptr;
    return encloseInShell(shell, content);
}

EggshellCoin* makeShellWithPilot(const std::function<int32_t()>& bodyFrame) {
    return makeShellWithPilot(bodyFrame, kShellScale, Razizor::LOOK_AT_PLAYER);
}

EggshellCoin* makeShellWithPilot(const std::function<int32_t()>& bodyFrame, float shellScale, int32_t lookMode) {
    EggshellCoin* shell = makeEmptyCoinShell(shellScale);
    if (!shell) return nullptr;
    RazizorPilot* pilot = createInOrder<RazizorPilot>(
        new RazizorPilot(), nullptr, [](RazizorPilot* r) { RazizorConstructRPC::send(r); },
        [&](RazizorPilot* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_PILOT, bodyFrame());
            RazizorSetFaceSkinRPC::send(r, Razizor::FACE_PILOT_HELMET);
            RazizorSetLookModeRPC::send(r, lookMode);
        });
    if (!pilot) return nullptr;
    NavigatorSetOrientationRPC::send(pilot->navigator.get(), kPilotOrientation);
    return encloseInShell(shell, pilot);
}

// The content exists before the shell here, the reverse of makeShellAround. It must not be null,
// since encloseInShell reads its navigator without a check.
EggshellCoin* shutInShell(Enemy* content) {
    EggshellCoin* shell = makeEmptyCoinShell();
    if (!shell) return nullptr;
    return encloseInShell(shell, content);
}
