#pragma once
// The menus' dialog: a panel over the current screen with an optional title,
// a word-wrapped message and up to two buttons. The answer goes to the
// caller's int: -1 none (also when dismissed), 0 the first button, 1 the
// second. A box with fewer than two buttons also closes on a fire key or a
// touch; Escape and the joystick back button always close it.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "menu/ContextMenu.h"

class MenuButton;

class ContextMessageBox : public ContextMenu {
public:
    // The message wraps at this share of the screen's width.
    static constexpr float MESSAGE_WIDTH_SHARE = 0.75f;

    std::wstring title;
    // May hold the paragraph markup: '|' breaks the line, colour marks.
    std::wstring message;
    // The text "OK" of the current language, when there is one.
    std::wstring button1Caption;
    std::wstring button2Caption;
    // Children of the box once built; NULL once deleted.
    ObjectRef<MenuButton> pButton1{this};
    ObjectRef<MenuButton> pButton2{this};

    ContextMessageBox();
    ~ContextMessageBox() override = default;

    // The answer goes to an int inside the owner, as long as the owner lives.
    void setResult(OqaBase* owner, int32_t* result);

    // Writes -1 to the result and builds the panel, the texts and the
    // buttons, centred on the screen; call once, before pushing the box.
    void build();
    // A button writes its answer and closes the box.
    void tickContents(double time, double delta) override;
    // The screen beneath first, then the box.
    void renderContents() override;
    // The chime, on the first activation only.
    void onActivate(bool bFirstTime) override;

private:
    // Watches the object the result lies in: a box that outlives its caller
    // answers nobody.
    ObjectRef<OqaBase> resultOwner{this};
    int32_t* pResult = nullptr;

    void writeResult(int32_t answer);
};
