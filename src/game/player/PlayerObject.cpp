#include "game/player/PlayerObject.h"

OQA_IMPLEMENT_HASHED_CLASS(PlayerObject, 0x62D4DD84u, OQA_PARENT(GameObject), OQA_LINK_FACTORY(PlayerObject))

void PlayerObject::serializeSavegame(int, Packet&) {}
