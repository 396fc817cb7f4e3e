/*
 * Registers PauseOverlay as a runtime class below OverlayBase, with its factory.
 */
#include "game/controller/PauseOverlay.h"

OQA_IMPLEMENT_HASHED_CLASS(PauseOverlay, 0x058A88F5u, OQA_PARENT(OverlayBase), OQA_LINK_FACTORY(PauseOverlay))
