#pragma once

class ContextMenu;
class Global;
class MenuBackButton;
class TextLabel;

// The screen's first child that is a text label (a screen's title); null
// without one.
TextLabel* firstTextLabel(const ContextMenu* screen);

// Checks the look every title-and-back screen shares: deleted on close, no
// confirmation on Escape, drawn over the menu background, the title in the
// large font on the top line (its first text label) and the back button, 160 wide, in the
// bottom-left corner. Returns the back button (null after a failure).
MenuBackButton* expectStandInScreen(ContextMenu* screen, const Global& global, const wchar_t* title,
                                    const wchar_t* backCaption);
