/*
 * Runs a connection test from a menu page and prints its progress and outcome to a console. The
 * first click on Next may only switch to a window; a later one creates the job, which the frame
 * tick polls until it has failed or is done. The same button then leads on to the speed test.
 * pTestJob doubles as the page's state, null before the test and set from then on, and the screen
 * mode saved in the constructor is put back on leaving.
 */
#include "menu/ContextNetworkWizard.h"

#include "app/Global.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetConnection.h"
#include "engine/net/WebUpload.h"
#include "fx/TextLabel.h"
#include "menu/ContextHelp.h"
#include "menu/ContextManager.h"
#include "menu/ContextSpeedTest.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuValueItem.h"
#include "menu/MessageConsole.h"
#include "menu/NetTestReply.h"

ContextNetworkWizard::ContextNetworkWizard() {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    GameConfiguration& config = GLOBAL->config;
    // Taken before anything here can change the flag, because startTest overwrites the
    // configuration's own copy.
    bSavedFullScreen = config.bFullScreen;
    bRunOnDesktop = !config.networkConfigured;

    pTitle = addTitle(language.getText(TEXT_NETWORKWIZARD));
    pConsole = new MessageConsole();
    appendChild(pConsole);
    // Lowers the console by half its full height, so the block of lines is centred: 10 lines with
    // a step of 16 would put it at -80.
    pConsole->position[1] = -0.5f * static_cast<float>(pConsole->maxLines) * pConsole->lineStep;
    // -1: the empty line.
    const int intro[] = {TEXT_NETTESTINTRO1, -1, TEXT_NETTESTINTRO2, TEXT_NETTESTINTRO3, TEXT_NETTESTINTRO4};
    for (int id : intro) pConsole->addMessage(id < 0 ? std::wstring() : language.getText(id));

    const float bottom = static_cast<float>(-topLine);
    const float right = static_cast<float>(sideLine - 80);
    pCancelButton = addBackButton(language.getText(TEXT_CANCEL));
    pNextButton = new MenuButton(language.getText(TEXT_NEXT), L"", right, bottom, 0.0f);
    pNextButton->setWidth(160);
    addItem(pNextButton, false);
    pHelpButton = new MenuButton(language.getText(TEXT_HELP), L"", 0.0f, bottom, 0.0f);
    pHelpButton->setWidth(160);
    addItem(pHelpButton, false);
    pDesktopCheckBox = new MenuValueItem(language.getText(TEXT_RUNTESTONDESKTOP),
                                         language.getText(TEXT_RUNTESTONDESKTOPHINT), &bRunOnDesktop, right,
                                         bottom + static_cast<float>(rowStep), 0.0f);
    addItem(pDesktopCheckBox, false);
    // A window needs no switch.
    if (!config.bFullScreen) {
        pDesktopCheckBox->bItemDisabled = true;
        pDesktopCheckBox->bHidden = true;
    }
}

ContextNetworkWizard::~ContextNetworkWizard() {
    pTestJob.reset();
    restoreScreenMode();
}

// Next and the destructor both call this, and the flag turns the second call into a no-op, so a
// mode set later by another page is not overwritten. Without GLOBAL there is no configuration left
// to restore.
void ContextNetworkWizard::restoreScreenMode() {
    if (bScreenModeRestored || !GLOBAL) return;
    bScreenModeRestored = true;
    GLOBAL->config.bFullScreen = bSavedFullScreen;
    GLOBAL->applyConfiguration(-1, -1);
}

void ContextNetworkWizard::tickContents(double time_, double delta_) {
    ContextMenu::tickContents(time_, delta_);
    if (pTestJob) {
        const int32_t state = pTestJob->poll();
        if (state == WebUpload::failed || state == WebUpload::done) showResult(state);
    }
    if (pNextButton->takeClicked()) {
        // A job exists only once the test has been started, and startTest disables Next until the
        // result is shown, so this branch means the test is over.
        if (pTestJob) {
            bCloseRequested = true;
            // Comes before the push, so the speed test is built and measured in the player's own
            // screen mode.
            restoreScreenMode();
            GLOBAL->pContextManager->push(new ContextSpeedTest());
        } else {
            startTest();
        }
    }
    if (pHelpButton->takeClicked()) GLOBAL->pContextManager->push(new ContextHelp());
}

// With the box ticked in full screen this takes two clicks. The first clears bFullScreen and
// returns with pTestJob still null; the second finds the flag false, passes the check and starts
// the job.
void ContextNetworkWizard::startTest() {
    GameConfiguration& config = GLOBAL->config;
    pDesktopCheckBox->bItemDisabled = true;
    pDesktopCheckBox->bHidden = true;
    // Forgets the address of an earlier test, so that after a failure or an unusable reply the
    // configuration holds an empty one.
    config.masterServerAddress = NetAddress();
    if (bRunOnDesktop && config.bFullScreen) {
        // This click only rebuilds the presentation in a window; the next one starts.
        config.bFullScreen = false;
        GLOBAL->applyConfiguration(-1, -1);
        return;
    }
    // Stays disabled until showResult; otherwise a click during the request would count as the
    // step to the next page.
    pNextButton->bItemDisabled = true;
    pConsole->addMessage(OQA->pLanguage->getText(TEXT_STARTINGDOTS));
    {
        // Opened and closed unused; a port another program holds is no reason to stop.
        NetConnection endpoint(NetAddress(0u, TEST_PORT));
        if (!endpoint.isOpen())
            OQA_LOG(L"Port %d could not be opened (%s); testing without it.", static_cast<int>(TEST_PORT),
                    endpoint.getOpenError().c_str());
    }
    pTestJob = std::make_unique<WebUpload>(OQA->webHost, TEST_PATH);
    pTestJob->addStandardFields();
    pTestJob->start();
}

// A failed request prints its error and advice. A finished one prints the reply's lines and Done,
// preceded by the success text if usable or with the failure text before Done if not. Only the
// usable case stores a master server.
void ContextNetworkWizard::showResult(int32_t state) {
    const Language& language = *OQA->pLanguage;
    if (state == WebUpload::failed) {
        pConsole->addMessage(NetTestReply::cleanLine(pTestJob->getErrorText()));
        pConsole->addMessage(language.getText(TEXT_CHECKCONNECTION));
        pConsole->addMessage(language.getText(TEXT_NETTESTFAIL1));
    } else {
        const ByteBuffer& bytes = pTestJob->getReply();
        NetTestReply reply;
        reply.read(bytes.data, bytes.length);
        if (!reply.problem.empty()) oqaLogFn(L"tickContents", L"%s", reply.problem.c_str());
        // Only a usable reply counts as a success; any other shows what it
        // said and that some features will be missing.
        if (reply.bUsable) {
            GLOBAL->config.masterServerAddress = reply.masterServer;
            pConsole->addMessage(language.getText(TEXT_NETTESTSUCCESS));
        }
        for (const std::wstring& line : reply.lines) pConsole->addMessage(line);
        if (!reply.bUsable) pConsole->addMessage(language.getText(TEXT_NETTESTFAIL1));
        pConsole->addMessage(language.getText(TEXT_DONEDOT));
    }
    // Enabled after every outcome, so a failed test does not stop the player from going on.
    pNextButton->bItemDisabled = false;
}
