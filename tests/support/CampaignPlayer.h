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
// (a bubble bursts when its member goes). With bShipsFightBosses a boss and
// everything under it (its parts, its cubes and tentacles) takes no such
// hits: every player's
// ship fights it with the game's own shots, the strongest gun a player has
// by then at its top level, fired from the edge across from the boss (aim):
// held, or tapped where quick presses fire faster; out of a battleship's arc
// while it charges and fires. It also keeps the first player's lives topped
// up, so that the run never ends early, and during a boss fight every
// player's.
//
//   CampaignPlayer player;
//   player.aim(rig.serverController(), ownerOnClient);
//   rig.step();
//   rig.onServer([&] { player.act(rig.serverController()); });
#include <cstdint>
#include <map>

#include "engine/core/math/Vector.h"
#include "game/vocabulary/WeaponType.h"

class Enemy;
class GameController;
class OqaBase;
class PlayerInfo;

class CampaignPlayer {
public:
    // One hit: hard, and capped like a bullet's.
    static constexpr int32_t HIT_DAMAGE = 100000;
    // Hits per circle and tick while the enemy lives (a gun's stream of shots).
    static constexpr int HITS_PER_TICK = 4;
    // The corn cob's own heat.
    static constexpr int32_t HEAT_DAMAGE = 2000;
    static constexpr int32_t HEAT_DAMAGE_TYPE = 0x100;
    // The lives the first player is kept at (in a boss fight every player).
    static constexpr int32_t KEPT_LIVES = 50;

    // The level of the gun every ship fights a boss with: the top one (from
    // 20 up every kind fires alike; the power-ups raise a level by one,
    // "Max power!" at 20).
    static constexpr int32_t BOSS_WEAPON_LEVEL = 20;
    // World units from a boss's circle within which the ship holds fire.
    static constexpr float POINT_BLANK = 160.0f;
    // World units off a battleship's bow line at which the ship stands while
    // the arc (harmful 128 either side of its line) charges and fires.
    static constexpr float ARC_DODGE = 320.0f;

    // Bosses are left to the ships' shots (aim); else they take the hits too.
    bool bShipsFightBosses = false;
    // Hits dealt so far.
    int64_t hits = 0;

    // Server, current role: one round of hits over the enemy layer, then the
    // lives. The hits dealt in this round.
    int act(GameController* server);

    // Before a step, on the owner's machine (a player's record there), with
    // the server's controller: while a boss is in play the owner steers its
    // ship to the edge across from a circle of the boss (aside of a
    // battleship's arc) and fires while one takes hits; after the fight it
    // steers back to where the fight found it. False: no boss in play.
    bool aim(GameController* server, PlayerInfo* owner);

    // The gun every ship fights a boss of the planet with: of the kinds the
    // gifts offer there (Enemy::randomGiftType, no unlockables), the one
    // that fells the bosses soonest: the corn shotgun, offered from the
    // second planet on; before it the starting gun.
    static int32_t bossWeaponAt(int32_t planet);
    // Whether a shot may take the enemy on (its kind, not its circles).
    static bool isTarget(const Enemy* enemy);
    // Whether the object is a boss or a piece of one, left to the ship's shots.
    static bool isBoss(const OqaBase* object);
    // The damage type the enemy's kind takes, and its amount (0: it takes none).
    static int32_t damageTypeFor(const Enemy* enemy, int32_t* amount);

private:
    // Where each owner's ship stood as its first boss fight began, by UID.
    std::map<int32_t, Vector> homes;
    // Whether each owner's fire button went down in the last frame, by UID.
    std::map<int32_t, bool> pressed;
};
