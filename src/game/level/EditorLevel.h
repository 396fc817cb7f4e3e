#pragma once
// A level: a context that owns four parallax layer contexts with its
// scenery, six lists of editor objects, its camera rail and, while edited,
// the editor context. The game reads it from a level file, moves the layers
// into its play field and runs its camera along the rail.
#include <cstdint>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "game/framework/Scenery.h"
#include "game/level/LayerVeils.h"

class ContextEditor;
class ContextParallaxLayer;
class EditorCameraRailNode;
class EditorHelperCircle;
class EditorRailSpawner;
class RuntimeClass;
class Packet;

class EditorLevel : public Context, public Scenery {
    OQA_DECLARE_CLASS();

public:
    enum Layer { LAYER_REARPARALLAX = 0, LAYER_REAR = 1, LAYER_FRONT = 2, LAYER_FRONTPARALLAX = 3, NUM_LAYERS = 4 };

    // The level being edited; nothing in the game sets it.
    static EditorLevel* theLevel;

    // The editor context; null in a new level object.
    ObjectRef<ContextEditor> editor{this};
    // Scenery layers from the back to the front.
    ObjectRef<ContextParallaxLayer> layers[NUM_LAYERS] = {
        ObjectRef<ContextParallaxLayer>(this), ObjectRef<ContextParallaxLayer>(this),
        ObjectRef<ContextParallaxLayer>(this), ObjectRef<ContextParallaxLayer>(this)};
    // Containers of the level's editor objects.
    ObjectRef<OqaBase> terrainList{this};
    ObjectRef<OqaBase> triggerList{this};
    ObjectRef<OqaBase> collisionList{this};
    ObjectRef<OqaBase> cameraRailNodeList{this};
    ObjectRef<OqaBase> bezierList{this};
    ObjectRef<OqaBase> miscList{this};
    // The planet the game loaded the level for; -1 in a new object.
    int32_t planetIndex = -1;

    // The level camera keeps fractional positions.
    EditorLevel();
    ~EditorLevel() override;

    // "editor", the four layers, the six lists, "createDefaultObjects".
    void addPropertiesTo(PropertyContainer* container) override;
    // Sorts the triggers, numbers and measures the rail nodes.
    void netPostReplicate() override;
    // The children as a context draws them; while editing the layers'
    // veils are drawn together where they can be (LayerVeils).
    void renderContents() override;
    // The plan of the layers' veils while the level is drawn.
    LayerVeils layerVeils;

    // Handlers of the records in EditorLevelRPCs.h.
    void local_buildLevelStructure();
    void local_createDefaultObjects(ReceivedPacket* from);

    // The camera's look point; the origin without a camera.
    Vector getLookPoint() const;
    // The level camera at (x, y, z) and each layer camera at its scaled place.
    void setCameraPosition(float x, float y, float z);
    // The point at distance d along the rail; past the end the last node,
    // below 0 the first. The origin for a level without rail nodes.
    Vector getCameraRailPosition(float d) const;
    // The rail distance of the rail point nearest to p; 0 without a rail.
    float projectOntoCameraRail(const Vector& p) const;
    // The first live node of that rail, else the last node (NULL: none).
    EditorCameraRailNode* findCameraRailNode(int32_t railIndex) const;
    // Re-arms every live rail trigger.
    void resetTriggers();
    // The first live rail trigger with that editor UID; NULL when none (the
    // program's own callers stop on it, a peer's call is malformed).
    EditorRailSpawner* findTriggerPointByUID(int32_t uid) const;
    // The first live object with that editor UID in the four layers (rear
    // to front), then the terrain, trigger, collision, rail, path and misc lists.
    OqaBase* findEditorObjectByUID(int32_t uid) const;
    // While the level is edited, its editor inspects the object.
    void editObject(OqaBase* object);
    // Numbering of the rail nodes (also run after loading).
    void numberCameraRail();

    // The first live child of the list carrying that editor UID; NULL when
    // there is none.
    static OqaBase* findObjectByUID(const OqaBase* list, int32_t uid);
    // The first live object of the four layers with that editor UID; NULL when none.
    OqaBase* findSceneryByUID(int32_t uid) const;
    // The object's editor UID, -1 for NULL or an object that has none.
    static int32_t editorUIDOf(const OqaBase* object);
    // An editor object pointer as its editor UID (signed varint). Writing
    // NULL or an object without a UID is fatal; reading a UID the level does
    // not hold, or one of an object the field cannot hold, marks the packet
    // malformed and leaves NULL. Each peer reads it in its own loaded level.
    template <class T>
    static void qv3SerializeEditorObject2(EditorLevel* level, Packet& packet, T** field) {
        OqaBase* object = *field;
        serializeEditorObject(level, packet, &object, &T::classRecord);
        if (!packet.bWriting) *field = static_cast<T*>(object);
    }
    static void serializeEditorObject(EditorLevel* level, Packet& packet, OqaBase** field,
                                      const RuntimeClass* record);

    // Scenery: the level's part (terrain, camera, editor objects, rail
    // triggers, helper circles).
    bool isOverTerrain(const Vector& fieldPoint) const override;
    bool terrainNormalAt(const Vector& fieldPoint, Vector* normal) const override;
    bool bounceOffTerrain(const Vector& fieldPoint, Vector* velocity) const override;
    bool findLookPoint(Vector* point) const override;
    bool findCameraTarget(Vector* point) const override;
    OqaBase* findMiscObject(int32_t uid) const override;
    OqaBase* findSceneryObject(int32_t uid) const override;
    int32_t editorUIDOfObject(const OqaBase* object) const override;
    void forEachDueRailTrigger(int32_t railIndex, float travelled,
                               const std::function<void(int32_t)>& due) const override;
    std::optional<RailTrigger> findRailTrigger(int32_t editorUID) const override;
    void fireRailTrigger(int32_t editorUID) const override;
    void placeCircleHelpers(OqaBase* helpers, float viewFactor) const override;

private:
    // Triggers in ascending activation length, equal ones in stored order.
    void sortTriggers();
    // The first live rail node, or NULL.
    EditorCameraRailNode* firstRailNode() const;
};
