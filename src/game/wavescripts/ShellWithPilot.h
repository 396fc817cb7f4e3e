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

// NULL when this peer's role refused an object. bodyFrame is asked once,
// after the pilot's construct call (a frame drawn there comes after the
// shell's own draw).
EggshellCoin* makeShellWithPilot(const std::function<int32_t()>& bodyFrame);

// The same shell closed round an enemy already made (its skins and facing
// set): the enemy's loop, the enemy into the shell, then its flight. NULL
// when this peer's role refused an object.
EggshellCoin* shutInShell(Enemy* content);
