#include "game/editor/ContextEditor.h"

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/property/PropertyUString.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/editor/ContextEditorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextEditor, 0xa84115c7u, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextEditor))

ContextEditor::ContextEditor() {
    const int width = OQA && OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0;
    editorCamera = Vector(0.0f, 0.0f, -static_cast<float>(width / 2));
    propertyRoot = new OqaBase();
    widgetRoot = new OqaBase();
    propertyRoot->bTransient = true;
    widgetRoot->bTransient = true;
    appendChild(propertyRoot);
    appendChild(widgetRoot);
    picker.set(new ContextResourcePicker());
}

ContextEditor::~ContextEditor() {
    delete picker.get();
    editedObject.set(nullptr);
}

void ContextEditor::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"nextEditorObjectUID", 0, &nextEditorObjectUID));
    PropertyContainer* camera = new PropertyContainer(L"editorCamera", 0);
    camera->appendChild(new PropertyFloat(L"x", 0, &editorCamera.x));
    camera->appendChild(new PropertyFloat(L"y", 0, &editorCamera.y));
    camera->appendChild(new PropertyFloat(L"z", 0, &editorCamera.z));
    container->appendChild(camera);
    container->appendChild(new PropertyUString(L"levelName", 0, &levelName));
    container->appendChild(new PropertyRPC<ShowClassConstructorsRPC>(L"showClassConstructors", 0, this));
}

void ContextEditor::editObject(OqaBase* object) {
    if (object && object == editedObject.get()) return;
    for (OqaBase* root : {propertyRoot, widgetRoot})
        for (BasicLink* link = root->firstChild; link; link = link->next) link->requestDelete();
    editedObject.set(object);
}

void ContextEditor::showClassConstructors() { editObject(nullptr); }
