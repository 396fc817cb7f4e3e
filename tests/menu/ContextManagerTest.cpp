// The screen stack: pushing, activation, popping, the back key, fire keys,
// the confirmation answer and its box, screens deleted behind its back and
// the end of the menus.
#include "menu/ContextManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Texture.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/MousePointer.h"
#include "support/LanguageRig.h"
#include "support/MenuResources.h"
#include "support/MenuRig.h"

namespace {

// Notes what the stack does to it, into a shared journal.
class ProbeScreen : public Context {
public:
    std::vector<std::string>* journal;
    std::string name;
    int ticks = 0;
    // Runs inside its tick.
    std::function<void()> onTick;

    ProbeScreen(std::vector<std::string>* j, const char* n) : journal(j), name(n) {}
    ~ProbeScreen() override { journal->push_back(name + " deleted"); }
    void onActivate(bool bFirstTime) override { journal->push_back(name + (bFirstTime ? " first" : " again")); }
    void onDeactivate(bool bClosing) override { journal->push_back(name + (bClosing ? " closed" : " covered")); }
    void tickContents(double time, double delta) override {
        ++ticks;
        if (onTick) onTick();
        Context::tickContents(time, delta);
    }
};

struct StackGlobal : Global {
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// The pointer picture the stack's mouse pointer needs, and the confirmation
// box's pieces.
struct PointerTexture {
    ResourceManager resources;
    Texture texture{4, 4, 0};
    MenuResources menu{resources};
    PointerTexture() {
        OQA->pResourceManager = &resources;
        resources.addResource(L"mousePointer", &texture);
    }
    ~PointerTexture() { OQA->pResourceManager = nullptr; }
};

struct ContextManagerTest : testing::Test {
    LanguageRig rig;
    PointerTexture pointerTexture;
    StackGlobal global;
    // Before the stack, which deletes the screens that write into it.
    std::vector<std::string> journal;
    ContextManager stack;

    ContextManagerTest() { GLOBAL = &global; }
    ~ContextManagerTest() override { GLOBAL = nullptr; }

