#pragma once
// A wave whose one top group is a delay that releases spawners: the delay,
// its spawners in order and, per spawner, its members in order (out, then
// waiting). An unexpected top leaves `release` NULL and the lists empty.
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupSpawner.h"
#include "game/vocabulary/PlayLayer.h"
#include "support/WaveTree.h"

struct ReleasedSpawners {
    GroupDelay* release = nullptr;
    std::vector<GroupSpawner*> spawners;
    std::vector<std::vector<Enemy*>> members;
};

inline ReleasedSpawners findReleasedSpawners(GameController* gc) {
    ReleasedSpawners b;
    if (!(b.release = WaveTree::soleChild<GroupDelay>(gc->getLayer(LAYER_ENEMIES)))) return b;
    b.spawners = WaveTree::membersOf<GroupSpawner>(b.release);
    for (GroupSpawner* spawner : b.spawners) {
        b.members.emplace_back();
        for (OqaBase* m : WaveTree::members(spawner, spawner->pReserve.get()))
            b.members.back().push_back(dynamic_cast<Enemy*>(m));
    }
    return b;
}
