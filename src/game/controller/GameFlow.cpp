/*
 * Runs the game's progress as a chain of states: enterState does the work of the state just
 * entered, and most handlers end by scheduling the next with gotoState and a delay. A planet opens
 * with its story, tips and banner, then each wave passes through setup, creation, play, end and
 * save. A finished planet adds a victory before the save and a farewell after it. The controller
 * holds the wave number, which enterWaveEnd advances, so the states after it already see the next
 * wave. Effects for other machines go out as remote calls, while saves and high scores stay in
 * serverOnly blocks.
 */
#include "game/controller/GameFlow.h"

#include <algorithm>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/ArtifactReveal.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/overlays/OverlayStack.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/scenery/ContextBackground.h"
#include "game/scenery/ContextBackgroundRPCs.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"
#include "game/weapons/Weapon.h"
#include "menu/ContextManager.h"
#include "menu/RingTransition.h"
#include "platform/WideText.h"

namespace {

// The lines the story overlays' registration checks report in the state
// change, for the planet's story and the ending.
constexpr int PLANET_STORY_LINE = 2144;
constexpr int ENDING_STORY_LINE = 2760;

std::wstring languageText(int32_t id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

// Without an input object the name is empty, and a tip built from it simply has a gap there.
std::wstring keyName(int32_t code) { return OQA->pInput ? OQA->pInput->getKeyName(code) : std::wstring(); }

// Falls back to 0, which matches neither mode tested below (1 for key hints, 2 for touch hints),
// so no control hint appears.
int inputMode() { return OQA->pInput ? OQA->pInput->inputMode : 0; }

// Clients only: a sound or a stream of the program's data (a missing one is fatal).
void playDataSound(const wchar_t* name) {
    // The cast is unchecked, so the name must belong to a Sound; streams go through
    // playDataStream.
    clientOnly([&] {
        if (OQA->pResourceManager) playSound(static_cast<Sound*>(OQA->pResourceManager->find(name, true)), 1.0f);
    });
}

void playDataStream(const wchar_t* name) {
    clientOnly([&] {
        if (OQA->pResourceManager) playStream(static_cast<SoundStream*>(OQA->pResourceManager->find(name, true)));
    });
}

// Stops at the first zero byte or at the capacity, so a name that fills its whole field without a
// terminator is not read past its end.
std::wstring utf8CStringToWide(const char* bytes, size_t capacity) {
    size_t length = 0;
    while (length < capacity && bytes[length] != 0) ++length;
    // The length counts bytes, not characters; one accented letter can take two.
    return utf8ToWide(bytes, length);
}

}  // namespace

// Gives the player only in a local game with exactly one. Saving relies on this: null means there
// is no single player whose data could go into the save.
PlayerInfo* GameFlow::soloPlayerInfo() {
    GameRoot* root = GameRoot::getCurrent();
    if (!root || currentGameType() != GAME_LOCAL || root->countPlayers() != 1) return nullptr;
    return root->findSoloPlayerInfo();
}

// For example, sceneryDelay(0.001, 3.0) is 0.001 while a scenery level exists and 3.0 otherwise.
double GameFlow::sceneryDelay(double withLevel, double without) const {
    return controller.getSceneryLevel() ? withLevel : without;
}

// Collects the players into a separate vector, so callers loop over it and not over the linked
// list. The pointers are borrowed and meant for immediate use.
std::vector<PlayerInfo*> GameFlow::livePlayers() {
    std::vector<PlayerInfo*> players;
    const GameRoot* root = GameRoot::getCurrent();
    OqaBase* list = root ? root->getPlayerList() : nullptr;
    if (!list) return players;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        // Children that are not PlayerInfo come out of the dynamic_cast as null and are skipped.
        auto* info = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link));
        if (info && isLive(info)) players.push_back(info);
    }
    return players;
}

