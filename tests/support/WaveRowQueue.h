#pragma once
// A wave laid out as a queue of sets, one out at a time: a GroupFirstN in
// the enemy layer whose members are GroupDelays releasing rows (plain
// groups of birds), the birds riding shared paths of the wave-helper layer.
// Read from a role's controller in creation order, members waiting in a
// reserve included.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Enemy;
class EnemyGroup;
class GameController;
class GroupDelay;
class GroupFirstN;
class HelperBezierPath;
class NavCommand;
class NavFollowPath;
class OqaBase;
class WaveHarness;

struct WaveRowQueue {
    GroupFirstN* queue = nullptr;
    std::vector<GroupDelay*> sets;
    // Per set, its rows; per row, its birds.
    std::vector<std::vector<EnemyGroup*>> rows;
    std::vector<std::vector<std::vector<Enemy*>>> birds;
    // The wave-helper layer's paths.
    std::vector<HelperBezierPath*> paths;

    explicit WaveRowQueue(GameController* gc);

    int birdCount() const;
    // Birds by class name ("_1fba92f5"), those waiting in reserves included.
    std::map<std::string, int> birdClasses() const;
    // The path's index in paths, -1 when not there.
    int pathIndex(const HelperBezierPath* path) const;

    // The object's children in order.
    static std::vector<OqaBase*> childrenOf(OqaBase* parent);
    // A group's members out, then those waiting in its reserve.
    static std::vector<OqaBase*> membersOf(OqaBase* group);
    // The bird's commands in its navigator's queue, the running one first.
    static std::vector<NavCommand*> commandsOf(Enemy* bird);
    static NavFollowPath* rideOf(Enemy* bird);
};

// The queue's play frame by frame, the ships sheltered: when each set came
// out of the queue's reserve, each row out of its set's, each row gone.
// -1 while not yet.
class WaveRowTimeline {
public:
    WaveHarness& wave;
    int frame = 0;
    std::vector<int> setOut;
    std::vector<std::vector<int>> rowOut, rowGone;

    WaveRowTimeline(WaveHarness& wave, const WaveRowQueue& built);

    void step(int n = 1);
    // Steps until the condition holds, at most maxFrames; whether it held.
    template <class Condition>
    bool stepUntil(Condition condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !condition(); ++i) step();
        return condition();
    }

private:
    int32_t queueUid = 0;
    std::vector<int32_t> setUids;
    std::vector<std::vector<int32_t>> rowUids;

    void note();
};
