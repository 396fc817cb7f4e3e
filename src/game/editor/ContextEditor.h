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
#include "game/level/LevelEditor.h"

class Property;
class PropertyWidget;

class ContextEditor : public Context, public LevelEditor {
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
    // The editor grids animate their preview lattices; off when the editor is made.
    bool bPreviewAnimation = false;
    // Top of the inspector after a reset, and where its first row is laid out.
    Vector inspectorOrigin;
    Vector inspectorPosition;
    // Where the focused editor object stood when it gained the focus (its
    // undo key moves it back there).
    Vector rememberedPosition;
    // The one resource picker, owned (never a child; on the screen stack
    // while shown).
    ObjectRef<ContextResourcePicker> picker{this};


    // Makes the two roots and the picker.
    ContextEditor();
    // Deletes the picker, wherever it is.
    ~ContextEditor() override;

    // After OqaBase's: "nextEditorObjectUID", "editorCamera" (x, y, z),
    // "levelName" and the "showClassConstructors" button.
    void addPropertiesTo(PropertyContainer* container) override;

    // Makes the object (or none) the inspected one: its property tree, less
    // the construct call and hidden properties, shown as inspector rows at
    // the origin. The same one again does nothing.
    void editObject(OqaBase* object) override;
    // The inspector shows every editor class by its construct call.
    void showClassConstructors();
    // The row for the property, chosen by its exact class, with the rows of
    // its live children; null without the application's minimal theme.
    PropertyWidget* makeGUI(Property* property);
    // The level camera where the editor keeps it, while editing.
    void netPostReplicate() override;

    // Active only while its level is the edited one.
    bool isActive() const;
    // Zoom at the pointer by the wheel, pan by the middle button, F1 to F4.
    void tickContents(double time, double delta) override;
    // The rows, then the line to the inspected object and the level's guides.
    void renderContents() override;
    // A cleared edited object empties the inspector.
    bool handleEvent(Event* event) override;
    // An edit tells the object and lays out again; a drag moves the inspector.
    bool handleBubbledEvent(Event* event) override;

    // The first live row of the inspector; null when it is empty.
    PropertyWidget* inspectorWidget() const;
    // Lays the inspector out again at its position, 200 wide.
    void relayout();
    // The camera step of one wheel notch up (+1) or down (-1) with the
    // pointer at (px, py); the point under the pointer stays there.
    static Vector zoomedCamera(const Vector& camera, float px, float py, int notch);

    bool isPreviewAnimated() const override { return bPreviewAnimation; }
    void setPreviewAnimation(bool bOn) { bPreviewAnimation = bOn; }

    // What the level model asks of it.
    OqaBase* inspectedObject() const override { return editedObject.get(); }
    int32_t takeEditorObjectUID() override { return nextEditorObjectUID++; }
    int32_t editorGridStep() const override { return gridStep; }
    Vector focusPosition() const override { return rememberedPosition; }
    void setFocusPosition(const Vector& position) override { rememberedPosition = position; }
    // Opens the picker on the field and pushes it on the screen stack.
    void pickResource(OqaBase* object, OqaBase** field, RuntimeClass* resourceClass) override;

private:
    // Into the property root and the widget root, the widget laid out at the position.
    void showTree(Property* tree);
};