// Acts on controller.state, which must be set before the call. Only GC_WAVESETUP uses the packet,
// so the other states behave the same with or without one.
void GameFlow::enterState(ReceivedPacket* from) {
    switch (controller.state) {
        case GC_START:
            startFromDisk();
            controller.gotoState(GC_PLANETSTART, 0.001);
            break;
        case GC_PLANETSTART: enterPlanetStart(); break;
        case GC_FIRSTPLANETTIPS: enterFirstPlanetTips(); break;
        case GC_CHAPTERBANNER: enterChapterBanner(); break;
        case GC_WAVESETUP: enterWaveSetup(from); break;
        case GC_WAVECREATE: enterWaveCreation(); break;
        case GC_WAVEEND: enterWaveEnd(); break;
        case GC_SAVEPROGRESS: enterSaveProgress(); break;
        case GC_PLANETVICTORY: enterPlanetVictory(); break;
        case GC_PLANETEND: enterPlanetEnd(); break;
        case GC_PLANETTRANSITION:
            fadeInMenuStarfield();
            controller.gotoState(GC_PLANETSTART, 2.0);
            break;
        case GC_GAMEOVER: enterGameOver(); break;
        case GC_GAMEOVERBANNER: enterGameOverBanner(); break;
        case GC_FINALVICTORY: enterFinalVictory(); break;
        case GC_ENDINGSTORY:
            showStory(13, ENDING_STORY_LINE);
            controller.gotoState(GC_END, 0.001);
            break;
        case GC_GAMEOVERTRANSITION:
            fadeInMenuStarfield();
            controller.gotoState(GC_END, 2.0);
            break;
        // The chain ends here: only the exit reason is recorded and no further state is scheduled.
        case GC_END:
            if (NetRole* role = NetRole::getCurrent()) role->exitReason = NetRole::EXIT_GAMEOVER;
            break;
        default:
            // GC_RESET and GC_PLAY have no entry actions.
            break;
    }
}

// The callers pass planet + 1 for a planet's story, 0 past the last planet and 13 for the ending.
// The story is set inside the creation callback, and the overlay is shown only if creation gave
// one and a game root exists.
void GameFlow::showStory(int32_t story, int line) {
    auto* stack = createInOrder(new OverlayStack(), nullptr, [&](OverlayStack* s) { s->setStory(story); }, {},
                                CreationSite("local_onStateChange", "GameController.cpp", line));
    if (!stack) return;
    if (GameRoot* root = GameRoot::getCurrent()) root->showOverlay(stack);
}

void GameFlow::fadeInMenuStarfield() {
    clientOnly([] {
        // Only the target is set here, and only if a transition exists; both callers leave 2.0
        // before the next state.
        if (RingTransition* transition = ContextManager::currentTransition()) transition->targetCoverage = 1.0f;
    });
}

void GameFlow::enterPlanetStart() {
    // The planet's story; the controller stands still while it plays.
    showStory(controller.getPlanet() < PlanetData::NUM_PLANETS ? controller.getPlanet() + 1 : 0, PLANET_STORY_LINE);
    // A clean start: no held object, no player bullets, the default zoom and direction.
    GameControllerDiscardHeldObjectRPC::send(&controller);
    // Only the bullets are deleted; the layer itself stays for the new planet.
    if (OqaBase* bullets = controller.getLayer(LAYER_PLAYER_BULLETS)) bullets->deleteChildren();
    // At speed 0.25 the zoom takes 1 / 0.25 = 4 seconds to settle.
    GameControllerSetZoomRPC::send(&controller, 1.0f, 0.25f);
    GameControllerSetScrollDirectionRPC::send(&controller, HALF_PI, 0.25f);
    // The rail restarts; bRailStopping keeps its value.
    controller.getCameraRail().restart();
    // The planet's scenery; on a rail the camera rewinds and the ships are safe a while.
    controller.setSceneryPlanet();
    // Asked only after setSceneryPlanet, so the answer belongs to the new planet and not to the
    // one just left.
    if (controller.getSceneryLevel()) {
        // The 8.0 is the time left until the wave setup: 1.0 to the tips, 3.0 to the banner and
        // 4.0 to the setup. The banner rewinds by 4.0 and the setup by 0.0, so all three agree on
        // where the rail should be when the wave begins.
        controller.getCameraRail().rewind(controller.getWaveInPlanet(), 8.0);
        if (controller.getSceneryLevel())
            for (PlayerInfo* player : livePlayers())
                if (PlayerObject* ship = player->pPlayerObject.get())
                    PlayerObjectGiveInvulnerabilityRPC::send(ship, 3.0);
    }
    controller.gotoState(GC_FIRSTPLANETTIPS, 1.0);
}

