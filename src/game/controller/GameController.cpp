#include "game/controller/GameController.h"

#include "engine/net/NetRole.h"
#include "game/session/MyRootObject.h"

OQA_IMPLEMENT_HASHED_CLASS(GameController, hashClassName(L"GameController"), OQA_PARENT(Context),
                           OQA_LINK_FACTORY(GameController))

GameController* GameController::getCurrent() {
    NetRole* role = NetRole::getCurrent();
    if (!role) return nullptr;
    MyRootObject* root = dynamic_cast<MyRootObject*>(role->root);
    return root ? root->gameController.get() : nullptr;
}
