#include "menu/ContextMenu.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/language/Language.h"
#include "fx/TextLabel.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuElement.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextMenu, 0x4229753Au, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextMenu))

// One listed element; the reference clears itself when the element dies,
// and the next walk of the list deletes the entry.
class ContextMenu::NavigationEntry : public OqaBase {
public:
    ObjectRef<MenuElement> element{this};
};

namespace {

// The keys of each menu role: the keyboard's, then joystick 1's and 2's.
enum { MENU_ROLE_UP, MENU_ROLE_DOWN, MENU_ROLE_LEFT, MENU_ROLE_RIGHT, MENU_ROLE_CONFIRM, MENU_ROLE_BACK };
constexpr int JOY2 = DIK_JOYSTICKSTRIDE;
constexpr int menuRoleKeys[][3] = {
    {DIK_UP, DIK_JOYUP, DIK_JOYUP + JOY2},
    {DIK_DOWN, DIK_JOYDOWN, DIK_JOYDOWN + JOY2},
    {DIK_LEFT, DIK_JOYLEFT, DIK_JOYLEFT + JOY2},
    {DIK_RIGHT, DIK_JOYRIGHT, DIK_JOYRIGHT + JOY2},
    {DIK_RETURN, DIK_JOYBUTTON0, DIK_JOYBUTTON0 + JOY2},
    // Only the joysticks' second buttons; Escape belongs to the screen stack.
    {DIK_JOYBUTTON0 + 1, DIK_JOYBUTTON0 + 1 + JOY2, 0},
};

bool menuRoleWentDown(const OqaInput& input, int role) {
    for (int key : menuRoleKeys[role])
        if (key != 0 && input.isKeyDown(key)) return true;
    return false;
}

bool menuRoleWentUp(const OqaInput& input, int role) {
    for (int key : menuRoleKeys[role])
        if (key != 0 && input.isKeyUp(key)) return true;
    return false;
}

// What getNavigationPoint answers after the last point.
bool isEndOfNavigationPoints(const Vector& p) { return p.x == -1.0f && p.y == -1.0f && p.z == -1.0f; }

}  // namespace

int ContextMenu::menuScreenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 800; }
int ContextMenu::menuScreenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 480; }

int ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
int ContextMenu::menuNavigationModeFrame = -1;
MenuLayoutDirection ContextMenu::layoutDirection;

void ContextMenu::setMenuNavigationMode(int mode) {
    if (mode == menuNavigationMode) return;
    OQA_LOG(L"Setting menu navigation mode to %d", mode);
    menuNavigationMode = mode;
    menuNavigationModeFrame = OQA->frameCount;
}

ContextMenu::ContextMenu() {
    const int w = menuScreenWidth();
    const int h = menuScreenHeight();
    // The middle of the top edge until an item or a deactivation says otherwise.
    if (pCamera) focusPoint = pCamera->worldToScreen(0.0f, static_cast<float>(h / 2), 0.0f);
    sideLine = w / 2 + rowStep / 2 - marginX;
    topLine = h / 2 - marginY;
    // Every new screen lays out for the language shown now.
    if (const Language* language = OQA->pLanguage) layoutDirection.setRightToLeft(language->rightToLeft);
}

ContextMenu::~ContextMenu() = default;

