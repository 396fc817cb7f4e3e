#include "game/hud/ContextHud.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextHud, 0xEABB58A6u, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextHud))