    ProbeScreen* screen(const char* name) {
        auto* s = new ProbeScreen(&journal, name);
        s->bDeleteOnClose = true;
        return s;
    }
    // One frame with these keys going down.
    void frame(std::initializer_list<int> keysDown = {}) {
        OqaInput& input = rig.in();
        for (int k = 0; k < KEYCODE_COUNT; ++k) input.previousKeyState[k] = input.keyState[k];
        for (int k = 0; k < KEYCODE_COUNT; ++k) input.keyState[k] = 0;
        for (int k : keysDown) input.keyState[k] = 1;
        stack.tickContext(0, 0);
    }
    std::string said() {
        std::string text;
        for (const std::string& line : journal) text += line + "; ";
        journal.clear();
        return text;
    }
};

}  // namespace

TEST_F(ContextManagerTest, TheLastPushedIsTheTopAndOnlyItTicks) {
    ProbeScreen* a = screen("a");
    ProbeScreen* b = screen("b");
    stack.push(a);
    stack.push(b);
    EXPECT_EQ(stack.getActive(), b);
    frame();
    EXPECT_EQ(said(), "b first; ");
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(b->ticks, 1);
    b->bCloseRequested = true;
    frame();
    EXPECT_EQ(said(), "b closed; b deleted; a first; ");
    EXPECT_EQ(a->ticks, 1);
    EXPECT_FALSE(stack.bMenusEnded);
    a->bCloseRequested = true;
    frame();
    EXPECT_EQ(said(), "a closed; a deleted; ");
    EXPECT_TRUE(stack.bMenusEnded);
    EXPECT_EQ(stack.getActive(), nullptr);
}

TEST_F(ContextManagerTest, AScreenThatClosesAndPushesLeavesWithTheNewOne) {
    ProbeScreen* a = screen("a");
    ProbeScreen* b = screen("b");
    stack.push(a);
    frame();
    a->onTick = [&] {
        a->bCloseRequested = true;
        stack.push(b);
        a->onTick = nullptr;
    };
    frame();
    EXPECT_EQ(said(), "a first; ");
    frame();
    EXPECT_EQ(said(), "a covered; b first; ");
    b->bCloseRequested = true;
    frame();
    EXPECT_EQ(said(), "b closed; b deleted; a closed; a deleted; ");
    EXPECT_TRUE(stack.bMenusEnded);
}

TEST_F(ContextManagerTest, BackKeyAndFireKeys) {
    struct Case {
        bool bCloseOnEscape;
        bool bCloseOnAnyKey;
        int key;
        bool bCloses;
    };
    const Case cases[] = {
        {true, false, DIK_ESCAPE, true},  {false, false, DIK_ESCAPE, false}, {true, false, DIK_SPACE, false},
        {true, true, DIK_SPACE, true},    {false, true, DIK_LSHIFT, true},   {false, true, 272, true},
        {false, true, 320, true},         {false, true, DIK_RETURN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ProbeScreen* base = screen("base");
        ProbeScreen* top = screen("top");
        base->bCloseOnEscape = false;
        stack.push(base);
        stack.push(top);
        top->bCloseOnEscape = c.bCloseOnEscape;
        top->bCloseOnAnyKey = c.bCloseOnAnyKey;
        frame();
        frame({c.key});
        EXPECT_EQ(top->bCloseRequested, c.bCloses);
        // Held down, the key is no new press for the screen beneath.
        frame({c.key});
        if (c.bCloses) {
            EXPECT_EQ(stack.getActive(), base);
        }
        EXPECT_FALSE(base->bCloseRequested);
        // The stack forgets the deleted screens by itself.
        stack.deleteAllChildren();
        said();
    }
}

TEST_F(ContextManagerTest, YesOfTheConfirmationClosesTheAskingScreen) {
    ProbeScreen* asking = screen("asking");
    ProbeScreen* box = screen("box");
    stack.push(asking);
    stack.push(box);
    frame();
    box->onTick = [&] {
        stack.confirmAnswer = 0;
        box->bCloseRequested = true;
    };
    frame();
    EXPECT_TRUE(asking->bCloseRequested);
    EXPECT_EQ(stack.confirmAnswer, -1);
    frame();
    EXPECT_TRUE(stack.bMenusEnded);
}

TEST_F(ContextManagerTest, AnEmptyStackEndsTheMenusAtOnce) {
    frame();
    EXPECT_TRUE(stack.bMenusEnded);
}

TEST_F(ContextManagerTest, KeepsOneMousePointerInItsPointerLayer) {
    ASSERT_EQ(stack.pPointerLayer->getChildCount(), 1u);
    auto* pointer = dynamic_cast<MousePointer*>(stack.pPointerLayer->getChild(0));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->pSkin, pointerTexture.texture.skins[0]);
    stack.push(screen("a"));
    rig.in().inputMode = 1;
    rig.in().addPointer()->held = 1;
    rig.engine().frameLimiter.frameTime = 0.05;
    frame();
    EXPECT_FLOAT_EQ(pointer->press, 0.4f);
}

TEST_F(ContextManagerTest, EscapeOnAScreenThatAsksFirstOpensTheYesNoBox) {
    rig.lang().setLanguage(0);
    ProbeScreen* asking = screen("asking");
    asking->bConfirmEscape = true;
    stack.push(asking);
    frame();
    frame({DIK_ESCAPE});
    EXPECT_FALSE(asking->bCloseRequested);
    auto* box = dynamic_cast<ContextMessageBox*>(stack.getActive());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, L"Are you sure?");
    ASSERT_NE(box->pButton1.get(), nullptr);
    ASSERT_NE(box->pButton2.get(), nullptr);
    EXPECT_EQ(box->pButton1->caption, L"Yes");
    EXPECT_EQ(box->pButton2->caption, L"No");
    EXPECT_EQ(box->pButton1->position.x, -85.0f);
    EXPECT_EQ(box->pButton2->position.x, 85.0f);
    EXPECT_FALSE(box->bCloseOnAnyKey);
    // Yes closes the box and the asking screen.
    frame();
    box->pButton1->onClick();
    frame();
    EXPECT_TRUE(asking->bCloseRequested);
    frame();
    EXPECT_TRUE(stack.bMenusEnded);
}

