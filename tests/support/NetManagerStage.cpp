/*
 * Runs matchmaking screens frame by frame on an injected clock. The constructor registers the
 * pictures first, then makes the screen stack and the optional master server. Each frame moves the
 * clock, ticks the stacked screens, then the loose ones, and polls the master last. The waiting
 * methods are loops over that frame, so nothing advances between calls.
 */
#include "support/NetManagerStage.h"

#include "engine/core/TimeKeeper.h"
#include "engine/net/OqaNetwork.h"
#include "game/program/GameGlobal.h"
#include "masterserver/MasterServerStandIn.h"
#include "menu/ContextManager.h"
#include "menu/MessageConsole.h"
#include "support/ShipPictures.h"

namespace {
GameRig::Setup netManagerStageSetup() {
    GameRig::Setup setup;
    setup.bStartRoles = false;
    return setup;
}
}  // namespace

WatchedNetManager::WatchedNetManager(int32_t gameType_, bool bFriendsGame_, bool bDoNotMatch_)
    : ContextNetManager(gameType_, bFriendsGame_, bDoNotMatch_) {
    states.push_back(state);
}

void WatchedNetManager::onStateChange() {
    // Recorded before the base class reacts, so that a further change made inside its handler
    // lands after this one in the list.
    states.push_back(state);
    ContextNetManager::onStateChange();
}

bool WatchedNetManager::consoleHas(const std::wstring& line) const {
    for (const std::wstring& kept : console->lines)
        if (kept == line) return true;
    return false;
}

std::wstring WatchedNetManager::consoleText() const {
    std::wstring text;
    for (const std::wstring& kept : console->lines) text += kept + L"\n";
    return text;
}

NetManagerStage::NetManagerStage(bool bMaster) : rig(netManagerStageSetup()) {
    // The mission page's medals and trophies, then two frames of every other picture.
    addFrameTexture(*rig.resources, rig.shipPictures, L"medals", 16);
    rig.addDataSetStubs(2);
    // The screen stack's pointer, which the loader's first step registers.
    addFrameTexture(*rig.resources, rig.shipPictures, L"mousePointer", 1);
    stack = std::make_unique<ContextManager>();
    rig.global->pContextManager = stack.get();
    if (bMaster) {
        master = std::make_unique<MasterServerStandIn>("127.0.0.1", 0);
        rig.global->config.masterServerAddress = NetAddress(0x7F000001u, master->getPort());
    }
}

NetManagerStage::~NetManagerStage() {
    // The screens and their roles go while every service is there.
    loose.clear();
    stack.reset();
    rig.global->pContextManager = nullptr;
    if (rig.engine.pNetwork) THEROLE = nullptr;
}

double NetManagerStage::now() const { return rig.timeKeeper->getTime(); }

void NetManagerStage::pushScreen(ContextNetManager* screen) { stack->push(screen); }

void NetManagerStage::removeLoose(ContextNetManager* screen) {
    for (auto it = loose.begin(); it != loose.end(); ++it) {
        if (it->get() != screen) continue;
        // The erase invalidates the iterator, so the search has to end here.
        loose.erase(it);
        return;
    }
}

void NetManagerStage::frame() {
    rig.step(1);
    stack->tickContext(0, 0);
    for (const std::unique_ptr<ContextNetManager>& screen : loose) screen->tickContext(0, 0);
    if (master) master->poll(now());
}

bool NetManagerStage::runUntil(const std::function<bool()>& condition, double seconds) {
    const double end = now() + seconds;
    while (!condition()) {
        // The condition is tested before the time: one that already holds costs no frame, and one
        // that comes true in the frame reaching the end still counts. With 0 seconds it is tested
        // once and no frame runs.
        if (now() >= end) return false;
        frame();
    }
    return true;
}

void NetManagerStage::run(double seconds) {
    const double end = now() + seconds;
    while (now() < end) frame();
}
