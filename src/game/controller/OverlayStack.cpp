/*
 * Registers OverlayStack as a runtime class directly below ContextOverlay, with its factory.
 */
#include "game/controller/OverlayStack.h"

OQA_IMPLEMENT_HASHED_CLASS(OverlayStack, 0x02613118u, OQA_PARENT(ContextOverlay), OQA_LINK_FACTORY(OverlayStack))
