#pragma once
// A rail trigger: fires once the level camera has travelled past its
// activation length on the rail, and spawns each editor object of its ten
// slots into the game. Fired again only after the level re-arms it.
#include <cstdint>
#include <functional>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/level/A99Object.h"

class EditorLevel;

class EditorRailSpawner : public A99Object {
    OQA_DECLARE_CLASS();

public:
    static constexpr int NUM_SLOTS = 10;

    // Rail distance at which the trigger fires.
    float railActivationLength = 0.0f;
    // Set by trigger, cleared by EditorLevel::resetTriggers.
    bool bFired = false;
    // The editor objects spawned when it fires, "pSpawned0" to "pSpawned9".
    ObjectRef<A99Object> pSpawned[NUM_SLOTS] = {
        ObjectRef<A99Object>(this), ObjectRef<A99Object>(this), ObjectRef<A99Object>(this), ObjectRef<A99Object>(this),
        ObjectRef<A99Object>(this), ObjectRef<A99Object>(this), ObjectRef<A99Object>(this), ObjectRef<A99Object>(this),
        ObjectRef<A99Object>(this), ObjectRef<A99Object>(this)};
    // The screen area is drawn while not inspected too.
    bool bAlwaysShowRedArea = false;

    // editorSkin "editor_icons:1".
    EditorRailSpawner();
    ~EditorRailSpawner() override;

    // While editing: the line to its rail point, the screen seen there and
    // the numbered arrows to its slots; in the game a cross at the rail point.
    void render() override;
    // While editing: A sets the activation length at the rail point nearest
    // to the pointer, Ctrl+L puts the object under the pointer into a slot
    // or takes it out.
    bool handleEvent(Event* event) override;
    // While editing the home list is the level's trigger list.
    void netPostReplicate() override;
    // After EditorObject's: "railActivationLength", "pSpawned0" to
    // "pSpawned9" (shared by a duplicate), "bAlwaysShowRedArea".
    void addPropertiesTo(PropertyContainer* container) override;
    // Also moves the activation length to the rail point nearest to it.
    void moveBy(float dx, float dy, float dz) override;

    // Fires now: each slot's object spawns with index 0 and what it makes
    // joins its list on every peer. Run on every peer alike.
    virtual void trigger();

    // Ctrl+L on that object: out of its slot (the later ones move down), or
    // into the first free slot, or into the last slot when all are used.
    void toggleSlot(A99Object* object);
    // Calls due with the editor UID of each live, unfired trigger of the
    // level from the rail distance of the camera rail node of that rail index
    // up to (not including) the distance travelled, in list order, as it
    // goes (a call may fire the trigger); none without such a node.
    static void forEachDue(const EditorLevel& level, int32_t railIndex, float travelled,
                           const std::function<void(int32_t)>& due);
    // The part of the world on the logical screen when the camera is at rp.
    static void drawScreenArea(const Vector& rp);
};
