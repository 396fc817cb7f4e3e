#pragma once
// Key handling shared by the level objects that link to another object with
// Ctrl+L or set a rail mark from the pointer.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"

class ActivationHelper;
class EditorObject;
class OqaBase;
class Renderable;
class RuntimeClass;
struct Event;

namespace LevelEditKeys {
// The arrow from an enemy or a path command to the path it was linked to.
constexpr uint32_t PATH_LINK_ARROW_COLOR = 0xff00ff80u;
// The arrow from an animator to the scenery it was linked to: yellow at half
// alpha.
constexpr uint32_t SCENERY_LINK_ARROW_COLOR = 0x8000ffffu;

// A key event in which Ctrl+L went down while editing, with an object of
// the class (or derived) under the pointer: that object; NULL otherwise.
OqaBase* linkTarget(const Event* event, const RuntimeClass* record);
// A key event in which the key went down without modifiers.
bool plainKeyDown(const Event* event, int key);
// While editing: the rail distance nearest to the pointer as seen in the
// object's context. False (nothing written) outside the editor.
bool pointerRailDistance(const Renderable* object, float* distance);
// The mark the reference holds; without one a new mark beside the owner in
// its list (so that the level keeps it), held from then on.
ActivationHelper* railMark(EditorObject* owner, ObjectRef<ActivationHelper>* mark);
}  // namespace LevelEditKeys