// Entered for each planet, despite its name. The tips belong to planet 0 alone, while the scroll
// speed and the arrival sound concern the later planets too.
void GameFlow::enterFirstPlanetTips() {
    if (ContextBackground* background = controller.getBackground())
        SetScrollSpeedRPC::send(background, 25.0f, false);
    if (controller.getPlanet() == 0) {
        const int type = currentGameType();
        const GameConfiguration* config = GLOBAL ? &GLOBAL->config : nullptr;
        if ((type == GAME_LAN || type == GAME_INTERNET) && config) {
            // The finished text is passed with text id 0. Calls that pass an id instead leave the
            // text empty.
            const std::wstring tip = formatString(languageText(TEXT_TIPCHAT).c_str(), keyName(config->chatKey).c_str());
            controller.getMessages().setMessage(9, 0, tip, 4.0f);
        }
        if (type == GAME_LOCAL && config && config->bTutorialHints) {
            if (inputMode() == 1) {
                // Names only the first binding of an action; other bindings are not mentioned in
                // the tip.
                const auto key = [&](int action) { return keyName(config->keyBindings[action][0]); };
                const std::wstring tip =
                    formatString(languageText(TEXT_TIPFLYAROUND).c_str(), key(GameConfiguration::KEY_UP).c_str(),
                                 key(GameConfiguration::KEY_DOWN).c_str(), key(GameConfiguration::KEY_LEFT).c_str(),
                                 key(GameConfiguration::KEY_RIGHT).c_str());
                controller.getMessages().showTip(0, tip, 3.0f);
            } else if (inputMode() == 2) {
                // The four descriptions have consecutive text ids. The clamp keeps a stored value
                // such as 7 on the last of them instead of reaching some unrelated text.
                controller.getMessages().showTip(
                    TEXT_ENUMFIRINGMETHOD0DESC + std::clamp(config->touchFiringMethod, 0, 3), std::wstring(), 5.0f);
            }
        }
    }
    // The ship arrived through hyperspace.
    if (controller.getPlanet() > 0 && controller.getPlanet() <= PlanetData::NUM_PLANETS &&
        controller.getPlanetData().enterHyperspace(controller.getPlanet() - 1))
        playDataSound(L"hyperspaceEngineStop");
    controller.gotoState(GC_CHAPTERBANNER, 3.0);
}

// A resumed game enters the chain here without passing through GC_PLANETSTART, so the scenery and
// the rail have to be set up again in this state.
void GameFlow::enterChapterBanner() {
    controller.setSceneryPlanet();
    if (controller.getSceneryLevel()) controller.getCameraRail().rewind(controller.getWaveInPlanet(), 4.0);
    // Players see chapters counted from 1, so planet 0 is announced as chapter 1.
    controller.getMessages().setMessage(
        1, 0, formatString(languageText(TEXT_CHAPTERX).c_str(), controller.getPlanet() + 1), 3.0f);
    controller.getMessages().setMessage(2, 0, languageText(TEXT_PLANETNAME0 + controller.getPlanet()), 3.0f);
    // These are the planets for which enterPlanetVictory later announces an acquired artifact, so
    // the two lists must change together.
    if (controller.getPlanet() == 3 || controller.getPlanet() == 5 || controller.getPlanet() == 7)
        controller.getMessages().setMessage(3, TEXT_ARTIFACTMISSION, std::wstring(), 3.0f);
    if (controller.getPlanet() == 3) controller.getMessages().showTip(TEXT_TIPAVOIDTERRAIN, std::wstring(), 10.0f);
    int32_t music = controller.getPlanetData().getPlanetMusic(controller.getPlanet());
    // Only the opening wave of planet 7 gets this number. A game resumed further into that planet
    // gets the planet's usual music.
    if (controller.getPlanet() == 7 && controller.getWaveInPlanet() == 0) music = 8;
    controller.playMusic(music);
    const GameConfiguration* config = GLOBAL ? &GLOBAL->config : nullptr;
    // A resumed game skips the firing tip, as does one without tutorial hints or with an input
    // mode other than 1.
    if (controller.getPlanet() == 0 && currentGameType() == GAME_LOCAL && config && config->bTutorialHints &&
        !bResumed && inputMode() == 1) {
        const int32_t button = config->mouseButtons[0];
        const std::wstring tip = formatString(languageText(TEXT_TIPFIRE).c_str(),
                                              languageText(TEXT_ENUMCONTROLSMOUSEBUTTON0 + button).c_str(),
                                              keyName(config->keyBindings[GameConfiguration::KEY_FIRE][0]).c_str());
        controller.getMessages().showTip(0, tip, 3.0f);
    }
    controller.gotoState(GC_WAVESETUP, 4.0);
}

