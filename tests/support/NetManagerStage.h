#pragma once
// Matchmaking screens on the game-test rig's stage without roles of its
// own (the screens make theirs), with the data set's stand-in pictures,
// sounds and music, a screen stack, and optionally the stand-in master
// server on 127.0.0.1, polled from the frame loop on the same injected clock.
//
//   NetManagerStage stage(true);             // with the master server
//   auto* screen = stage.push(new WatchedNetManager(3, false, false));
//   stage.runUntil([&] { return screen->state == 7; }, 20.0);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/ContextNetManager.h"
#include "support/GameRig.h"

class ContextManager;
class MasterServerStandIn;

// A matchmaking screen that keeps every state it entered; the state the
// constructor ended in comes first (its earlier ones ran before this class
// was there to hear them).
class WatchedNetManager : public ContextNetManager {
public:
    std::vector<int> states;

    WatchedNetManager(int32_t gameType, bool bFriendsGame, bool bDoNotMatch);
    void onStateChange() override;
    // Whether a line is on the console (the lines kept there).
    bool consoleHas(const std::wstring& line) const;
    // The console's lines, one per text line.
    std::wstring consoleText() const;
};

class NetManagerStage {
public:
    GameRig rig;
    std::unique_ptr<MasterServerStandIn> master;
    // Owns the pushed screens.
    std::unique_ptr<ContextManager> stack;
    // Screens ticked by the test itself, beside the stack; owned.
    std::vector<std::unique_ptr<ContextNetManager>> loose;

    // bMaster: the stand-in on 127.0.0.1 at a port it picks, named by the
    // configuration's master server address.
    explicit NetManagerStage(bool bMaster = false);
    ~NetManagerStage();
    NetManagerStage(const NetManagerStage&) = delete;
    NetManagerStage& operator=(const NetManagerStage&) = delete;

    // The time keeper's seconds.
    double now() const;
    // The screen on the stack (the stack owns it).
    template <class T>
    T* push(T* screen) {
        pushScreen(screen);
        return screen;
    }
    // A screen the frames tick directly, as a second machine's would be.
    template <class T>
    T* addLoose(T* screen) {
        loose.emplace_back(screen);
        return screen;
    }
    // Deletes a loose screen (its reset runs).
    void removeLoose(ContextNetManager* screen);
    // One frame: the clock, the stack, the loose screens, the master server.
    void frame();
    // Frames until the condition holds or the seconds pass; whether it held.
    bool runUntil(const std::function<bool()>& condition, double seconds);
    void run(double seconds);
    // The log so far.
    std::string logText() const { return rig.readLog(); }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }

private:
    void pushScreen(ContextNetManager* screen);
};
