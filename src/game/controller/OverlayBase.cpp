/*
 * Registers OverlayBase as a runtime class below ContextOverlay, with its factory.
 */
#include "game/controller/OverlayBase.h"

OQA_IMPLEMENT_HASHED_CLASS(OverlayBase, 0x20FC2712u, OQA_PARENT(ContextOverlay), OQA_LINK_FACTORY(OverlayBase))