// Prepares the view, music and weapons for a wave before any of it is created. The packet is
// handed on both to the campaign check and to the wave's renewal. If either gives nothing, the
// method returns without scheduling a state.
void GameFlow::enterWaveSetup(ReceivedPacket* from) {
    // A host's wave outside the campaign ends this client's game.
    if (!controller.isWaveInCampaign(from)) return;
    // The planet's scenery, and a new crash recording on clients.
    controller.setSceneryPlanet();
    clientOnly([&] { askTrafficRecordingRestart(); });
    // The new wave and its intro.
    Wave* wave = controller.renewCurrentWave(from);
    if (!wave) return;
    WaveShowIntroRPC::send(wave);
    // The wave's view, speed and music.
    if (!controller.getSceneryLevel()) {
        // On a scenery level the angle and zoom are left alone. Otherwise the zoom takes 1 / (1/3)
        // = 3 seconds, the same as the delay before the wave is created.
        GameControllerSetScrollDirectionRPC::send(&controller, wave->scrollAngle, 1.0f / 3.0f);
        GameControllerSetZoomRPC::send(&controller, wave->zoom, 1.0f / 3.0f);
    }
    if (ContextBackground* background = controller.getBackground())
        SetScrollSpeedRPC::send(background, wave->starfieldSpeed, false);
    // A wave with music 0 lets the current piece play on.
    if (wave->music != 0) controller.playMusic(wave->music);
    // Weapon top-up: (planet + 1) / 2, three more for a boss.
    const int32_t need = (controller.getPlanet() + 1) / 2 + (wave->bBossWave ? 3 : 0);
    // The division drops the remainder: planet 4 needs (4 + 1) / 2 = 2, or 5 for a boss. A ship at
    // level 3 facing that boss gets two powerups, and one at level 5 or above gets none.
    for (PlayerInfo* player : livePlayers()) {
        const PlayerObject* ship = player->pPlayerObject.get();
        const Weapon* weapon = ship ? ship->primaryWeapon.get() : nullptr;
        // A player without a ship or primary weapon counts as level 0 and so gets the full number
        // of drops.
        const int32_t level = weapon ? weapon->powerLevel : 0;
        if (level >= need) continue;
        for (int32_t i = level; i < need; i++) controller.getDrops().dropPowerup(player);
        // Sent once for each helped player, however many powerups were dropped.
        PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_CHARITY, 0);
    }
    // The wave is created at once on a rail, else after the intro.
    if (controller.getSceneryLevel()) {
        controller.getCameraRail().rewind(controller.getWaveInPlanet(), 0.0);
        controller.gotoState(GC_WAVECREATE, 0.001);
    } else {
        controller.gotoState(GC_WAVECREATE, 3.0);
    }
}

void GameFlow::enterWaveCreation() {
    controller.restartTimeWithoutBlockers();
    Wave* wave = controller.getCurrentWave();
    if (wave) {
        WaveCreateWaveRPC::send(wave);
        // The boss lines have consecutive text ids, one for each planet, so the planet number
        // picks the line.
        if (wave->bBossWave)
            controller.getMessages().soloPlayerSay(TEXT_BUBBLEBOSSQUIPA0 + controller.getPlanet(), std::wstring(), 5.0);
    }
    controller.gotoState(GC_PLAY, 0.1);
}

