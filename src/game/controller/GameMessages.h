#pragma once
// The game's words to the players: the HUD's three message lines and its tip
// line (for every client or for one player's machine), and the solo
// player's ship speaking in a local game.
#include <cstdint>
#include <string>

class GameController;
class ReceivedPacket;

class GameMessages {
public:
    explicit GameMessages(GameController& owner) : gc(owner) {}
    GameMessages(const GameMessages&) = delete;
    GameMessages& operator=(const GameMessages&) = delete;

    // Senders fill the controller's record; texts travel as at most 256
    // characters. Clients: messenger 1-3 are the HUD's message lines, 9 its
    // tip line; a text ID above 0 shows that language text instead of the
    // text.
    void setMessage(int32_t messenger, int32_t textID, const std::wstring& text, float seconds);
    // A value of no table is dropped with a line (from a peer, of the
    // received packet's budget).
    void local_setMessage(ReceivedPacket* from, int32_t messenger, int32_t textID, const std::wstring& text,
                          float seconds);
    void local_setMessage(int32_t messenger, int32_t textID, const std::wstring& text, float seconds) {
        local_setMessage(nullptr, messenger, textID, text, seconds);
    }
    // Clients: only the peer whose own connection ID matches shows it.
    void setMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textID, const std::wstring& text,
                             float seconds);
    void local_setMessageForPlayer(ReceivedPacket* from, uint32_t connectionID, int32_t messenger, int32_t textID,
                                   const std::wstring& text, float seconds);
    // Local game only: the solo player's ship says it (text ID 0: the text).
    void soloPlayerSay(int32_t textId, const std::wstring& text, double seconds);
    // Tips show in a local game with tutorial hints on.
    bool areTipsShown() const;
    // The tip line, when tips are shown.
    void showTip(int32_t textId, const std::wstring& text, double seconds);

private:
    GameController& gc;
};
