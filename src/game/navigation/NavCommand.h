#pragma once
// One step of a navigator's program: while it runs it states a target
// position and angle every frame, in the frame of an attached formation when
// there is one, and says when it is done. Every handler runs on every peer;
// only the server decides when a command ends and which one runs next.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Matrix.h"

class Enemy;
class GameObject;
class Navigator;
class NavigatorHost;

class NavCommand : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // In the attached formation's frame when one is (or was) attached.
    Vector targetPosition;
    float targetAngle = 0.0f;
    ObjectRef<Enemy> pAttachedFormation{this};
    // Done: the server drops it at the navigator's next tick.
    bool bFinished = false;
    // The navigator must send begin once the command is current.
    bool bBeginPending = false;
    // Curve of the blend from the previous command; 0: no blend.
    int32_t influenceInterpolation = 0;
    // Influence gained per second.
    float influenceRate = 0.0f;
    float influence = 1.0f;
    // The navigator that runs the command; clears itself when it goes.
    ObjectRef<Navigator> pNavigator{this};
    // Seconds; negative: no time limit.
    double duration = -1.0;
    double elapsed = 0.0;
    bool bHasCapturedXform = false;
    // The formation's local-to-world matrix and navigator facing as last seen.
    Matrix capturedXform;
    float capturedFacing = 0.0f;

    // The state machine and children, step, the formation capture, the
    // influence and the duration.
    void tick(double time, double delta) override;
    // The child list, targetPosition (x, y halves), targetAngle, the
    // formation, the navigator, the influence fields, duration and elapsed.
    void netSerializeState(Packet& packet) override;

    // Updates targetPosition and targetAngle; nothing here.
    virtual void step(double time, double delta);
    // Run on every peer when the command becomes current, with where the
    // previous command left off (its frame) or the navigator's own outputs.
    virtual void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle);

    // targetPosition / targetAngle in world terms.
    Vector getWorldTarget();
    float getWorldAngle();

    void local_setNavigator(Navigator* navigator);
    void local_setAttachedFormation(Enemy* formation);
    void local_setDuration(double seconds);
    void local_restart();
    void local_setInfluence(ReceivedPacket* from, int32_t kind, float rate);

    // The navigator's owner as the game object it is, or NULL.
    GameObject* getOwner() const;
    // What a navigator's host (an enemy) does beyond the game object it is;
    // NULL for NULL.
    static NavigatorHost* hostOf(GameObject* object);

    // Debug drawing of paths (DEBUG_GAME_HELPERS).
    static bool isDebugDrawing();
    // Points in world coordinates as one untextured line strip (kind 2, or
    // lines with kind 1) under the identity world transform, coloured from
    // opaque mid grey at the first point to opaque white at the last.
    static void drawDebugLine(const Vector* points, int count, int primitiveKind);
    // The point through the attached formation's transform, when one is set.
    Vector formationToWorld(Vector point);

protected:
    // The formation's matrix and navigator facing into the captured fields.
    void captureFormation();
};

// Writes or reads a reference that must name an object of the class; a read
// object of another class marks the packet malformed and reads NULL.
void serializeReference(Packet& packet, ObjectReference& reference, RuntimeClass* record);
// The look point of the scenery level's camera; false without a level.
bool findSceneryLookPoint(Vector* lookPoint);
// The same for a handler: without a level a peer's command is refused
// (false), the program's own is fatal.
bool acceptSceneryLookPoint(ReceivedPacket* from, Vector* lookPoint);
// The same for a step: without a level a client keeps its target (false;
// its server's command was refused), the server's own is fatal.
bool stepSceneryLookPoint(Vector* lookPoint);
// Writes or reads an interpolation curve number; an unknown one marks a
// read packet malformed and is not taken.
void serializeCurve(Packet& packet, int32_t* curve);
// Whether a handler may take the curve number: an unknown one is refused
// when a peer sent it and fatal in the program's own code.
bool acceptCurve(ReceivedPacket* from, int32_t curve);