// The order matters: the clean sweep is judged while the finished wave is still current, and only
// then is the wave number advanced. The choice of the next state depends on the advanced number.
void GameFlow::enterWaveEnd() {
    // The layers empty; a clean sweep pays.
    Wave* wave = controller.getCurrentWave();
    if (wave) {
        WaveEndWaveRPC::send(wave);
        // Needs a wave that offers the bonus, has not lost it, and has every spawned enemy killed.
        // With 40 spawned and 39 killed nobody is paid; with 40 and 40 each live player gets the
        // bonus with a count of 40.
        if (wave->bCleanSweep && !wave->bCleanSweepLost &&
            controller.getAwards().waveStats.enemiesSpawned.get() ==
                controller.getAwards().waveStats.enemiesKilled.get())
            for (PlayerInfo* player : livePlayers())
                PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_CLEANSWEEP,
                                             controller.getAwards().waveStats.enemiesKilled.get());
    }
    // The wave counts as flown; the next one is set.
    controller.getAwards().waveStats.wavesFlown.add(1);
    // From here on the planet and the wave in the planet describe the coming wave. A wave in
    // planet of 0 therefore means that a planet has just been finished.
    controller.setWave(controller.getWaveIndex() + 1);
    NetRole::consoleLine(L"local_onStateChange", formatString(L"Wave is now %d", controller.getWaveIndex()));
    // What follows: past the last planet the lives and missiles pay; a
    // finished planet is celebrated first; otherwise the progress is saved.
    if (controller.getPlanet() == PlanetData::NUM_PLANETS) {
        // For example, 3 lives and 2 missiles pay 75000 + 20000 = 95000 points.
        for (PlayerInfo* player : livePlayers()) {
            PlayerInfoAddScoreRPC::send(player, player->lives * 25000);
            PlayerInfoAddScoreRPC::send(player, player->missiles * 10000);
        }
        GameControllerStopMusicRPC::send(&controller, 2.0f);
        controller.gotoState(GC_SAVEPROGRESS, 3.0);
    } else if (controller.getWaveInPlanet() == 9) {
        // Waves count from 0, so 9 is the planet's tenth. The old music stops ahead of it, and the
        // setup starts another piece only if the wave names one.
        GameControllerStopMusicRPC::send(&controller, 2.0f);
        controller.gotoState(GC_SAVEPROGRESS, sceneryDelay(0.001, 3.0));
    } else if (controller.getWaveInPlanet() == 0) {
        GameControllerStopMusicRPC::send(&controller, 2.0f);
        controller.gotoState(GC_PLANETVICTORY, 3.0);
    } else {
        controller.gotoState(GC_SAVEPROGRESS, sceneryDelay(0.001, 1.5));
    }
}

// Returns true when there is no profile, since nothing could fail to be written. The controller's
// data goes into the packet before the solo player's, so loading has to read them in that order.
bool GameFlow::saveProgress(int kind) {
    ProfileData* profile = Global::currentProfile();
    if (kind == ProfileData::SAVEGAME_WAVE)
        NetRole::consoleLine(L"local_onStateChange", formatString(L"Saving progress: WAVE (%d)", controller.getWaveIndex()));
    else
        NetRole::consoleLine(L"local_onStateChange", formatString(L"Saving progress: PLANET (%d)", controller.getPlanet()));
    LocalPacket packet;
    controller.serializeSavegame(kind, packet);
    if (PlayerInfo* solo = soloPlayerInfo()) solo->serializeSavegame(kind, packet);
    return !profile || profile->saveGame(kind, packet);
}

// Closes the finished wave's statistics first, then saves or finalizes the game, then writes the
// user data, because both of those steps can change the profile. The wave number has already moved
// on when this runs.
void GameFlow::enterSaveProgress() {
    const bool bPlanetDone = controller.getWaveInPlanet() == 0;
    const bool bCampaignDone = controller.getPlanet() == PlanetData::NUM_PLANETS;
    // The statistics move up, the medals, the tallies to the clients.
    controller.getAwards().closeWave(bPlanetDone);
    // The end of the campaign saves nothing; else the progress.
    bool bProgressTried = false;
    bool bProgressSaved = true;
    if (bCampaignDone) {
        finalizeGame(true);
    } else {
        serverOnly([&] {
            // A save holds the solo player: once a second one has joined
            // there is none to write, and a save without it would not load.
            if (!soloPlayerInfo()) return;
            bProgressTried = true;
            bProgressSaved = saveProgress(ProfileData::SAVEGAME_WAVE);
            // The planet save stands left of the &&, so it is attempted even if the wave save
            // failed. The result is true only when both succeeded.
            if (bPlanetDone) bProgressSaved = saveProgress(ProfileData::SAVEGAME_PLANET) && bProgressSaved;
        });
    }
    serverOnly([&] {
        if (!GLOBAL) return;
        // The profiles hold the saved games' flags: the progress counts as
        // saved only when every file of the save point is (the user data's
        // outcome is kept by the save itself).
        GLOBAL->saveUserData();
        // Left untouched when no save was attempted, so skipping a save neither raises nor clears
        // an earlier warning.
        if (bProgressTried) GLOBAL->bProgressFilesUnsaved = !bProgressSaved;
    });
    // The final victory, the next wave, or the planet's end.
    if (bCampaignDone)
        controller.gotoState(GC_FINALVICTORY, 1.0);
    else if (!bPlanetDone)
        controller.gotoState(GC_WAVESETUP, sceneryDelay(0.001, 1.0));
    else
        controller.gotoState(GC_PLANETEND, 1.0);
}

