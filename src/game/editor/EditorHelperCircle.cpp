/*
 * Registers the collision circle with the runtime class system under a fixed hash.
 */
#include "game/editor/EditorHelperCircle.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorHelperCircle, 0x5fa261e5u, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(EditorHelperCircle))

EditorHelperCircle::EditorHelperCircle() = default;

EditorHelperCircle::~EditorHelperCircle() = default;
