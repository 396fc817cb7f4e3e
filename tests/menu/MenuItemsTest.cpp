// The menu items over a bare engine: clicks reach takeClicked once, a check
// box toggles on the press, a text choice steps and shows its text, the
// message box answers (nobody once its caller is gone), a menu whose
// navigation parent is gone lists its own items, and the ring transition
// follows its target.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/OqaInput.h"
#include "engine/core/TouchPoint.h"
#include "menu/ContextMenu.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/MenuCheckBox.h"
#include "menu/MenuTextChoice.h"
#include "menu/RingTransition.h"
#include "engine/core/ResourceManager.h"
#include "support/LanguageRig.h"
#include "support/MenuResources.h"

namespace {

// The caller of a message box, holding the answer.
class AnswerOwner : public OqaBase {
public:
    int32_t answer = 7;
};

// The pieces the items look up, for the test's lifetime.
struct MenuResourceScope {
    ResourceManager resources;
    MenuResources menu{resources};
    MenuResourceScope() { OQA->pResourceManager = &resources; }
    ~MenuResourceScope() { OQA->pResourceManager = nullptr; }
};

struct MenuItemsTest : testing::Test {
    LanguageRig rig;
    MenuResourceScope pieces;
    ContextMenu menu;
    TouchPoint* contact = nullptr;

    MenuItemsTest() { rig.lang().setLanguage(0); }
    ~MenuItemsTest() override { OQA->currentContext = nullptr; }

    // One tick of the item with the pointer at the world point; the contact
    // goes down or up in this frame when asked.
    void tickAt(OqaBase* item, float x, float y, bool down, bool up) {
        if (!contact) contact = rig.in().addPointer();
        contact->down = down;
        contact->up = up;
        menu.pointerPos = Vector(x, y, 0.0f);
        OQA->currentContext = &menu;
        item->tick(0.0, 0.05);
    }
};

}  // namespace

TEST_F(MenuItemsTest, AButtonClicksOnTheReleaseOfAContactThatStartedOverIt) {
    auto* button = new MenuButton(L"Go", L"", 0.0f, 0.0f, 0.0f);
    menu.addItem(button, false);
    EXPECT_EQ(menu.countNavigationItems(), 1);
    EXPECT_EQ(button->frameWidth, 256.0f);

    tickAt(button, 10.0f, 5.0f, true, false);
    EXPECT_FALSE(button->takeClicked());
    tickAt(button, 10.0f, 5.0f, false, true);
    EXPECT_TRUE(button->takeClicked());
    EXPECT_FALSE(button->takeClicked());

    // A contact that started outside the frame never clicks it.
    contact->handled = nullptr;
    tickAt(button, 300.0f, 5.0f, true, false);
    tickAt(button, 10.0f, 5.0f, false, true);
    EXPECT_FALSE(button->takeClicked());
}

TEST_F(MenuItemsTest, ACheckBoxTogglesOnThePressAndIsNeverReportedAsClicked) {
    bool flag = false;
    auto* box = new MenuCheckBox(L"Mute", L"", &flag, 0.0f, 0.0f, 0.0f);
    menu.addItem(box, false);
    EXPECT_EQ(box->frameWidth, 50.0f);
    tickAt(box, 0.0f, 0.0f, true, false);
    EXPECT_TRUE(flag);
    tickAt(box, 0.0f, 0.0f, true, false);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(box->takeClicked());
    // A press beside the box leaves the flag.
    tickAt(box, 40.0f, 0.0f, true, false);
    EXPECT_FALSE(flag);
}

