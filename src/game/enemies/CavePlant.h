#pragma once
// The bulb of a cave level's plant: it stands at the head of its editor
// plant's stem, scrolls with the level, swells with every damage stage and,
// shot down, bursts into fruit, one per leaf. Its leaves sway around it on
// the clients only.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/InterpolatedValue.h"
#include "game/enemies/EnemyDamageStage.h"

class Packet;

class CavePlant : public EnemyDamageStage {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t STAGES = 20;
    static constexpr int32_t HIT_POINTS = 1000;
    static constexpr int32_t MIN_LEAVES = 2;
    static constexpr int32_t MAX_LEAVES = 10;

    // In the controller's loaded level; clears when the level goes.
    ObjectRef<Renderable> editorObject{this};
    // The head of the stem, in level coordinates.
    Vector basePoint;
    // Leaves shown and fruits thrown.
    int32_t leafCount = 0;
    // The uniform scale, each new size eased in over a second.
    InterpolatedValue bulbScale{3, true, false, 1.0f};
    // Client-side leaves, children of this holder.
    OqaBase leaves;
    // Has been on screen (server).
    bool bSeen = false;

    // 20 stages, 50 points a stage and 1000 for the kill, "cavePlant:4", scale 0.
    CavePlant();
    ~CavePlant() override;

    using EnemyDamageStage::local_construct;
    // The body, the editor plant of that UID in the level's layers (none:
    // fatal in the program's own spawn, malformed from a host), 2 to 10
    // leaves from the shared generator, 1000 hit points and the bulb's circle.
    virtual void local_construct(ReceivedPacket* from, int32_t uid);

    // Follows the level, grows; the server removes it once seen and off
    // screen; the clients' leaves sway.
    void tick(double time, double delta) override;
    // The leaves under the bulb.
    void render() override;
    // The stage's; clients: "plantDamage", its pitch rising with the stage.
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // Points; the server's fruits; clients: puff, ring, sound and shake.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // The next size: (0.5 + stage / 19) x the plant's scaling.
    void showDamageStage() override;
    // The stage's state, the editor UID, the scale and the leaf count. A
    // host's UID that the level does not hold, a count outside 2 to 10 or a
    // non-finite scale is malformed.
    void netSerializeState(Packet& packet) override;
    // Colour, place and turn from the editor plant; the clients' leaves.
    void netPostReplicate() override;

    // The bulb's size at a stage, as a factor of the plant's scaling.
    static float stageSize(int32_t stage, int32_t stages);
    // The damage sound's pitch offset at a stage (0 to 1).
    static float stagePitch(int32_t stage, int32_t stages);
    static Renderable* findEditorPlant(int32_t uid);
};
