#pragma once
// What the level model asks of the editing screen every level carries, whose
// class builds above the level: the editor implements it and installs its
// record and maker at static initialisation.
#include <cstdint>

#include "engine/core/math/Vector.h"

class OqaBase;
class RuntimeClass;

class LevelEditor {
public:
    // The editor's class, which a level's "editor" reference holds; null
    // while none is installed.
    static inline RuntimeClass* record = nullptr;
    // A new editing screen, constructed; null while none is installed.
    static inline OqaBase* (*make)() = nullptr;

    // The inspected object, or NULL.
    virtual OqaBase* inspectedObject() const = 0;
    // Makes the object (or none) the inspected one.
    virtual void editObject(OqaBase* object) = 0;
    // The next editor object UID, then counts on.
    virtual int32_t takeEditorObjectUID() = 0;
    // The step editor objects snap to.
    virtual int32_t editorGridStep() const = 0;
    // Where the focused editor object stood when it gained the focus.
    virtual Vector focusPosition() const = 0;
    virtual void setFocusPosition(const Vector& position) = 0;
    // The editor grids animate their preview lattices.
    virtual bool isPreviewAnimated() const = 0;
    // Shows the resource picker on an object's resource field of that class.
    virtual void pickResource(OqaBase* object, OqaBase** field, RuntimeClass* resourceClass) = 0;

protected:
    ~LevelEditor() = default;
};