TEST_F(MenuItemsTest, ATextChoiceStepsByItsArrowsClampsAndShowsBasePlusValue) {
    int value = 0;
    // 444 + value: "Yes", "No", "OK".
    auto* choice = new MenuTextChoice(L"Answer", L"", &value, 0, 2, 0.0f, 0.0f, 0.0f, 444);
    menu.addItem(choice, false);
    EXPECT_EQ(choice->getValueText(), L"Yes");
    struct Case {
        float x;
        int expected;
        const wchar_t* text;
    };
    // Arrow points at x = -104 and 104.
    const Case cases[] = {{104.0f, 1, L"No"}, {110.0f, 2, L"OK"}, {100.0f, 2, L"OK"},
                          {0.0f, 2, L"OK"},   {-104.0f, 1, L"No"}, {-90.0f, 0, L"Yes"}, {-104.0f, 0, L"Yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        tickAt(choice, c.x, 0.0f, true, false);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(choice->getValueText(), c.text);
        EXPECT_TRUE(choice->takeClicked());
    }
}

TEST_F(MenuItemsTest, AMessageBoxShowsOkAndItsClickAnswersZeroAndCloses) {
    AnswerOwner owner;
    auto* box = new ContextMessageBox();
    box->message = L"Saved.";
    box->setResult(&owner, &owner.answer);
    box->build();
    EXPECT_EQ(owner.answer, -1);
    ASSERT_NE(box->pButton1.get(), nullptr);
    EXPECT_EQ(box->pButton1->caption, L"OK");
    EXPECT_EQ(box->pButton1->position.x, 0.0f);
    EXPECT_EQ(box->pButton2.get(), nullptr);
    EXPECT_TRUE(box->bCloseOnAnyKey);
    box->pButton1->onClick();
    box->tickContents(0.0, 0.0);
    EXPECT_EQ(owner.answer, 0);
    EXPECT_TRUE(box->bCloseRequested);
    delete box;
}

TEST_F(MenuItemsTest, AMessageBoxWhoseCallerOrButtonIsDeletedFirstAnswersNobody) {
    struct Case {
        const char* name;
        bool bDeleteOwner;
        bool bDeleteButton;
        bool bCloses;
    };
    const Case cases[] = {{"caller deleted", true, false, true}, {"button deleted", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = new AnswerOwner();
        auto* box = new ContextMessageBox();
        box->message = L"Saved.";
        box->setResult(owner, &owner->answer);
        box->build();
        MenuButton* ok = box->pButton1.get();
        ASSERT_NE(ok, nullptr);
        ok->onClick();
        if (c.bDeleteOwner) {
            delete owner;
            owner = nullptr;
        }
        if (c.bDeleteButton) delete ok;
        EXPECT_EQ(box->pButton1.get() == nullptr, c.bDeleteButton);
        // The click is read, or the gone button is not, and nothing is written into a gone caller.
        box->tickContents(0.0, 0.0);
        EXPECT_EQ(box->bCloseRequested, c.bCloses);
        if (owner) {
            EXPECT_EQ(owner->answer, -1);
        }
        delete box;
        delete owner;
    }
}

TEST_F(MenuItemsTest, AMenuWhoseNavigationParentIsDeletedListsItsItemsItself) {
    auto* parent = new ContextMenu();
    menu.setNavigationParent(parent);
    menu.addItem(new MenuButton(L"A", L"", 0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(parent->countNavigationItems(), 1);
    EXPECT_EQ(menu.countNavigationItems(), 0);

    delete parent;
    EXPECT_EQ(menu.pNavigationParent.get(), nullptr);
    auto* b = new MenuButton(L"B", L"", 0.0f, 50.0f, 0.0f);
    menu.addItem(b, false);
    EXPECT_EQ(menu.countNavigationItems(), 1);
    EXPECT_EQ(menu.getNavigationItem(0), b);
}

TEST_F(MenuItemsTest, TheRingTransitionFollowsItsTargetAtThreePerSecond) {
    RingTransition ring;
    struct Step {
        float target;
        double delta;
        float coverage;
    };
    const Step steps[] = {{1.0f, 0.1, 0.3f}, {1.0f, 0.2, 0.9f}, {1.0f, 0.1, 1.0f}, {0.0f, 0.1, 0.7f}, {0.0f, 1.0, 0.0f}};
    for (const Step& s : steps) {
        ring.targetCoverage = s.target;
        ring.tick(0.0, s.delta);
        EXPECT_NEAR(ring.coverage, s.coverage, 1e-5f);
    }
}

TEST_F(MenuItemsTest, TheCaptionColourFollowsTheHoverOverAQuarterSecond) {
    auto* button = new MenuButton(L"Go", L"", 0.0f, 0.0f, 0.0f);
    menu.addItem(button, false);
    tickAt(button, 300.0f, 0.0f, false, false);
    EXPECT_EQ(button->colorCurrent, 0xFFF0A800u);
    for (int i = 0; i < 5; i++) tickAt(button, 0.0f, 0.0f, false, false);
    EXPECT_TRUE(button->bHovered);
    EXPECT_EQ(button->colorCurrent, 0xFFFFFFFFu);
    for (int i = 0; i < 5; i++) tickAt(button, 300.0f, 0.0f, false, false);
    EXPECT_EQ(button->colorCurrent, 0xFFF0A800u);
}
