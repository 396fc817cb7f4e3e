/*
 * Checks a screen built of a title and a back button against its expected look. The title is
 * sought along the screen's child links and the back button among its navigation items. A wrong
 * value is reported and the checks go on; a missing title or button ends them with null, since the
 * next lines would read through it.
 */
#include "support/StandInScreen.h"

#include <gtest/gtest.h>

#include "app/Global.h"
#include "fx/TextLabel.h"
#include "menu/ContextMenu.h"
#include "menu/MenuBackButton.h"

TextLabel* firstTextLabel(const ContextMenu* screen) {
    for (BasicLink* link = screen->firstChild; link; link = link->next)
        if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(link))) return label;
    return nullptr;
}

MenuBackButton* expectStandInScreen(ContextMenu* screen, const Global& global, const wchar_t* title,
                                    const wchar_t* backCaption) {
    EXPECT_TRUE(screen->bDeleteOnClose);
    EXPECT_FALSE(screen->bConfirmEscape);
    EXPECT_EQ(screen->pBefore, global.menuBackground);

    TextLabel* label = firstTextLabel(screen);
    if (label == nullptr) {
        ADD_FAILURE() << "the screen has no title";
        return nullptr;
    }
    EXPECT_EQ(label->text, title);
    EXPECT_EQ(label->font, global.fontLarge);
    EXPECT_EQ(label->color, 0xFFFFFFFFu);
    EXPECT_EQ(label->flags, 0x15);
    EXPECT_EQ(label->position, Vector(0.0f, 200.0f, 0.0f));

    MenuBackButton* back = nullptr;
    // Stops at the first item the cast accepts; without one, or with no items at all, back stays
    // null.
    for (int i = 0; i < screen->countNavigationItems() && !back; ++i)
        back = dynamic_cast<MenuBackButton*>(screen->getNavigationItem(i));
    if (back == nullptr) {
        ADD_FAILURE() << "the screen has no back button";
        return nullptr;
    }
    EXPECT_EQ(back->caption, backCaption);
    EXPECT_EQ(back->tooltip, L"");
    EXPECT_EQ(back->position, Vector(-305.0f, -200.0f, 0.0f));
    EXPECT_EQ(back->getFrameWidth(), 160.0f);
    return back;
}
