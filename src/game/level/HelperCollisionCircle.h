#pragma once
// The in-game stand-in of a scenery level's editor circle: one passive
// collision circle in both of the controller's circle lists, following the
// scrolling level, removed by the server once wholly off the play field.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/framework/GameObject.h"

class EditorHelperCircle;
class EditorLevel;
class ReceivedPacket;

class HelperCollisionCircle : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // In the controller's loaded level; clears when the level goes. NULL when no editor
    // circle carries the UID: the object then waits for its removal.
    ObjectRef<EditorHelperCircle> pEditorCircle{this};

    HelperCollisionCircle() = default;
    ~HelperCollisionCircle() override = default;

    // Handlers of the records in HelperCollisionCircleRPCs.h; a circle of no
    // editor circle is told in a line (from a peer, of the packet's budget).
    virtual void local_construct(ReceivedPacket* from, int32_t uid);

    void tick(double time, double delta) override;
    // GameObject's state, then the editor circle as its editor UID.
    void netSerializeState(Packet& packet) override;
    // The circles into the enemy-circle list, then the player-circle list.
    void netPostReplicate() override;

    // A helper, made in the helpers layer, for every live circle of the level
    // in view that has none: in what the level camera shows with its
    // distance divided by the view factor.
    static void placeForLevel(const EditorLevel& level, OqaBase* helpers, float viewFactor);
    // The controller's loaded scenery level, NULL when none.
    static EditorLevel* loadedLevel();
};
