#pragma once
// A wave whose one top group is a queue that lets out delay groups (the
// flights), each releasing rows of birds: the wave's paths, the queue, its
// flights in order and, per flight, per row, the birds in creation order.
// An unexpected top leaves `queue` NULL and the lists empty.
#include <vector>

#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/paths/HelperBezierPath.h"
#include "game/vocabulary/PlayLayer.h"
#include "support/WaveTree.h"

struct QueuedFlights {
    std::vector<HelperBezierPath*> paths;
    GroupFirstN* queue = nullptr;
    std::vector<GroupDelay*> flights;
    std::vector<std::vector<std::vector<Enemy*>>> birds;
};

// The paths, the queue and its flights; no birds (for flights whose
// members are not rows).
inline QueuedFlights findFlightQueue(GameController* gc) {
    QueuedFlights b;
    b.paths = WaveTree::childrenOf<HelperBezierPath>(gc->getLayer(LAYER_WAVE_HELPERS));
    b.queue = WaveTree::soleChild<GroupFirstN>(gc->getLayer(LAYER_ENEMIES));
    if (b.queue) b.flights = WaveTree::membersOf<GroupDelay>(b.queue);
    return b;
}

inline QueuedFlights findQueuedFlights(GameController* gc) {
    QueuedFlights b = findFlightQueue(gc);
    for (GroupDelay* flight : b.flights) {
        b.birds.emplace_back();
        for (OqaBase* r : WaveTree::members(flight, flight->pReserve.get())) {
            b.birds.back().emplace_back();
            for (OqaBase* bird : WaveTree::children(r)) b.birds.back().back().push_back(static_cast<Enemy*>(bird));
        }
    }
    return b;
}
