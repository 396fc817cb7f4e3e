/*
 * Gives scenery its home list: while editing, the replication hook points it at the current
 * level's front layer, so theLevel must be set by then.
 */
#include "game/level/SceneryObject.h"

#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"

OQA_IMPLEMENT_HASHED_CLASS(SceneryObject, 0xa6361220u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(SceneryObject))

SceneryObject::SceneryObject() = default;

SceneryObject::~SceneryObject() = default;

void SceneryObject::netPostReplicate() {
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->layers[EditorLevel::LAYER_FRONT].get());
}
