#include "game/wavescripts/WaveCornSun.h"

#include <algorithm>

#include "app/GodCorona.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Corn.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveCornSun, CLASSID_WAVECORNSUN)
OQA_WAVE_CREATE_RECORD(WaveCornSun, 0x5f7a9ea5);
OQA_WAVE_STATE_RECORD(WaveCornSun, 0x3e795ac2);

namespace {

// One group of cobs in play at a time; group k holds k + 3.
constexpr int32_t kCornGroupsAtOnce = 1;
constexpr int32_t kCornFirstGroupSize = 3;
// Cobs start 1.2 half-widths out, a quarter of the half-height either side
// of the centre line (the draw minus a quarter), heading towards -x.
constexpr double kCornStartReach = 1.2;
constexpr float kCornHeightDraw = 0.5f;
constexpr float kCornHeightShift = 0.25f;
constexpr float kCornSpeed = 50.0f;
// Scale 0.65 plus a draw below 0.35; heat half a unit a second.
constexpr float kCornScale = 0.65f;
constexpr float kCornScaleDraw = 0.35f;
constexpr float kCornHeatRate = 0.5f;
// The sun: two glows 1.5 heights above the centre, red and still under
// orange and turning; full size 8 x 4 x 1; the sunset lasts a second.
constexpr float kSunHeight = 1.5f;
constexpr uint32_t kSunRed = 0xff0000ffu;
constexpr uint32_t kSunOrange = 0xff0080ffu;
constexpr float kSunTurnRate = 0.1f;
constexpr double kSunPhaseSpeed = 1.0;
constexpr float kSunWidth = 8.0f;
constexpr float kSunTall = 4.0f;
constexpr double kSunsetTime = 1.0;

}  // namespace

WaveCornSun::WaveCornSun() : WaveScript(TEXT_WAVECORNSUN1, TEXT_WAVECORNSUN2) {}

WaveCornSun::~WaveCornSun() {
    // The layer deletes them on its next tick, or with itself.
    for (ObjectRef<GodCorona>* sun : {&pCorona1, &pCorona2})
        if (GodCorona* corona = sun->get()) corona->bDestroyRequested = true;
}

float WaveCornSun::sunSize(int32_t stage, double timeInState) {
    const float t = static_cast<float>(std::clamp(timeInState, 0.0, 1.0));
    if (stage == STATE_PLAY) return 1.0f - (1.0f - t) * (1.0f - t);
    if (stage == STATE_SUNSET) return 1.0f - t * t;
    return 0.0f;
}

void WaveCornSun::tick(double time, double delta) {
    Wave::tick(time, delta);
    serverOnly([&] {
        if (state != STATE_PLAY) return;
        const PlayField* pf = PlayField::getCurrent();
        const OqaBase* enemies = pf ? pf->getLayer(LAYER_ENEMIES) : nullptr;
        // A cob's popcorn lies elsewhere; anything waiting to join holds the stage.
        if (!enemies || enemies->firstChild || pf->hasDeferredEnemies()) return;
        gotoState(STATE_SUNSET, 0.0);
    });
    applySunSize();
}

void WaveCornSun::applySunSize() {
    const float f = sunSize(state, timeInState);
    for (ObjectRef<GodCorona>* sun : {&pCorona1, &pCorona2}) {
        GodCorona* corona = sun->get();
        if (!corona) continue;
        corona->postScale = Vector(kSunWidth * f, kSunTall * f, f);
        corona->updateVisuals();
    }
}

void WaveCornSun::netSerializeState(Packet& packet) {
    Wave::netSerializeState(packet);
    serializeStages(packet, STATE_DONE);
}

void WaveCornSun::netPostReplicate() {
    Wave::netPostReplicate();
    presentationOnly([&] {
        PlayField* pf = PlayField::getCurrent();
        OqaBase* front = pf ? pf->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
        const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
        if (!front || !graphics || pCorona1 || pCorona2) return;
        // The field's height at this wave's zoom: the controller may still
        // be easing from the last wave's (or a joiner's) when the copy comes.
        const float height = static_cast<float>(graphics->logicalHeight) * zoom;
        GodCorona* red = makeCorona(L"godcorona1:0", 0.0f, kSunRed, height);
        GodCorona* orange = makeCorona(L"godcorona2:0", kSunTurnRate, kSunOrange, height);
        for (GodCorona* corona : {red, orange})
            if (corona) front->appendChild(corona);
        pCorona1 = red;
        pCorona2 = orange;
        // A client that joins mid-wave shows the stage it joined in.
        applySunSize();
    });
}

GodCorona* WaveCornSun::makeCorona(const wchar_t* skin, float rotationRate, uint32_t colour, float height) {
    const Quad* frame = findGameResource<Quad>(skin);
    if (!frame) return nullptr;
    auto* corona = new GodCorona(frame, rotationRate, kSunPhaseSpeed);
    corona->position = Vector(0.0f, kSunHeight * height, 0.0f);
    corona->updateVisuals();
    corona->color = colour;
    corona->postScale = Vector(0.0f, 0.0f, 0.0f);
    return corona;
}

bool WaveCornSun::isFinished() { return state == STATE_DONE && Wave::isFinished(); }

void WaveCornSun::local_onStateChange(ReceivedPacket* from) {
    if (refuseStageOutside(from, STATE_DONE)) return;
    if (state == STATE_SUNSET) gotoState(STATE_DONE, kSunsetTime);
}

void WaveCornSun::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    GroupFirstN* outer = createInOrder(new GroupFirstN(), enemies,
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, kCornGroupsAtOnce); });
    if (!outer) return;
    for (int32_t k = 0; k < GROUPS; ++k)
        if (!buildGroup(outer, k, width, height)) return;
    gotoState(STATE_PLAY, 0.0);
}

bool WaveCornSun::buildGroup(GroupFirstN* outer, int32_t k, float width, float height) {
    EnemyGroup* group = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!group) return false;
    GroupFirstNAddMemberRPC::send(outer, group);
    NetRandom& random = NetRole::getCurrent()->netRandom;
    for (int32_t i = 0; i < k + kCornFirstGroupSize; ++i) {
        const float a = random.getF(kCornHeightDraw);
        Corn* cob = createInOrder<Corn>(new Corn(), nullptr, [&](Corn* c) {
            // Even cobs on the left, odd on the right.
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const Vector start(scaled(width / 2.0f * side, kCornStartReach), height / 2.0f * (a - kCornHeightShift),
                               0.0f);
            const float b = random.getF(kCornScaleDraw);
            c->construct(start, kCornSpeed, side * PI, kCornScale + b, kCornHeatRate);
        });
        if (!cob) return false;
        EnemyGroupAddMemberRPC::send(group, cob);
    }
    return true;
}
