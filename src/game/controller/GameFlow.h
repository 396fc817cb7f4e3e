#pragma once
// The game's flow through the controller's states: the entry actions of
// each state (stories, banners, tips, the waves, the saves of the
// progress, victory and game over) and the check that ends the game when
// every player is out. The state itself stays the controller's, which replicates it; each
// peer runs the entry actions when a change reaches it.
#include <cstdint>
#include <vector>

class GameController;
class PlayerInfo;
class ReceivedPacket;

class GameFlow {
public:
    explicit GameFlow(GameController& owner) : controller(owner) {}
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // The entry actions of the controller's current state.
    void enterState(ReceivedPacket* from);
    // Once per game (GC_GAMEOVER, or GC_SAVEPROGRESS after the last wave):
    // statistics into the profile and a high-score entry; a local game's
    // server only after the console line.
    void finalizeGame(bool bCompleted);
    // After a saved game was read in: resumed at the chapter banner.
    void resumeSavedGame();
    // Server: some player counts and every live record is out.
    bool isEveryPlayerOut() const;
    // Clients: whether a wave started since the last call (the client role
    // restarts its crash traffic recording then); the call clears it.
    bool takeTrafficRecordingRestart();
    void askTrafficRecordingRestart() { bRestartTrafficRecording = true; }
    // Set once a saved game is resumed: the first planet's fire tip stays
    // hidden. The controller replicates it with setResumed().
    bool isResumed() const { return bResumed; }
    void setResumed(bool bNow) { bResumed = bNow; }

    // The solo player of a local game with one player, else NULL.
    static PlayerInfo* soloPlayerInfo();
    // Each live PlayerInfo of the root's list, in list order.
    static std::vector<PlayerInfo*> livePlayers();

private:
    GameController& controller;
    bool bResumed = false;
    // Raised on clients at each wave start.
    bool bRestartTrafficRecording = false;

    // The entry actions of each state.
    void enterPlanetStart();
    void enterFirstPlanetTips();
    void enterChapterBanner();
    void enterWaveSetup(ReceivedPacket* from);
    void enterWaveCreation();
    void enterWaveEnd();
    void enterSaveProgress();
    void enterPlanetVictory();
    void enterPlanetEnd();
    void enterGameOver();
    void enterGameOverBanner();
    void enterFinalVictory();
    // GC_PLANETSTART and GC_ENDINGSTORY: the story's overlay stack becomes the root's overlay.
    // Its registration checks are the controller's state change's, at the
    // given line.
    static void showStory(int32_t story, int line);
    // GC_PLANETTRANSITION and GC_GAMEOVERTRANSITION: the menu's rotating starfield fades in on clients.
    static void fadeInMenuStarfield();
    // Server, local game: the wave save (and the planet save) of the progress;
    // false when the file was not written.
    bool saveProgress(int kind);
    // Server, a new or a resumed game: no save point of it has failed yet.
    static void startFromDisk();
    // The delay of a state change with / without a scenery level.
    double sceneryDelay(double withLevel, double without) const;
};
