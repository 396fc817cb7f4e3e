#pragma once
// The menus' dialog: a panel over the current screen with an optional title,
// a message and up to two buttons. The answer goes to the caller's int:
// -1 none, 0 the first button, 1 the second.
#include <string>

#include "menu/ContextMenu.h"

class MenuButton;

class ContextMessageBox : public ContextMenu {
public:
    std::wstring title;
    std::wstring message;
    // The text "OK" of the current language, when there is one.
    std::wstring button1Caption;
    std::wstring button2Caption;
    // Owned by the caller, which must outlive the box.
    int* pResult = nullptr;
    // Children of the box once built.
    MenuButton* pButton1 = nullptr;
    MenuButton* pButton2 = nullptr;

    ContextMessageBox();
    ~ContextMessageBox() override = default;

    // Writes -1 to the result and builds the panel, the texts and the buttons.
    void build();
    // A button writes its answer and closes the box.
    void tickContents(double time, double delta) override;
    // The screen beneath first, then the box.
    void renderContents() override;
};
