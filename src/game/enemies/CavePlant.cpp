/*
 * Runs a plant bulb whose place comes from an editor object of the loaded level instead of a
 * navigator. The set-up finds that object by UID, and colour, base point and turn are taken from
 * it once it is known. Each frame subtracts the level's look point from the base point and applies
 * the eased scale, whose target each shown damage stage sets. Leaves exist on clients only, but
 * their number belongs to the shared state, because the server throws one fruit for each of them
 * on death.
 */
#include "game/enemies/CavePlant.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRandom.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/SmokeEffect.h"
#include "game/collectibles/CollectiblePlantFruit.h"
#include "game/collectibles/CollectiblePlantFruitRPCs.h"
#include "game/effects/ExpandingRing.h"
#include "game/enemies/CavePlantLeaf.h"
#include "game/enemies/CavePlantPlacement.h"
#include "game/enemies/CavePlantRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "platform/Color.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(CavePlant, 0x6e58d17eu, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(CavePlant))

namespace {
constexpr float PLANT_SHAKE = 0.025f;

}  // namespace

CavePlant::CavePlant() {
    classprop_numDamageStages = STAGES;
    pointsPerStage = 50;
    points = 1000;
    pSkin = findSkinResource(L"cavePlant:4");
    // The scale starts at 0, so the first target set by showDamageStage makes the bulb grow from
    // nothing.
    bulbScale.setValue(0.0f);
    setScale(0.0f);
}

CavePlant::~CavePlant() = default;

Renderable* CavePlant::findEditorPlant(int32_t uid) {
    return asEnemyPlacement<CavePlantPlacement>(enemySceneryEditorObject(uid));
}

// With 20 stages, stage 0 gives 0.5, stage 10 about 1.03 and stage 19 gives 1.5. A single stage
// has no steps to divide by, hence the early return.
float CavePlant::stageSize(int32_t stage, int32_t stages) {
    if (stages <= 1) return 0.5f;
    return 0.5f + static_cast<float>(stage) / static_cast<float>(stages - 1);
}

// The same fraction as in stageSize without the 0.5, but clamped, so a stage outside the range
// still gives 0 to 1. Stage 10 of 20 gives about 0.53.
float CavePlant::stagePitch(int32_t stage, int32_t stages) {
    if (stages <= 1) return 0.0f;
    return std::clamp(static_cast<float>(stage) / static_cast<float>(stages - 1), 0.0f, 1.0f);
}

void CavePlant::local_construct(ReceivedPacket* from, int32_t uid) {
    // Looked up before the base's set-up, so an unknown UID is turned down while the plant is
    // still untouched.
    Renderable* editor = findEditorPlant(uid);
    if (!editor) {
        if (ReceivedPacket::refuse(from, L"a cave plant's editor UID is not in the level")) return;
        OQA_FATAL(L"Cannot find editor UID %d", uid);
        return;
    }
    Enemy::local_construct(from);
    editorObject.set(editor);
    // A draw of 0 gives 2 leaves and one of 8 gives 10, the same range that netSerializeState
    // accepts. It has to come from the shared generator, since the count decides both the leaves
    // clients show and the fruit the server throws.
    leafCount = enemySharedRandom(from).getI(9) + MIN_LEAVES;
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    CollisionCircle::create(this, Vector(10.0f, 0.0f, 0.0f), 45.0f);
}

void CavePlant::netPostReplicate() {
    EnemyDamageStage::netPostReplicate();
    // The reference holds a plain Renderable, and the placement is a separate interface, so it
    // takes a dynamic cast to reach it. Without an editor plant the bulb keeps its colour and
    // place and gets no leaves.
    auto* editor = dynamic_cast<CavePlantPlacement*>(editorObject.get());
    if (!editor) return;
    color = editor->plantFruitColor();
    basePoint = editor->plantHeadPoint();
    const Vector turn(0.0f, 0.0f, editor->plantHeadAngle());
    setTransform(nullptr, nullptr, &turn, nullptr, nullptr);
    clientOnly([&] {
        // Leaves that exist are kept, so a repeated call does not add a second set. They copy the
        // colour when they are made, which is why it is set further up.
        if (leaves.firstChild) return;
        for (int32_t i = 0; i < leafCount; ++i) leaves.appendChild(new CavePlantLeaf(this, color));
    });
}

void CavePlant::showDamageStage() {
    const auto* editor = dynamic_cast<const CavePlantPlacement*>(editorObject.get());
    const float scaling = editor ? editor->plantScaling() : 1.0f;
    // Only the target changes here; tick moves the scale towards it. With a plant scaling of 0.8
    // the last of 20 stages aims at 1.5 * 0.8 = 1.2.
    bulbScale.setTarget(stageSize(damageStage, classprop_numDamageStages) * scaling);
}