TEST_F(ContextManagerTest, AScreenDeletedBehindItsBackIsNeitherDeactivatedNorDrawn) {
    ProbeScreen* a = screen("a");
    ProbeScreen* b = screen("b");
    stack.push(a);
    stack.push(b);
    frame();
    EXPECT_EQ(said(), "b first; ");

    // The top goes without closing: the screen beneath starts, the gone one hears nothing.
    delete b;
    EXPECT_EQ(stack.pActive.get(), nullptr);
    EXPECT_EQ(stack.pLastActive.get(), nullptr);
    frame();
    EXPECT_EQ(said(), "b deleted; a first; ");
    EXPECT_EQ(stack.pActive.get(), a);

    // Gone between the tick and the drawing, the top is not drawn.
    delete a;
    stack.renderContents();
    EXPECT_EQ(said(), "a deleted; ");
    frame();
    EXPECT_TRUE(stack.bMenusEnded);
}

// The back key of a screen that asks first, through the real box and real
// touches on its buttons: Escape opens the box over the asking screen;
// Escape again closes only the box; Yes closes the box and the asking screen
// at the next tick; No closes only the box.
TEST(ContextManagerConfirmation, TheBackKeyAsksAndTheAnswerActs) {
    enum Answer { ESCAPE, YES, NO };
    struct Case {
        const char* name;
        Answer answer;
        int32_t confirmAnswer;
        bool bAskingCloses;
    };
    const Case cases[] = {
        {"Escape", ESCAPE, -1, false},
        {"Yes", YES, -1, true},
        {"No", NO, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        auto* base = new Context();
        auto* asking = new Context();
        base->bDeleteOnClose = asking->bDeleteOnClose = true;
        asking->bConfirmEscape = true;
        rig.stack->push(base);
        rig.stack->push(asking);
        rig.frame();

        // Escape: the box, not the close.
        rig.frame({DIK_ESCAPE});
        EXPECT_FALSE(asking->bCloseRequested);
        rig.frame();
        auto* box = dynamic_cast<ContextMessageBox*>(rig.stack->getActive());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->prev, asking);
        EXPECT_EQ(box->title, L"");
        EXPECT_EQ(box->message, L"Are you sure?");
        ASSERT_NE(box->pButton1.get(), nullptr);
        ASSERT_NE(box->pButton2.get(), nullptr);
        EXPECT_EQ(box->pButton1->caption, L"Yes");
        EXPECT_EQ(box->pButton2->caption, L"No");
        EXPECT_EQ(box->pButton1->position.x, -85.0f);
        EXPECT_EQ(box->pButton2->position.x, 85.0f);
        EXPECT_FALSE(box->bCloseOnAnyKey);
        EXPECT_EQ(rig.stack->confirmAnswer, -1);

        // The answer: a key, or a touch down and up on a button.
        MenuButton* button = c.answer == YES ? box->pButton1.get() : box->pButton2.get();
        if (c.answer == ESCAPE) {
            rig.frame({DIK_ESCAPE});
        } else {
            rig.clickAt(box, button->position.x, button->position.y);
            rig.frame();
            rig.frame();
        }
        EXPECT_EQ(rig.stack->confirmAnswer, c.confirmAnswer);
        EXPECT_EQ(asking->bCloseRequested, c.bAskingCloses);

        // The next tick pops the box, and the asking screen after a Yes.
        rig.frame();
        EXPECT_EQ(rig.stack->getActive(), c.bAskingCloses ? base : asking);
        EXPECT_EQ(rig.stack->getChildCount(), c.bAskingCloses ? 1u : 2u);
        EXPECT_FALSE(rig.stack->bMenusEnded);
    }
}

// The first frame a screen draws on top is named in the log, by its class,
// with the engine's time; again when it comes back on top, never for the
// frames between.
TEST_F(ContextManagerTest, EachScreenOnTopNamesItsFirstFrameInTheLog) {
    const std::string line = "Screen (anonymous namespace)::ProbeScreen shows at t=";
    auto shown = [&] {
        const std::string log = rig.logged.logText();
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    ProbeScreen* a = screen("a");
    ProbeScreen* b = screen("b");
    stack.push(a);
    frame();
    EXPECT_EQ(shown(), 0);
    stack.renderContext();
    EXPECT_EQ(shown(), 1);
    frame();
    stack.renderContext();
    EXPECT_EQ(shown(), 1);
    stack.push(b);
    frame();
    stack.renderContext();
    EXPECT_EQ(shown(), 2);
    b->bCloseRequested = true;
    frame();
    stack.renderContext();
    frame();
    stack.renderContext();
    EXPECT_EQ(shown(), 3);
    said();
}
