#pragma once
// A coin-carrying egg shell at 0.8 of the normal size with a pilot chicken
// inside. Shot open, the shell frees the pilot at its place; the pilot then
// flies from one random point of the field to the next for as long as it
// lives. Built in order on every peer: the shell, then the pilot, its skin,
// facing and loop, the pilot put into the shell, then the pilot's flight.
#include <cstdint>
#include <functional>

class EggshellCoin;
class Enemy;
class Navigator;

// NULL when this peer's role refused an object. bodyFrame is asked once,
// after the pilot's construct call (a frame drawn there comes after the
// shell's own draw).
EggshellCoin* makeShellWithPilot(const std::function<int32_t()>& bodyFrame);

// The same with the shell at shellScale of the normal size and the pilot
// looking by lookMode.
EggshellCoin* makeShellWithPilot(const std::function<int32_t()>& bodyFrame, float shellScale, int32_t lookMode);

// The same shell closed round an enemy already made (its skins and facing
// set): the enemy's loop, the enemy into the shell, then its flight. NULL
// when this peer's role refused an object.
EggshellCoin* shutInShell(Enemy* content);

// The same shell, 0.8 of the normal size, made first; then the content that
// makeContent makes (its construct call, skins and facing), its loop, the
// content into the shell, then its flight. NULL when this peer's role
// refused an object (makeContent returns NULL then).
EggshellCoin* makeShellAround(const std::function<Enemy*()>& makeContent);

// The freed enemy's flight appended to the navigator: at 100 units per
// second with 200-unit arms to a random point within x [-0.8, 0.8) and
// y [-0.5, 0.8) of the half field, drawn when the flight begins. False when
// this peer's role refused it.
bool appendRoamFlight(Navigator* navigator);
