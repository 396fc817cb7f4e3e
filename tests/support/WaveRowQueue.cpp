/*
 * Sorts a built wave into sets, rows and birds, and then logs the frames in which sets and rows
 * are released and disappear. The queue reader walks the controller's layers once and keeps plain
 * pointers, including members still waiting in a reserve. The timeline copies the UIDs from that
 * reading and looks them up on the server after every frame, so it does not depend on the objects
 * staying alive.
 */
#include "support/WaveRowQueue.h"

#include "engine/core/object/BasicLink.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/Navigator.h"
#include "game/paths/HelperBezierPath.h"
#include "platform/WideText.h"
#include "support/WaveHarness.h"

// The links are copied into a vector, and a null parent gives an empty one, so callers need no
// check of their own.
std::vector<OqaBase*> WaveRowQueue::childrenOf(OqaBase* parent) {
    std::vector<OqaBase*> out;
    for (BasicLink* link = parent ? parent->firstChild : nullptr; link; link = link->next)
        out.push_back(static_cast<OqaBase*>(link));
    return out;
}

// Members already released come first, followed by those still waiting in the reserve. A group of
// another class has no reserve here and yields just its children.
std::vector<OqaBase*> WaveRowQueue::membersOf(OqaBase* group) {
    std::vector<OqaBase*> out = childrenOf(group);
    OqaBase* reserve = nullptr;
    if (auto* d = dynamic_cast<GroupDelay*>(group)) reserve = d->pReserve.get();
    if (auto* f = dynamic_cast<GroupFirstN*>(group)) reserve = f->pReserve.get();
    for (OqaBase* waiting : childrenOf(reserve)) out.push_back(waiting);
    return out;
}

std::vector<NavCommand*> WaveRowQueue::commandsOf(Enemy* bird) {
    std::vector<NavCommand*> out;
    Navigator* navigator = bird ? bird->navigator.get() : nullptr;
    if (!navigator) return out;
    for (OqaBase* c : childrenOf(navigator))
        if (auto* command = dynamic_cast<NavCommand*>(c)) out.push_back(command);
    return out;
}

NavFollowPath* WaveRowQueue::rideOf(Enemy* bird) {
    for (NavCommand* c : commandsOf(bird))
        if (auto* ride = dynamic_cast<NavFollowPath*>(c)) return ride;
    return nullptr;
}

// The paths are gathered first, whatever the enemies look like. The sets are read only if the
// enemy layer holds exactly one object and that is a GroupFirstN.
WaveRowQueue::WaveRowQueue(GameController* gc) {
    for (OqaBase* p : childrenOf(gc->getLayer(LAYER_WAVE_HELPERS)))
        if (auto* path = dynamic_cast<HelperBezierPath*>(p)) paths.push_back(path);
    const std::vector<OqaBase*> top = childrenOf(gc->getLayer(LAYER_ENEMIES));
    if (top.size() != 1 || !(queue = dynamic_cast<GroupFirstN*>(top[0]))) return;
    for (OqaBase* s : membersOf(queue)) {
        auto* set = dynamic_cast<GroupDelay*>(s);
        if (!set) continue;
        // The three lists grow together, so one index serves them all: birds[1][0] holds the birds
        // of rows[1][0], which belongs to sets[1].
        sets.push_back(set);
        rows.emplace_back();
        birds.emplace_back();
        for (OqaBase* r : membersOf(set)) {
            auto* row = dynamic_cast<EnemyGroup*>(r);
            if (!row) continue;
            rows.back().push_back(row);
            birds.back().emplace_back();
            for (OqaBase* b : childrenOf(row))
                if (auto* bird = dynamic_cast<Enemy*>(b)) birds.back().back().push_back(bird);
        }
    }
}

int WaveRowQueue::birdCount() const {
    int n = 0;
    for (const auto& set : birds)
        for (const auto& row : set) n += static_cast<int>(row.size());
    return n;
}

std::map<std::string, int> WaveRowQueue::birdClasses() const {
    std::map<std::string, int> out;
    for (const auto& set : birds)
        for (const auto& row : set)
            for (Enemy* bird : row) ++out[wideToUtf8(bird->getRuntimeClass()->name)];
    return out;
}

// The index follows the order of the paths in the helper layer; a path that is not among them
// gives -1.
int WaveRowQueue::pathIndex(const HelperBezierPath* path) const {
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == path) return static_cast<int>(i);
    return -1;
}

WaveRowTimeline::WaveRowTimeline(WaveHarness& w, const WaveRowQueue& built) : wave(w) {
    queueUid = built.queue ? built.queue->objectUID : 0;
    for (size_t k = 0; k < built.sets.size(); ++k) {
        setUids.push_back(built.sets[k]->objectUID);
        setOut.push_back(-1);
        rowUids.emplace_back();
        for (EnemyGroup* row : built.rows[k]) rowUids.back().push_back(row->objectUID);
        // The value -1 means "not seen yet". A set of three rows starts as -1, -1, -1; if its
        // second row comes out in frame 12, the entry reads -1, 12, -1.
        rowOut.emplace_back(built.rows[k].size(), -1);
        rowGone.emplace_back(built.rows[k].size(), -1);
    }
    // Sets and rows that are already out get the starting frame number, before any step.
    note();
}

void WaveRowTimeline::step(int n) {
    for (int i = 0; i < n; ++i) {
        WaveHarness::shelterShips(wave.serverController());
        wave.step();
        ++frame;
        note();
    }
}

void WaveRowTimeline::note() {
    NetRole* server = wave.server;
    // Gives 0 when the object is no longer found or has no parent.
    auto parentUid = [&](int32_t uid) {
        const OqaBase* object = server->lookupObject(uid);
        const OqaBase* parent = object ? object->getParentObject() : nullptr;
        return parent ? parent->objectUID : 0;
    };
    for (size_t k = 0; k < setUids.size(); ++k) {
        // A waiting set hangs below the reserve, so it counts as out once its direct parent is the
        // queue. The test for a negative value keeps the first such frame.
        if (setOut[k] < 0 && parentUid(setUids[k]) == queueUid) setOut[k] = frame;
        for (size_t q = 0; q < rowUids[k].size(); ++q) {
            if (rowOut[k][q] < 0 && parentUid(rowUids[k][q]) == setUids[k]) rowOut[k][q] = frame;
            // A row released and deleted between two notes gets a frame here, while its rowOut
            // stays -1.
            if (rowGone[k][q] < 0 && !server->lookupObject(rowUids[k][q])) rowGone[k][q] = frame;
        }
    }
}
