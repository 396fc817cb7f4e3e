#include "menu/ContextMenu.h"

#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "menu/MenuElement.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextMenu, 0x4229753Au, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextMenu))

namespace {
// One listed element; the reference clears itself when the element dies.
class NavigationEntry : public OqaBase {
public:
    ObjectRef<MenuElement> element{this};
};
}  // namespace

int ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
int ContextMenu::menuNavigationModeFrame = -1;
MenuLayoutDirection ContextMenu::layoutDirection;

void ContextMenu::setMenuNavigationMode(int mode) {
    if (mode == menuNavigationMode) return;
    menuNavigationMode = mode;
    menuNavigationModeFrame = OQA->frameCount;
}

ContextMenu::ContextMenu() {
    const OqaGraphics* graphics = OQA->pGraphics;
    const int w = graphics ? graphics->logicalWidth : 800;
    const int h = graphics ? graphics->logicalHeight : 480;
    if (pCamera) focusPoint = pCamera->worldToScreen(0.0f, static_cast<float>(h / 2), 0.0f);
    sideLine = w / 2 + rowStep / 2 - marginX;
    topLine = h / 2 - marginY;
}

ContextMenu::~ContextMenu() = default;

void ContextMenu::addItem(MenuElement* element, bool makeFocus) {
    appendChild(element);
    ContextMenu* list = pNavigationParent ? pNavigationParent.get() : this;
    list->addNavigationItem(element);
    if (makeFocus) {
        const Vector point = element->getNavigationPoint(0);
        if (!(point.x == -1.0f && point.y == -1.0f && point.z == -1.0f)) focusPoint = point;
    }
}

void ContextMenu::addNavigationItem(MenuElement* element) {
    auto* entry = new NavigationEntry();
    entry->element.set(element);
    navigationList.appendChild(entry);
}

void ContextMenu::setNavigationParent(ContextMenu* menu) { pNavigationParent = menu; }

int ContextMenu::countNavigationItems() {
    int count = 0;
    while (getNavigationItem(count)) count++;
    return count;
}

MenuElement* ContextMenu::getNavigationItem(int index) {
    for (BasicLink* link = navigationList.firstChild; link; link = link->next) {
        MenuElement* element = static_cast<NavigationEntry*>(link)->element.get();
        if (element && index-- == 0) return element;
    }
    return nullptr;
}

void ContextMenu::onActivate(bool bFirstTime) {
    Context::onActivate(bFirstTime);
    bConfirmPressed = false;
}

void ContextMenu::onDeactivate(bool bClosing) {
    Context::onDeactivate(bClosing);
    if (pCamera) focusPoint = pCamera->worldToScreen(pointerPos.x, pointerPos.y, pointerPos.z);
}

void ContextMenu::tickContents(double time, double delta) { Context::tickContents(time, delta); }

void ContextMenu::renderContents() { Context::renderContents(); }
