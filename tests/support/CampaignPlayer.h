#pragma once
// The test player of a campaign run: it acts on the server after each tick
// of play as a player who never misses would. Every live, tangible enemy
// with an enabled, non-passive circle wholly on the visible field (or too
// big ever to be) takes hits through that circle, credited to the first
// player's ship, with a damage type its kind is not immune to, until it
// dies; the caps per hit hold, so a capped enemy takes several ticks. A corn
// cob takes its own heat: 2000 of type 0x100. What a shot cannot reach is
// left to the game: reserves, shell contents before their release, portals,
// placeholders, grids, groups without hit points of their own and bubbles
// (a bubble bursts when its member goes). It also keeps the first player's
// lives topped up, so that the run never ends early.
//
//   CampaignPlayer player;
//   rig.step();
//   rig.onServer([&] { player.act(rig.serverController()); });
#include <cstdint>

class Enemy;
class GameController;

class CampaignPlayer {
public:
    // One hit: hard, and capped like a bullet's.
    static constexpr int32_t HIT_DAMAGE = 100000;
    // Hits per circle and tick while the enemy lives (a gun's stream of shots).
    static constexpr int HITS_PER_TICK = 4;
    // The corn cob's own heat.
    static constexpr int32_t HEAT_DAMAGE = 2000;
    static constexpr int32_t HEAT_DAMAGE_TYPE = 0x100;
    // The lives the first player is kept at.
    static constexpr int32_t KEPT_LIVES = 50;

    // Hits dealt so far.
    int64_t hits = 0;

    // Server, current role: one round of hits over the enemy layer, then the
    // lives. The hits dealt in this round.
    int act(GameController* server);

    // Whether a shot may take the enemy on (its kind, not its circles).
    static bool isTarget(const Enemy* enemy);
    // The damage type the enemy's kind takes, and its amount (0: it takes none).
    static int32_t damageTypeFor(const Enemy* enemy, int32_t* amount);
};
