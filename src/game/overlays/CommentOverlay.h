#pragma once
// A panel in which the player types a comment and sends it. Nothing in the
// game flow opens it; it is made through the class registry by its ID.
// The sent text goes nowhere: "Thank you!" shows on this machine only.
#include <string>

#include "game/overlays/OverlayBase.h"

class MenuButton;

class CommentOverlay : public OverlayBase {
    OQA_DECLARE_CLASS();

public:
    // Holds the labels of the typed text and the cursor.
    OqaBase* textContainer = nullptr;
    MenuButton* sendButton = nullptr;
    MenuButton* cancelButton = nullptr;
    std::wstring comment;

    CommentOverlay();
    ~CommentOverlay() override = default;

    // The buttons, then the character typed in this frame.
    void tickContents(double time, double delta) override;
    // The frozen game, the panel, the pointer.
    void renderContents() override;

    // Backspace (8) removes the last character; codes 32 to 125 but the
    // grave accent are appended; anything else is ignored.
    void typeCharacter(int c);

private:
    // The comment and its cursor as labels in textContainer.
    void layoutText();
};
