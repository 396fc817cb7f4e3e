#pragma once
// What the play field hands out: power-up atoms and weapon gifts dropped in
// from the edge ahead of the scrolling, and the pacing of the key glows
// that let an enemy carry a key.
#include <cstdint>

class GameController;
class PlayerInfo;

class Drops {
public:
    // Server only; 0 = not armed.
    double nextKeyGlowTime = 0;

    explicit Drops(GameController& owner) : gc(owner) {}
    Drops(const Drops&) = delete;
    Drops& operator=(const Drops&) = delete;

    // Run where both execution flags are set (every peer): each peer makes
    // the same pick-up under the same UID on the play field's edge ahead.
    void dropPowerup(PlayerInfo* reservedPlayer);
    void dropGift(int32_t weaponKind);

    // Server: whether an enemy may start a key glow now. About one call in a
    // hundred passes the draw once the wait is over; the first that passes
    // only arms the timer.
    bool isKeyGlowDue();

private:
    GameController& gc;
};
