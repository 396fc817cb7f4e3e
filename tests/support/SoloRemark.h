#pragma once
// What the solo player's ship says in a game-test session: the text its
// speech bubble shows now, and a catalogue text as the bubble shows it.
//
//   EXPECT_EQ(soloRemark(rig.client), shownText(1531));
#include <cstdint>
#include <string>

class NetRole;

// The pieces of the bubble's paragraph of the first ship on the role that
// shows one; empty when no ship's bubble shows anything.
std::wstring soloRemark(NetRole* role);
// The current language's text of the ID without its colour markup.
std::wstring shownText(int32_t textId);
