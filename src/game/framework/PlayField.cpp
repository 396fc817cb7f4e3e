/*
 * Asks the current root for its play field, passing NULL through.
 */
#include "game/framework/PlayField.h"

#include "game/framework/GameRoot.h"

PlayField* PlayField::getCurrent() {
    const GameRoot* root = GameRoot::getCurrent();
    return root ? root->getPlayField() : nullptr;
}
