/*
 * Gives editor circles that come into view a counterpart in the running game. placeForLevel makes
 * the helpers and sends each construct record with the editor circle's UID; local_construct looks
 * that UID up in the loaded level and adds the collision circle, which netPostReplicate enters in
 * both lists. From then on tick copies the editor circle's place relative to the level's look
 * point, and the server asks for removal. pEditorCircle may be empty at any stage, so each step
 * tests it.
 */
#include "game/level/HelperCollisionCircle.h"

#include "engine/core/Logger.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Rect.h"
#include "engine/net/ReceivedPacket.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/HelperCollisionCircleRPCs.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_HASHED_CLASS(HelperCollisionCircle, 0x7eb429beu, OQA_PARENT(GameObject),
                           OQA_LINK_FACTORY(HelperCollisionCircle))

void HelperCollisionCircle::placeForLevel(const EditorLevel& level, OqaBase* helpers, float viewFactor) {
    const OqaBase* circles = level.collisionList.get();
    const Camera* camera = level.pCamera;
    if (!circles || !camera) return;
    // What the player sees of the level's world.
    const Rect seen = camera->getVisibleRect(0.0f, camera->eye.x, camera->eye.y, camera->eye.z / viewFactor);
    for (BasicLink* link = circles->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* circle = dynamic_cast<EditorHelperCircle*>(static_cast<OqaBase*>(link));
        // A circle that still has its helper is passed over, so repeated calls while it stays in
        // view make no second one.
        if (!circle || circle->pHelperCollisionCircle.get()) continue;
        if (!circle->intersectsRect(seen.left, seen.top, seen.right, seen.bottom)) continue;
        // Copied to a local because the lambda captures the number, not the editor circle.
        const int32_t uid = circle->editorObjectUID;
        HelperCollisionCircle* helper = createInOrder<HelperCollisionCircle>(
            new HelperCollisionCircle(), helpers,
            [uid](HelperCollisionCircle* h) { HelperCollisionCircleConstructRPC::send(h, uid); });
        circle->pHelperCollisionCircle.set(helper);
    }
}

EditorLevel* HelperCollisionCircle::loadedLevel() {
    const PlayField* field = playField();
    return field ? field->getSceneryLevel() : nullptr;
}

void HelperCollisionCircle::local_construct(ReceivedPacket* from, int32_t uid) {
    // The editor circle in the loaded level.
    EditorLevel* level = loadedLevel();
    // Without a loaded level the lookup is skipped and counts as a UID not found.
    OqaBase* found = level ? EditorLevel::findObjectByUID(level->collisionList.get(), uid) : nullptr;
    // The UID may belong to another kind of object, so the class is checked before the cast.
    pEditorCircle = found && found->getRuntimeClass()->isDerivedFrom(&EditorHelperCircle::classRecord)
                        ? static_cast<EditorHelperCircle*>(found)
                        : nullptr;
    if (!pEditorCircle)
        ReceivedPacket::payloadLine(
            from, L"local_construct",
            formatString(L"HelperCollisionCircle: no editor circle %d in the loaded level; the circle stays disabled.",
                         uid));
    // One passive circle of the editor circle's radius; without an
    // editor circle it is still made, so that UIDs stay in step.
    EditorHelperCircle* editorCircle = pEditorCircle.get();
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), editorCircle ? editorCircle->circleRadius : 0.0f,
                            [editorCircle](CollisionCircle* circle) {
                                CircleSetPassiveRPC::send(circle, true);
                                // A missing editor circle gave radius 0 above; disabling the
                                // circle as well keeps it out of play.
                                if (!editorCircle) CircleSetEnabledRPC::send(circle, false);
                            });
}

void HelperCollisionCircle::netPostReplicate() {
    PlayField* field = playField();
    // Without a play field there are no lists to enter.
    if (!field) return;
    registerCollisionCircles(field->getEnemyCircles());
    registerCollisionCircles(field->getPlayerCircles());
}

void HelperCollisionCircle::tick(double time, double delta) {
    // Follow the level as its camera moves.
    EditorLevel* level = loadedLevel();
    if (pEditorCircle && level) {
        // Subtracting the look point turns level coordinates into play-field ones: a circle at x
        // 500 with the look point at x 450 sits at 50.
        const Vector look = level->getLookPoint();
        position = Vector(pEditorCircle->position.x - look.x, pEditorCircle->position.y - look.y,
                          pEditorCircle->position.z - look.z);
        updateVisuals();
    }
    // The server removes it once wholly off the play field.
    {
        ServerOnlyBlock server;
        const PlayField* field = playField();
        if (server.runs()) {
            // With nothing to follow, the helper asks for its removal on the server's first tick.
            if (!pEditorCircle) {
                bDestroyRequested = true;
            } else if (field) {
                const float r = pEditorCircle->circleRadius;
                const float* rect = field->getVisibleRect();
                const float x = position.x;
                const float y = position.y;
                // Removal needs the whole circle past an edge. With a right edge of 320 and radius
                // 10, a centre at x 330 stays, because 320 is not beyond the edge, while 331 goes.
                // As used here, rect holds left, top, right and bottom, with y upwards.
                if (rect[0] > x + r || x - r > rect[2] || y - r > rect[1] || rect[3] > y + r) bDestroyRequested = true;
            }
        }
    }
    // The circles follow.
    GameObject::tick(time, delta);
}

void HelperCollisionCircle::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    // A circle whose editor circle is missing waits for its removal without one.
    EditorHelperCircle* circle = pEditorCircle.get();
    bool bHasCircle = circle != nullptr;
    packet.doBool(&bHasCircle);
    // When reading, the old pointer is dropped first, so a packet without a circle clears the
    // reference.
    if (!packet.bWriting) circle = nullptr;
    // The flag decides whether a UID follows; after a read error nothing more is taken from the
    // packet.
    if (bHasCircle && !packet.hasError()) EditorLevel::qv3SerializeEditorObject2(loadedLevel(), packet, &circle);
    if (!packet.bWriting) pEditorCircle.set(circle);
}
