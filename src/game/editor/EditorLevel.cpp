#include "game/editor/EditorLevel.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorLevel, 0xcb01761f, OQA_PARENT(Context), OQA_LINK_FACTORY(EditorLevel))
