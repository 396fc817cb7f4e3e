#pragma once
// A level being edited on an engine with input, pointer events, a screen
// stack and the editor's pictures ("editor_icons" has 27 frames), with the
// editing gestures sent straight to an object.
//
//   EditWorld world;
//   auto* zone = world.place<EditorZone>(0, 0);
//   world.key(zone, {DIK_E});                      // E goes down
//   world.drag(zone, {0, 0, 0}, {10, 0, 0});       // a drag frame
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/math/Vector.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "menu/ContextManager.h"
#include "support/SessionInput.h"
#include "support/ShipRig.h"
#include "support/TestLevel.h"

class EditorObject;
class Skin;

class EditWorld {
public:
    ShipRig rig;
    SessionInput session{rig.user.logged.engine};
    OqaInput* input = session.input.get();
    PointerEventManager pointerEvents;
    std::unique_ptr<ContextManager> stack;
    std::unique_ptr<EditingScope> editing;

    // Without bEditing no level is being edited (the game's case).
    explicit EditWorld(bool bEditing = true);
    ~EditWorld();

    EditorLevel* level() const { return editing->level; }
    ContextParallaxLayer* layer(int i) const { return editing->level->layers[i].get(); }

    // An object at (x, y) appended to the layer (front by default).
    template <class T>
    T* place(float x, float y, int layerIndex = EditorLevel::LAYER_FRONT) {
        T* object = new T();
        object->position = Vector(x, y, 0.0f);
        object->updateVisuals();
        layer(layerIndex)->appendChild(object);
        return object;
    }

    // One frame with exactly these keys held (down when not held before).
    void hold(const std::vector<int>& keys, int modifiers = 0);
    // A key event to the object with these keys going down.
    bool key(EditorObject* object, const std::vector<int>& keys, int modifiers = 0);
    // A drag frame: the pointer of the object's context from `from` to `to`.
    bool drag(EditorObject* object, Vector from, Vector to, const std::vector<int>& keys = {}, int modifiers = 0);
    // A pointer motion frame (no button) from `from` to `to` with these keys held.
    bool motion(EditorObject* object, Vector from, Vector to, const std::vector<int>& keys, int modifiers = 0);
    // A pointer motion with the right button held over `under`.
    bool rightMotion(EditorObject* focused, OqaBase* under, bool bLeftShift);
    // An event of the type straight to the object's handler.
    bool send(EditorObject* object, int type);
    Skin* skin(const std::wstring& name) const;
};
