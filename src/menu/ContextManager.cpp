#include "menu/ContextManager.h"

#include <string>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "menu/ContextErrorReport.h"
#include "menu/ContextLanguageSelect.h"
#include "menu/ContextMenuBackground.h"
#include "menu/ContextMenuLayer.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextStoryIntro.h"
#include "menu/ContextStudioLogo.h"
#include "menu/GUIthemeMinimal.h"
#include "menu/GUIthemeStandard.h"
#include "menu/MousePointer.h"
#include "menu/RingTransition.h"
#include "platform/WideText.h"
#include "engine/gfx/FontQuad.h"

OQA_IMPLEMENT_CLASS_ID(ContextManager, 0xB4734C80u, OQA_PARENT(Context), OQA_NO_FACTORY)

namespace {

void clearPointerFocus() {
    if (OQA->pPointerEventManager) OQA->pPointerEventManager->setFocus(nullptr);
}

// A new press of a primary-fire binding of either player, else a new touch or click.
bool firePressed() {
    const OqaInput* input = OQA->pInput;
    if (!input) return false;
    const GameConfiguration& config = GLOBAL->config;
    const int codes[4] = {config.keyBindings[GameConfiguration::KEY_FIRE][0],
                          config.keyBindings[GameConfiguration::KEY_FIRE][1],
                          config.joystickBindings[GameConfiguration::JOY_FIRE][0],
                          config.joystickBindings[GameConfiguration::JOY_FIRE][1]};
    for (int code : codes)
        if (code > 0 && code < KEYCODE_COUNT && input->isKeyDown(code)) return true;
    return input->isAnyPointerDown();
}

// The application object reaches its screen stack, the language selection,
// the menus' shared background and layer, the GUI themes and the opening
// screens through these.
[[maybe_unused]] const bool screenStackHooksInstalled =
    (Global::screenStackHooks = {
         [](ContextManager* screens) -> Context* { return screens; },
         [](const ContextManager* screens) { return screens->bMenusEnded; },
         [](ContextManager* screens, Context* screen) { screens->push(screen); },
         [](const ContextManager* screens) { return screens->getActive(); },
         []() -> Context* { return new ContextLanguageSelect(); },
         [](const std::wstring& isoCode) { return ContextLanguageSelect::isoCode2skinIndex(isoCode); },
         []() { return autodetectLanguage(); },
         []() -> Context* { return new ContextMenuBackground(); },
         []() -> Context* { return new ContextMenuLayer(); },
         []() -> OqaBase* { return new GUIthemeStandard(); },
         []() -> OqaBase* { return new GUIthemeMinimal(); },
         []() -> Context* { return new ContextStoryIntro(); },
         []() -> Context* { return new ContextStudioLogo(); },
         []() { return isCrashReportWaiting(); },
         []() -> Context* { return new ContextErrorReport(); },
     },
     true);

}  // namespace

ContextManager::ContextManager() {
    // The one mouse pointer and the ring transition have a layer each.
    pPointerLayer = new Context();
    pPointerLayer->appendChild(new MousePointer());
    pTransitionLayer = new Context();
    pTransition = new RingTransition();
    pTransitionLayer->appendChild(pTransition);
}

RingTransition* ContextManager::currentTransition() {
    return GLOBAL && GLOBAL->pContextManager ? GLOBAL->pContextManager->pTransition : nullptr;
}

ContextManager::~ContextManager() {
    delete pTransitionLayer;
    pTransitionLayer = nullptr;
    delete pPointerLayer;
    pPointerLayer = nullptr;
}

void ContextManager::push(Context* screen) {
    screen->bCloseRequested = false;
    appendChild(screen);
}

Context* ContextManager::getActive() const { return static_cast<Context*>(lastChild); }

void ContextManager::tickContents(double time, double delta) {
    // Pop the closed screens; an empty stack ends the menus.
    while (getActive() && getActive()->bCloseRequested) {
        Context* closed = getActive();
        unlinkChild(closed);
        closed->onDeactivate(true);
        clearPointerFocus();
        pLastActive = nullptr;
        if (closed->bDeleteOnClose) delete closed;
    }
    if (!getActive()) {
        pActive = nullptr;
        bMenusEnded = true;
        return;
    }

    // A new top is activated; the one it covers hears it.
    pActive = getActive();
    if (pActive.get() != pLastActive.get()) {
        if (pLastActive) pLastActive->onDeactivate(false);
        clearPointerFocus();
        pActive->onActivate(pActive->bFirstActivation);
        pActive->bFirstActivation = false;
        pTransition->targetCoverage = 0.0f;
        pLastActive = pActive.get();
    }

    // The layers, then the top screen only.
    pPointerLayer->tickContext(time, delta);
    pTransitionLayer->tickContext(time, delta);
    pActive->tickContext(time, delta);

    // The back key; screens that ask first get the Yes/No box.
    OqaInput* input = OQA->pInput;
    if (pActive->bCloseOnEscape && input && input->isKeyDown(DIK_ESCAPE)) {
        if (pActive->bConfirmEscape) {
            auto* box = new ContextMessageBox();
            if (const Language* language = OQA->pLanguage; language && language->currentLanguage >= 0) {
                box->message = language->getText(TEXT_CONFIRM);
                box->button1Caption = language->getText(TEXT_YES);
                box->button2Caption = language->getText(TEXT_NO);
            }
            box->setResult(this, &confirmAnswer);
            box->build();
            push(box);
        } else {
            pActive->bCloseRequested = true;
        }
    }

    // Fire keys and touches.
    if (pActive->bCloseOnAnyKey && firePressed()) pActive->bCloseRequested = true;

    // A Yes closes the screen beneath the box as well.
    if (confirmAnswer == 0) {
        if (pActive->prev) static_cast<Context*>(pActive->prev)->bCloseRequested = true;
        confirmAnswer = -1;
    }
}

void ContextManager::renderContents() {
    // The top screen.
    if (!pActive) return;
    // A new top screen's first frame is named in the log, before what the
    // screen logs of its own drawing.
    if (pActive.get() != pLastShown.get()) {
        pActive->logShown();
        pLastShown = pActive.get();
    }
    pActive->renderContext();

    // The pointer while the window has the focus, then the transition.
    if (pActive->bShowPointer && OQA->bHasFocus) pPointerLayer->renderContext();
    pTransitionLayer->renderContext();

    // The frame-rate counter, at most eight changes a second.
    if (pActive->bHideFps || !GLOBAL->config.bShowFps || !GLOBAL->fontSmall) return;
    const double t = OQA->pTimeKeeper->getTime();
    if (t > fpsNextUpdate) {
        fpsNextUpdate = t + 0.125;
        fpsShown = static_cast<float>(OQA->fps);
    }
    const OqaGraphics* graphics = OQA->pGraphics;
    const int w = graphics ? graphics->logicalWidth : 0;
    const int h = graphics ? graphics->logicalHeight : 0;
    GLOBAL->fontSmall->drawText(0xFFFFFFFFu, FontQuad::ALIGN_RIGHT | FontQuad::NO_FONT_CACHE,
                                formatString(L"%.1lf", static_cast<double>(fpsShown)),
                                Vector(static_cast<float>(w / 2 - 2), static_cast<float>(h / 2 - 2), 0.0f));
}

OqaBase* ContextManager::pick(int* counter) {
    Context* top = getActive();
    return top ? top->pick(counter) : nullptr;
}