// The wave number already points at the next planet, so the finished one is planet - 1, held at 0
// or above because it serves as an index.
void GameFlow::enterPlanetVictory() {
    const int32_t p = std::max(controller.getPlanet() - 1, 0);
    playDataStream(L"soundMinorWin");
    controller.getMessages().soloPlayerSay(TEXT_BUBBLEBOSSQUIPB0 + p, std::wstring(), 5.0);
    int32_t reveal = -1;
    switch (p) {
        case 3:
        case 5:
        case 7:
            // Turns planets 3, 5 and 7 into reveals 0, 1 and 2, which also select the artifact's
            // name from consecutive text ids.
            reveal = (p - 3) / 2;
            controller.getMessages().setMessage(2, TEXT_ARTIFACTACQUIRED, std::wstring(), 3.0f);
            controller.getMessages().setMessage(3, TEXT_ARTIFACT0 + reveal, std::wstring(), 3.0f);
            break;
        case 10:
            reveal = 3;
            controller.getMessages().setMessage(2, TEXT_DEVICEASSEMBLED, std::wstring(), 3.0f);
            break;
        // Other planets reveal nothing, so reveal stays at -1 and no ArtifactReveal is created
        // below.
        default:
            controller.getMessages().setMessage(2, TEXT_WAVESYSTEMCLEAR, std::wstring(), 3.0f);
            if (controller.getPlanetData().enterHyperspace(p))
                controller.getMessages().setMessage(3, TEXT_WAVESYSTEMCLEARB, std::wstring(), 3.0f);
            break;
    }
    if (reveal >= 0)
        clientOnly([&] {
            if (Context* foreground = controller.getForeground())
                foreground->appendChild(new ArtifactReveal(reveal));
        });
    controller.gotoState(GC_SAVEPROGRESS, 3.0);
}

void GameFlow::enterPlanetEnd() {
    const int32_t p = std::max(controller.getPlanet() - 1, 0);
    const std::wstring tip = controller.getPlanetData().getTipText(p);
    if (!tip.empty()) controller.getMessages().showTip(0, tip, 5.0f);
    // The same question is asked on arrival in enterFirstPlanetTips, so the engine sound started
    // below is matched by a stop sound. Without hyperspace only the direction is reset and the
    // wait is 5.0 instead of 7.0.
    if (!controller.getPlanetData().enterHyperspace(p)) {
        GameControllerSetScrollDirectionRPC::send(&controller, HALF_PI, 0.25f);
        controller.gotoState(GC_PLANETTRANSITION, 5.0);
        return;
    }
    GameControllerSetZoomRPC::send(&controller, 1.0f, 0.25f);
    GameControllerSetScrollDirectionRPC::send(&controller, HALF_PI, 0.25f);
    // 3000 is 120 times the 25 that enterFirstPlanetTips sets again on arrival.
    if (ContextBackground* background = controller.getBackground())
        SetScrollSpeedRPC::send(background, 3000.0f, true);
    playDataSound(L"hyperspaceEngine");
    controller.gotoState(GC_PLANETTRANSITION, 7.0);
}

// The result is recorded before the banner appears, so the score is entered even if the game is
// left during it.
void GameFlow::enterGameOver() {
    finalizeGame(false);
    GameControllerStopMusicRPC::send(&controller, 2.0f);
    controller.gotoState(GC_GAMEOVERBANNER, 3.0);
}

