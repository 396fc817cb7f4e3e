/*
 * Makes the lone player's ship speak by sending the say call on it, and quietly does nothing
 * unless the game is local, has exactly one player and that player has a ship.
 */
#include "game/player/SoloPlayerSay.h"

#include "engine/net/GameType.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"

void soloPlayerSay(int32_t textId, const std::wstring& text, double seconds) {
    GameRoot* root = GameRoot::getCurrent();
    if (!root || currentGameType() != GAME_LOCAL || root->countPlayers() != 1) return;
    PlayerInfo* solo = root->findSoloPlayerInfo();
    if (PlayerObject* ship = solo ? solo->pPlayerObject.get() : nullptr)
        PlayerObjectSayRPC::send(ship, textId, text, seconds);
}
