#pragma once
// The level editor's workbench that every level carries. In the game it
// stays passive: it remembers the inspected object and keeps the editor's
// saved settings (UID counter, camera, level name).
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Context.h"
#include "game/editor/ContextResourcePicker.h"

class ContextEditor : public Context {
    OQA_DECLARE_CLASS();

public:
    std::wstring levelName = L"none";
    int32_t gridStep = 16;
    int32_t nextEditorObjectUID = 0;
    // The inspected object.
    ObjectRef<OqaBase> editedObject{this};
    // Transient children: the property tree and the inspector widgets.
    OqaBase* propertyRoot = nullptr;
    OqaBase* widgetRoot = nullptr;
    // The level camera while editing.
    Vector editorCamera;
    // Where the focused editor object stood when it gained the focus (its
    // undo key moves it back there).
    Vector rememberedPosition;
    // The one resource picker, owned (never a child; on the screen stack
    // while shown).
    ObjectRef<ContextResourcePicker> picker{this};

    // The editor grids animate their preview lattices; off when the editor is made.
    bool bPreviewAnimation = false;

    // Makes the two roots and the picker.
    ContextEditor();
    // Deletes the picker, wherever it is.
    ~ContextEditor() override;

    // After OqaBase's: "nextEditorObjectUID", "editorCamera" (x, y, z),
    // "levelName" and the "showClassConstructors" button.
    void addPropertiesTo(PropertyContainer* container) override;

    // Makes the object (or none) the inspected one; the same one again does nothing.
    void editObject(OqaBase* object);
    // Stops inspecting; the class list is the editor's.
    void showClassConstructors();

    bool isPreviewAnimated() const { return bPreviewAnimation; }
    void setPreviewAnimation(bool bOn) { bPreviewAnimation = bOn; }
};