void GameFlow::enterGameOverBanner() {
    controller.getMessages().setMessage(2, TEXT_GAMEOVER, std::wstring(), 7.0f);
    playDataStream(L"soundGameOver");
    // The planet is capped at the last valid index, because the number can equal NUM_PLANETS once
    // the regular planets are done.
    const std::wstring tip = controller.getPlanetData().getGameOverHint(
        std::min(controller.getPlanet(), PlanetData::NUM_PLANETS - 1), controller.getWaveInPlanet());
    if (!tip.empty()) controller.getMessages().showTip(0, tip, 5.0f);
    controller.gotoState(GC_GAMEOVERTRANSITION, 10.0);
}

void GameFlow::enterFinalVictory() {
    playDataStream(L"soundMinorWin");
    controller.getMessages().soloPlayerSay(TEXT_BUBBLEBOSSQUIPB11, std::wstring(), 5.0);
    controller.getMessages().setMessage(2, TEXT_WAVEEXCELLENT, std::wstring(), 8.0f);
    controller.gotoState(GC_ENDINGSTORY, 12.0);
}

// Expects the saved wave to be in the controller already, since the planet is read from it. It
// does by hand what the skipped early states would do: clear the unsaved flag, set the zoom and
// choose the scenery.
void GameFlow::resumeSavedGame() {
    bResumed = true;
    startFromDisk();
    controller.getView().setZoomNow(1.0f);
    controller.getSceneryLoader().choosePlanet(controller.getPlanet());
    // GC_RESET is requested first with no delay and the banner follows after 0.25, so the planet's
    // story is not shown again.
    controller.gotoState(GC_RESET, 0);
    controller.gotoState(GC_CHAPTERBANNER, 0.25);
}

void GameFlow::startFromDisk() {
    // A game starts from what the disk holds: no save point of it has failed.
    serverOnly([] {
        if (GLOBAL) GLOBAL->bProgressFilesUnsaved = false;
    });
}

// Enters the score and retires the saved games, for local games only. In a completed campaign
// enterSaveProgress writes the user data afterwards, which includes the changes made to the
// profile here.
void GameFlow::finalizeGame(bool bCompleted) {
    // For the console.
    NetRole::consoleLine(L"finalizeGame", L"Finalizing game.");
    // A local game's server.
    serverOnly([&] {
        if (currentGameType() != GAME_LOCAL) return;
        ProfileData* profile = Global::currentProfile();
        // Runs before the profile check, so closeGame is also called with a null profile.
        controller.getAwards().closeGame(bCompleted, profile);
        if (!profile) return;
        const std::wstring name = utf8CStringToWide(profile->name, sizeof profile->name);
        const PlayerInfo* solo = soloPlayerInfo();
        // Without a solo player the score is entered as 0. The wave is counted from 1, so a game
        // that ends at index 12 is listed as wave 13.
        const int rank = GLOBAL->config.addHighScore(name, solo ? solo->score : 0, controller.getWaveIndex() + 1,
                                                     controller.getDifficulty(), controller.getUncountedGame() == 0,
                                                     profile->productChecksum);
        GLOBAL->highlightedHighScore = rank;
        // The wave save is dropped whether the game was won or lost. The planet save stays marked
        // after a loss and is dropped only on completion.
        profile->bSavedGame[ProfileData::SAVEGAME_WAVE] = false;
        if (bCompleted) profile->bSavedGame[ProfileData::SAVEGAME_PLANET] = false;
    });
}

// With no players the answer is false; otherwise the loop would find nobody still playing and
// report an empty game as lost. One live player without bGameOver is enough to keep the game
// going.
bool GameFlow::isEveryPlayerOut() const {
    const GameRoot* root = GameRoot::getCurrent();
    if (!root || root->countPlayers() <= 0) return false;
    for (const PlayerInfo* player : livePlayers())
        if (!player->bGameOver) return false;
    return true;
}

// Reading the request also clears it, so a request is reported once and later calls return false
// until a new one is made.
bool GameFlow::takeTrafficRecordingRestart() {
    const bool bRestart = bRestartTrafficRecording;
    bRestartTrafficRecording = false;
    return bRestart;
}