void CavePlant::tick(double time, double delta) {
    if (Vector look; editorObject.get() && enemyLevelLookPoint(&look)) {
        // Turns level coordinates into field coordinates: a base point at x = 900 with the look
        // point at x = 700 puts the bulb at 200. Without a look point the last position stays.
        const Vector at = basePoint - look;
        setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    }
    Enemy::tick(time, delta);
    bulbScale.tick(time, delta);
    setScale(bulbScale.value);
    serverOnly([&] {
        // The level went: nothing to follow.
        if (!editorObject.get()) {
            bDestroyRequested = true;
            return;
        }
        // Being off screen counts only after the plant has been visible once. Without bSeen, a
        // plant made ahead of the scrolling level would be removed before it came into view.
        if (isVisible())
            bSeen = true;
        else if (bSeen)
            bDestroyRequested = true;
    });
    // Runs after the bulb's position and scale are set, because each leaf places itself with the
    // bulb's matrix.
    clientOnly([&] { leaves.tick(time, delta); });
}

void CavePlant::render() {
    // The holder is not part of the bulb's own drawing, so the hidden flag has to be tested for it
    // separately.
    if (!bHidden) leaves.render();
    Enemy::render();
}

void CavePlant::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        const float pitch = stagePitch(damageStage, classprop_numDamageStages);
        if (Sound* sound = findSoundResource(L"plantDamage")) playSoundAt(sound, hitPosition, pitch, pitch);
    });
}

void CavePlant::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    const Vector at = local2world(Vector());
    serverOnly([&] {
        const PlayField* field = playField();
        OqaBase* layer = field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr;
        // The renderable's packing as 0xAARRGGBB: red and blue exchanged.
        const uint32_t argb = swapRedBlue(color);
        for (int32_t i = 0; i < leafCount; ++i) {
            // The two draws in this order, after the object is made.
            const float angle = PI * programRandomFraction();
            // The fruit's distance lies between 50 and 200 and its angle between 0 and half a
            // turn.
            const float distance = 50.0f + 150.0f * programRandomFraction();
            createInOrder<CollectiblePlantFruit>(new CollectiblePlantFruit(), layer, [&](CollectiblePlantFruit* f) {
                f->construct(argb, Vector(at.x, at.y, position.z), angle, distance);
            });
        }
    });
    presentationOnly([&] {
        if (OqaBase* effects = enemyEffectsLayer()) {
            effects->appendChild(
                new SmokeEffect(5, color, at.x, at.y, position.z, 50.0f, 100.0f, 0.0f, TWO_PI, 0.5, 1.0, 1.0f, 2.0f));
            if (const Quad* ring = findGameResource<Quad>(L"ringC:0"))
                effects->appendChild(new ExpandingRing(*ring, 6, color, at, position.z, 200.0f, 0.5, 2.0));
        }
        if (Sound* sound = findSoundResource(L"plantDie")) playSoundAt(sound, position, -0.25f, 0.25f);
        if (PlayField* field = playField()) field->shakeCamera(PLANT_SHAKE, 1.0f);
    });
}

void CavePlant::netSerializeState(Packet& packet) {
    EnemyDamageStage::netSerializeState(packet);
    // The editor plant is sent as its UID and looked up again in the reader's own level, so both
    // sides need the same level loaded.
    int32_t uid = enemyEditorUID(editorObject.get());
    packet.doInt(&uid);
    bulbScale.serialize(packet);
    int32_t count = leafCount;
    packet.doInt(&count);
    if (packet.bWriting || packet.hasError()) return;
    // The count sets how many leaves and fruits are created, so a number out of range is rejected
    // before it is stored.
    if (count < MIN_LEAVES || count > MAX_LEAVES) {
        packet.setError(L"A cave plant's leaf count is out of range.");
        return;
    }
    for (float v : {bulbScale.from, bulbScale.to, bulbScale.progress, bulbScale.speed})
        if (!acceptFiniteState(packet, {v}, L"A cave plant's scale is not a finite number.")) return;
    Renderable* editor = findEditorPlant(uid);
    if (!editor) {
        packet.setError(L"A cave plant's editor UID is not in the level.");
        return;
    }
    leafCount = count;
    editorObject.set(editor);
    // The current value is worked out from the curve, both ends and the progress just read, so the
    // bulb shows the right size before its next tick.
    bulbScale.value =
        InterpolatedValue::interpolateClamped(bulbScale.curve, bulbScale.from, bulbScale.to, bulbScale.progress);
}
