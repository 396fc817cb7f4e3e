/*
 * Builds a chain of twelve wandering enemies in one loop, from member 0 to member 11. For each,
 * makeMember picks the kind by index, then local_createWave places it above the field, gives it a
 * repeating wander and links it by a bubble to the member before. The pointer to the previous
 * member carries the chain from one turn to the next, so the members must be made in chain order.
 */
#include "game/wavescripts/WaveBubbleChain.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/BubbleShieldRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveBubbleChain, CLASSID_WAVEBUBBLECHAIN)
OQA_WAVE_CREATE_RECORD(WaveBubbleChain, 0xe711e3cc);

namespace {

// Members 0-2 saucers, 3-5 pilots, 6-8 chickens, 9-11 chicks.
constexpr int32_t kChainKindSize = 3;
constexpr float kChainSizes[4] = {50.0f, 40.0f, 40.0f, 30.0f};
// Saucers lean into their turns; every member repeats its wander.
constexpr int32_t kChainSaucerOrientation = 2;
constexpr int32_t kChainRepeat = 2;
// Pilots: body frame 32 under the helmet; chickens frame 24; both watch the player.
constexpr int32_t kChainPilotFrame = 32;
constexpr int32_t kChainChickenFrame = 24;
// Entry 0.6 field heights up, above the top edge.
constexpr double kChainEntryHeight = 0.6;
// Wander: 100 units a second to random points of the (-0.9, 0.9)-(0.9, -0.6)
// half-field box on 200-unit arms.
constexpr float kChainSpeed = 100.0f;
constexpr float kChainBox[4] = {-0.9f, 0.9f, 0.9f, -0.6f};
constexpr float kChainArm = 200.0f;
// The bubbles never blink in play: first pop after 999 s, then 999 s up, 1 s down.
constexpr double kChainBubbleDelay = 999.0;
constexpr double kChainBubbleShown = 999.0;
constexpr double kChainBubblePopped = 1.0;

// Integer division groups the members in threes, so member 4 is kind 1, a pilot, with size 40. The
// index must stay below 12, since kChainSizes has four entries.
int32_t chainKind(int32_t member) { return member / kChainKindSize; }

}  // namespace

WaveBubbleChain::WaveBubbleChain() : WaveScript(TEXT_WAVEBUBBLECHAIN) {}

float WaveBubbleChain::bubbleSize(int32_t member) { return kChainSizes[chainKind(member)]; }

// The first callback constructs the enemy and the second sets it up; chicks need no second one.
// The result is not in a layer yet: the caller adds it.
Enemy* WaveBubbleChain::makeMember(int32_t member) {
    switch (chainKind(member)) {
        case 0:
            return createInOrder<UfoSaucerRazizor>(
                new UfoSaucerRazizor(), nullptr, [](UfoSaucerRazizor* u) { u->construct(); },
                [](UfoSaucerRazizor* u) {
                    NavigatorSetOrientationRPC::send(u->navigator.get(), kChainSaucerOrientation);
                });
        case 1:
            return createInOrder<RazizorPilot>(
                new RazizorPilot(), nullptr, [](RazizorPilot* p) { RazizorConstructRPC::send(p); },
                [](RazizorPilot* p) {
                    RazizorSetBodySkinRPC::send(p, Razizor::BODY_PILOT, kChainPilotFrame);
                    RazizorSetFaceSkinRPC::send(p, Razizor::FACE_PILOT_HELMET);
                    RazizorSetLookModeRPC::send(p, Razizor::LOOK_AT_PLAYER);
                });
        case 2:
            return createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, kChainChickenFrame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        default:
            return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    }
}

void WaveBubbleChain::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    // With a height of 600 this is 360, while the top edge of a field centred on 0 lies at 300.
    const float entryY = scaled(height, kChainEntryHeight);
    NetRandom& random = NetRole::getCurrent()->netRandom;
    Enemy* previous = nullptr;
    for (int32_t i = 0; i < MEMBERS; ++i) {
        Enemy* member = makeMember(i);
        if (!member) return;
        enemies->addChild(member);
        Navigator* navigator = member->navigator.get();
        NavigatorSetLoopModeRPC::send(navigator, kChainRepeat);
        // The draw covers the width and the shift centres it on 0: with a width of 800, a draw of
        // 100 gives -300. This loop draws once per member, so an extra draw would change the
        // places of the members after it.
        const float x = random.getF(width) - width / 2.0f;
        NavigatorJumpToRPC::send(navigator, Vector(x, entryY, 0.0f), 0.0f, nullptr);
        NavGotoBezierCustom* wander =
            createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
                NavGotoBezierCustomConstructRPC::send(c, kChainSpeed, false, kChainBox[0], kChainBox[1], kChainBox[2],
                                                      kChainBox[3], kChainArm);
            });
        if (!wander) return;
        NavigatorAppendCommandRPC::send(navigator, wander);
        // Member 0 has nobody before it, so the loop makes eleven bubbles and member 11 is left
        // without one.
        if (previous) {
            // Over the previous member, riding on it; bursts with this member or that one.
            const float size = bubbleSize(i - 1);
            BubbleShield* bubble = createInOrder<BubbleShield>(new BubbleShield(), nullptr, [&](BubbleShield* b) {
                b->construct(member, previous, size, kChainBubbleDelay, kChainBubbleShown, kChainBubblePopped);
            });
            if (!bubble) return;
            // A zero offset relative to the previous member centres the bubble on its wearer.
            NavigatorJumpToRPC::send(bubble->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, previous);
            enemies->addChild(bubble);
        }
        // Moved on only at the end, since the bubble above still needs the old value.
        previous = member;
    }
}
