#pragma once
// The solo player's ship speaking: only in a local game with one player.
#include <cstdint>
#include <string>

// Text ID 0 shows the text itself; 0 seconds lets the bubble time it by its length.
void soloPlayerSay(int32_t textId, const std::wstring& text, double seconds);
