#pragma once

class ContextMenu;
class Global;
class MenuBackButton;

// Checks the look every title-and-back screen shares: deleted on close, no
// confirmation on Escape, drawn over the menu background, the title in the
// large font on the top line and the back button, 160 wide, in the
// bottom-left corner. Returns the back button (null after a failure).
MenuBackButton* expectStandInScreen(ContextMenu* screen, const Global& global, const wchar_t* title,
                                    const wchar_t* backCaption);
