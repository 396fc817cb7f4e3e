#pragma once
// The course of a level's camera rail before it becomes rail nodes: the
// nodes, the rail sampled at short steps, and the questions the ground and
// the triggers ask of it (how low or high the camera comes near an x, where
// a section starts and ends).
#include <cstdint>
#include <vector>

namespace levelgen {

class LevelRandom;
struct LevelRecipe;

class RailPlan {
public:
    // A plain lead-in node, then eleven type-2 nodes (rail indices 0 to
    // 10), each section from one to the next with two plain nodes between.
    // The lead-in is where the game rewinds the camera to when a planet
    // starts (8 s before rail 0): only there does it take up speed.
    static constexpr int32_t SECTIONS = 10;
    static constexpr int32_t PLAIN_NODES_PER_SECTION = 2;
    // Rail samples this many units apart.
    static constexpr float SAMPLE_STEP = 8.0f;
    static constexpr float LEAD_IN_SECONDS = 12.0f;

    struct Node {
        float x;
        float y;
        int32_t type;
    };
    struct Sample {
        float x;
        float y;
        float distance;
    };

    std::vector<Node> nodes;
    std::vector<Sample> samples;

    RailPlan(const LevelRecipe& recipe, LevelRandom& random);

    // Rail distance of type-2 node k (k = 0 to 10).
    float sectionStart(int32_t k) const;
    // The x of type-2 node k.
    float sectionX(int32_t k) const;
    // Length of section k along the rail.
    float sectionLength(int32_t k) const;
    // The rail point at a rail distance.
    void pointAt(float distance, float* x, float* y) const;
    // The rail's height at an x (the rail runs left to right); the ends
    // beyond it.
    float heightAt(float x) const;
    // The lowest and highest camera height at rail points within
    // halfWidth of x; the rail's height at x when none.
    float lowestNear(float x, float halfWidth) const;
    float highestNear(float x, float halfWidth) const;
    float firstX() const { return nodes.front().x; }
    float lastX() const { return nodes.back().x; }

private:
    std::vector<float> nodeDistances;
    std::vector<int32_t> sectionNodes;
};

}  // namespace levelgen
