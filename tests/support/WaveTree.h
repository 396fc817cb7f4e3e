#pragma once
// Reading what a wave script built: a parent's children in order, a
// container's members out and waiting, a navigator's commands and the live
// enemies of some classes below an object.
//
//   for (OqaBase* flight : WaveTree::members(queue, queue->pReserve.get())) ...
//   auto* queue = WaveTree::soleChild<GroupFirstN>(gc->getLayer(LAYER_ENEMIES));
//   std::vector<GroupDelay*> flights = WaveTree::membersOf<GroupDelay>(queue);
//   NavFollowPath* pass = WaveTree::command<NavFollowPath>(bird->navigator.get());
//   std::vector<Enemy*> birds = WaveTree::liveBelow<Chick, Razizor>(layer);
#include <vector>

#include "engine/core/object/OqaBase.h"
#include "game/enemies/Enemy.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"

namespace WaveTree {

inline std::vector<OqaBase*> children(const OqaBase* parent) {
    std::vector<OqaBase*> out;
    for (BasicLink* link = parent ? parent->firstChild : nullptr; link; link = link->next)
        out.push_back(static_cast<OqaBase*>(link));
    return out;
}

// The children of the given class, in order.
template <class T>
std::vector<T*> childrenOf(const OqaBase* parent) {
    std::vector<T*> out;
    for (OqaBase* child : children(parent))
        if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    return out;
}

// The layer's one object as a T; NULL when it holds more or fewer, or
// another class.
template <class T>
T* soleChild(const OqaBase* layer) {
    const std::vector<OqaBase*> top = children(layer);
    return top.size() == 1 ? dynamic_cast<T*>(top[0]) : nullptr;
}

// Live enemies (not about to be deleted) of any of the classes anywhere
// below the object, depth first in order.
template <class... Classes>
std::vector<Enemy*> liveBelow(const OqaBase* object) {
    std::vector<Enemy*> out;
    for (OqaBase* child : children(object)) {
        auto* enemy = dynamic_cast<Enemy*>(child);
        if (enemy && (dynamic_cast<Classes*>(child) || ...) && !enemy->bDestroyRequested) out.push_back(enemy);
        for (Enemy* below : liveBelow<Classes...>(child)) out.push_back(below);
    }
    return out;
}

// Members out, then those waiting in the reserve.
inline std::vector<OqaBase*> members(const OqaBase* group, const OqaBase* reserve) {
    std::vector<OqaBase*> out = children(group);
    for (OqaBase* waiting : children(reserve)) out.push_back(waiting);
    return out;
}

// The group's members of the given class (out, then waiting), others
// skipped.
template <class T, class Group>
std::vector<T*> membersOf(const Group* group) {
    std::vector<T*> out;
    for (OqaBase* member : members(group, group->pReserve.get()))
        if (auto* t = dynamic_cast<T*>(member)) out.push_back(t);
    return out;
}

// The first command of the class: queued, then running, then finished.
template <class T>
T* command(const Navigator* navigator) {
    if (!navigator) return nullptr;
    for (OqaBase* c : children(navigator))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    if (auto* t = dynamic_cast<T*>(navigator->currentCommand.get())) return t;
    return dynamic_cast<T*>(navigator->previousCommand.get());
}

}  // namespace WaveTree
