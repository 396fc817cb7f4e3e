/*
 * Repeats the classic hull choice after the base constructor ran.
 */
#include "game/screens/CutsceneHeroShip.h"

CutsceneHeroShip::CutsceneHeroShip() { setHullType(HULL_CLASSIC); }