void ContextMenu::addItem(MenuElement* element, bool makeFocus) {
    appendChild(element);
    ContextMenu* list = pNavigationParent ? pNavigationParent.get() : this;
    list->addNavigationItem(element);
    if (makeFocus) {
        const Vector point = element->getNavigationPoint(0);
        if (!isEndOfNavigationPoints(point)) focusPoint = point;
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

template <class Visit>
void ContextMenu::walkNavigationList(Visit visit) {
    for (BasicLink* link = navigationList.firstChild; link;) {
        BasicLink* following = link->next;
        auto* entry = static_cast<NavigationEntry*>(link);
        if (isLive(entry)) {
            MenuElement* element = entry->element.get();
            if (!element) entry->bDestroyRequested = true;
            else if (!element->bHidden) visit(element);
        }
        // Deleted once the walk is past it.
        if (entry->bDestroyRequested) entry->requestDelete();
        link = following;
    }
}

void ContextMenu::pruneNavigationList() { walkNavigationList([](MenuElement*) {}); }

float ContextMenu::scoreNavigationPoint(int direction, const Vector& from, const Vector& to) {
    const Vector v = to - from;
    const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (direction == DIRECTION_NEAREST) return 256.0f / std::max(1.0f, d);
    // The element under the pointer is no step in any direction.
    if (d < 4.0f) return 0.0f;
    static const float axes[4][2] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
    if (direction < 0 || direction > 3) return 0.0f;
    const float cosine = (v.x / d) * axes[direction][0] + (v.y / d) * axes[direction][1];
    return static_cast<float>(static_cast<double>(cosine) * 256.0 / static_cast<double>(d));
}

Vector ContextMenu::findNavigationTarget(int direction, const Vector& from) {
    const float w = static_cast<float>(menuScreenWidth());
    const float h = static_cast<float>(menuScreenHeight());
    bool bFound = false;
    Vector best(-1.0f, -1.0f, -1.0f);
    float bestScore = 0.0f;
    walkNavigationList([&](MenuElement* element) {
        for (int index = 0;; ++index) {
            const Vector p = element->getNavigationPoint(index);
            if (isEndOfNavigationPoints(p)) break;
            // Only points on the screen.
            if (!(p.x >= 0.0f && p.x < w && p.y > 0.0f && p.y <= h)) continue;
            const float score = scoreNavigationPoint(direction, from, p);
            // Strictly better only: the earlier of equal points stays.
            if (score > 0.0f && (!bFound || score > bestScore)) {
                bFound = true;
                best = p;
                bestScore = score;
            }
        }
    });
    return bFound ? best : from;
}

void ContextMenu::movePointerTo(const Vector& point) {
    OqaInput* input = OQA->pInput;
    if (!input) return;
    input->setInputMode(1);
    input->setPointerPosition(point.x, point.y, point.z);
}

void ContextMenu::clickAtPointer() {
    if (OqaInput* input = OQA->pInput) input->clickAtPointer();
}

TextLabel* ContextMenu::addTitle(const std::wstring& text) {
    auto* title = new TextLabel(text, GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f, static_cast<float>(topLine), 0.0f);
    title->flags |= 0x10;
    appendChild(title);
    return title;
}

MenuBackButton* ContextMenu::addBackButton(const std::wstring& caption) {
    auto* back = new MenuBackButton(caption, L"", static_cast<float>(80 - sideLine), static_cast<float>(-topLine), 0.0f);
    back->setWidth(160);
    addItem(back, false);
    return back;
}

void ContextMenu::onInputModeChange() {
    Context::onInputModeChange();
    // A touch drives the pointer itself.
    if (OQA->pInput && OQA->pInput->inputMode == 2) setMenuNavigationMode(NAVIGATION_POINTER);
}

void ContextMenu::onActivate(bool bFirstTime) {
    Context::onActivate(bFirstTime);
    // A confirm key pressed on another screen clicks nothing here.
    bConfirmPressed = false;
    OqaInput* input = OQA->pInput;
    if (!input) return;

    if (menuNavigationMode == NAVIGATION_KEYS) {
        // Back where the pointer was when the screen was left, on the nearest element.
        input->setPointerPosition(focusPoint.x, focusPoint.y, focusPoint.z);
        updatePointerPosition();
        movePointerTo(findNavigationTarget(DIRECTION_NEAREST, input->pointer));
    } else if (input->inputMode == 2 && pCamera) {
        // Touch: the middle of the top edge, clear of every item.
        const Vector top = pCamera->worldToScreen(0.0f, static_cast<float>(menuScreenHeight() / 2), 0.0f);
        input->setPointerPosition(top.x, top.y, top.z);
    }
}

void ContextMenu::onDeactivate(bool bClosing) {
    Context::onDeactivate(bClosing);
    if (pCamera) focusPoint = pCamera->worldToScreen(pointerPos.x, pointerPos.y, pointerPos.z);
}

void ContextMenu::tickContents(double time_, double delta_) {
    Context::tickContents(time_, delta_);
    OqaInput* input = OQA->pInput;
    if (!input) return;

    // Keys wait out the frame of a mode change and the one after it.
    if (bKeyNavigation && menuNavigationModeFrame < OQA->frameCount - 1) navigateByKeys();

    // A pointer moved by more than 2 units gives it back to the mouse.
    const Vector& m = input->pointerMotion;
    if (menuNavigationMode == NAVIGATION_KEYS && m.x * m.x + m.y * m.y + m.z * m.z > 4.0f)
        setMenuNavigationMode(NAVIGATION_POINTER);
}

void ContextMenu::navigateByKeys() {
    OqaInput& input = *OQA->pInput;
    const bool pressed[4] = {menuRoleWentDown(input, MENU_ROLE_UP), menuRoleWentDown(input, MENU_ROLE_DOWN),
                             menuRoleWentDown(input, MENU_ROLE_LEFT), menuRoleWentDown(input, MENU_ROLE_RIGHT)};
    const bool bConfirmDown = menuRoleWentDown(input, MENU_ROLE_CONFIRM);
    const bool bConfirmUp = menuRoleWentUp(input, MENU_ROLE_CONFIRM);

    // A screen that asks before closing closes only through its own buttons.
    if (bCloseOnEscape && !bConfirmEscape && menuRoleWentDown(input, MENU_ROLE_BACK)) bCloseRequested = true;
    if (!bKeyNavigationMoves) return;

    if (bConfirmDown) bConfirmPressed = true;
    if (!(pressed[0] || pressed[1] || pressed[2] || pressed[3] || bConfirmUp)) return;

    setMenuNavigationMode(NAVIGATION_KEYS);
    // Each search starts from the pointer; the last pressed direction wins.
    const Vector from = input.pointer;
    Vector target = from;
    for (int direction = DIRECTION_UP; direction <= DIRECTION_RIGHT; ++direction)
        if (pressed[direction]) target = findNavigationTarget(direction, from);
    movePointerTo(target);
    if (bConfirmUp && bConfirmPressed) clickAtPointer();
}

void ContextMenu::renderContents() {
    Context::renderContents();
    if (OQA->bReleaseMode) return;

    // Markers around every navigation point, blinking in key mode.
    const bool bBlink = menuNavigationMode == NAVIGATION_KEYS && static_cast<int>(time * 5.0) % 2 != 0;
    const uint32_t colour = bBlink ? 0xFFFF00FFu : 0xFF000000u;
    const bool bCanDraw = OQA->pGraphics && OQA->pGraphics->glContext && pCamera;
    walkNavigationList([&](MenuElement* element) {
        for (int index = 0;; ++index) {
            const Vector p = element->getNavigationPoint(index);
            if (isEndOfNavigationPoints(p)) break;
            if (!bCanDraw) continue;
            const Vector w = pCamera->screenToWorld(p.x, p.y, p.z);
            Rect(w.x - 5.0f, w.y + 5.0f, w.x + 5.0f, w.y - 5.0f).drawOutline(colour);
        }
    });
}
