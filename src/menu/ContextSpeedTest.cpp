/*
 * Samples the frame rate on every tick while an explosion plays, then prints the average and
 * decides whether Next may be used. The constructor builds the page and enters the measuring
 * state; tickContents collects samples and calls showResult once the time is up. That call changes
 * the state, which ends the sampling. A passed test leads to the network settings page.
 */
#include "menu/ContextSpeedTest.h"

#include "app/Global.h"
#include "app/PercentageBar.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/ExplosionEffect.h"
#include "menu/ContextManager.h"
#include "menu/ContextNetworkConfig.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"

namespace {
// The burst behind the page: speeds in units per second, lifetimes 0.333
// to 0.5 s given as lives per second.
constexpr int EXPLOSION_PARTICLES = 50;
constexpr float MIN_SPEED = 50.0f;
constexpr float MAX_SPEED = 500.0f;
// The smaller rate is the longer life: 0.5 s gives 2 lives per second, 0.333 s gives about 3.003.
constexpr double MIN_RATE = 1.0 / 0.5;
constexpr double MAX_RATE = 1.0 / 0.333;
constexpr float MIN_SCALE = 4.0f;
constexpr float MAX_SCALE = 10.0f;
constexpr float FULL_CIRCLE = 6.28318530717958647692f;
}  // namespace

ContextSpeedTest::ContextSpeedTest() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    pTitle = addTitle(language.getText(TEXT_FPSTESTTITLE));
    pConsole = new MessageConsole();
    appendChild(pConsole);
    pConsole->position[1] = -0.5f * static_cast<float>(pConsole->maxLines) * pConsole->lineStep;

    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", static_cast<float>(sideLine - 80),
                                 static_cast<float>(-topLine), 0.0f);
    pNextButton->setWidth(160);
    // Disabled from the start, and only a passed test enables it.
    pNextButton->bItemDisabled = true;
    addItem(pNextButton, false);

    auto* texture = static_cast<Texture*>(OQA->pResourceManager->find(L"percentageBar", true));
    pProgressBar = new PercentageBar(texture, 0, 1, false);
    // A quarter of the screen height below the centre: at a height of 480 the bar lies at -120.
    const Vector at(0.0f, static_cast<float>(-(menuScreenHeight() / 4)), 0.0f);
    pProgressBar->setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    appendChild(pProgressBar);

    pConsole->addMessage(language.getText(TEXT_FPSTESTINTRO1));
    pConsole->addMessage(language.getText(TEXT_FPSTESTINTRO2));

    // First in the child list, so that it is drawn behind everything else.
    prependChild(new ExplosionEffect(EXPLOSION_PARTICLES, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, MIN_SPEED, MAX_SPEED, 0.0f,
                                     FULL_CIRCLE, MIN_RATE, MAX_RATE, MIN_SCALE, MAX_SCALE));
    // Entered last, when the console, the bar and the button that the measuring code uses all
    // exist.
    StateBase::gotoState(STATE_MEASURING, false, 0.0);
}

void ContextSpeedTest::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (state == STATE_MEASURING) {
        // Over frames, not over time: one long frame is one low sample.
        frameRateSum = static_cast<float>(static_cast<double>(frameRateSum) + OQA->fps);
        ++frameCount;
        const float t = static_cast<float>(timeInState);
        // The bar runs empty instead of filling: 0 s gives 1, 1.5 s gives 0.5 and 3 s gives 0. The
        // tick that passes 3 s goes slightly below zero, but showResult hides the bar in that same
        // tick.
        pProgressBar->setFraction((t - 3.0f) / -3.0f);
        if (timeInState > MEASURE_SECONDS) showResult();
    }
    if (pNextButton->takeClicked()) {
        bCloseRequested = true;
        GLOBAL->pContextManager->push(new ContextNetworkConfig());
    }
}

void ContextSpeedTest::showResult() {
    const Language& language = *OQA->pLanguage;
    // Without a sample the average is 0, which avoids a division by zero and fails the test.
    // Frames weigh equally whatever their length: one at 60 and one at 10 give 35, although two
    // frames in that time are only about 17 per second.
    const float average = frameCount < 1 ? 0.0f : frameRateSum / static_cast<float>(frameCount);
    pConsole->addMessage(language.formatText(TEXT_FPSTESTRESULT, static_cast<double>(average)));
    // An average of exactly 20 passes. Below that Next stays disabled, and the player can only
    // leave by the back button.
    if (static_cast<double>(average) >= REQUIRED_FPS) {
        pConsole->addMessage(language.getText(TEXT_SUCCESS));
        pNextButton->bItemDisabled = false;
    } else {
        pConsole->addMessage(language.getText(TEXT_FPSTESTFAIL1));
        pConsole->addMessage(language.formatText(TEXT_FPSTESTFAIL2, REQUIRED_FPS));
        pConsole->addMessage(language.getText(TEXT_FAILED));
    }
    // Leaving the measuring state keeps tickContents from sampling further and from printing the
    // result again on the next frame.
    StateBase::gotoState(STATE_DONE, false, 0.0);
    pProgressBar->bHidden = true;
}
