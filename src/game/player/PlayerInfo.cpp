#include "game/player/PlayerInfo.h"

OQA_IMPLEMENT_HASHED_CLASS(PlayerInfo, hashClassName(L"PlayerInfo"), OQA_PARENT(OqaBase), OQA_LINK_FACTORY(PlayerInfo))
