#pragma once
// Helpers for group tests on a GameRig: every call runs with the server's
// role current, so the objects reach the client through their calls.
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"
#include "support/GameRig.h"

namespace grouprig {

// A plain enemy, constructed, in no list yet.
inline Enemy* makeEnemy() {
    return createInOrder(new Enemy(), nullptr, [](Enemy* e) { EnemyConstructRPC::send(e); });
}

// A group of kind G with its construct step, under the parent (the
// controller for an outermost group; NULL when an outer group adds it).
template <class G, class Construct>
G* makeGroup(OqaBase* parent, Construct construct) {
    return createInOrder(new G(), parent, construct);
}

inline EnemyGroup* makePlainGroup(OqaBase* parent) {
    return makeGroup<EnemyGroup>(parent, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

// n members made and added with the group's addMember.
inline std::vector<Enemy*> fill(EnemyGroup* group, int n) {
    std::vector<Enemy*> members;
    for (int i = 0; i < n; ++i) {
        members.push_back(makeEnemy());
        EnemyGroupAddMemberRPC::send(group, members.back());
    }
    return members;
}

// Scores of the live player records on a role, in list order.
inline std::vector<int32_t> scores(NetRole* role) {
    std::vector<int32_t> out;
    MyRootObject* root = dynamic_cast<MyRootObject*>(role->root);
    OqaBase* list = root ? root->playerInfoList.get() : nullptr;
    for (BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next)
        if (PlayerInfo* p = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link))) out.push_back(p->score);
    return out;
}

inline bool alive(NetRole* role, int32_t uid) { return role->lookupObject(uid) != nullptr; }

}  // namespace grouprig
