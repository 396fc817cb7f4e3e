#pragma once
// The storm scenery's backdrop: a dark cloud sky with rain streaks driven
// down across it at a slant, each at its own speed. A streak whose head
// passes the bottom edge comes back above the top, and one leaving a side
// comes in at the other, so the rain never thins out.
#include <vector>

#include "engine/gfx/Renderable.h"
#include "engine/gfx/VertexBuffer.h"

class StormRain : public Renderable {
public:
    struct Streak {
        // The head, the lowest point; the tail trails up against the heading.
        float x;
        float y;
        // Screen pixels per second.
        float speed;
        float length;
    };
    std::vector<Streak> streaks;
    // The area the heads stay in, centred on (0, 0): the screen.
    float width = 0.0f;
    float height = 0.0f;
    // Two triangles per streak, rebuilt each tick.
    VertexBuffer streakBuffer;

    // Down and a little to the left, in radians.
    static constexpr float HEADING = -1.78f;
    static constexpr float MIN_SPEED = 900.0f;
    static constexpr float MAX_SPEED = 1500.0f;
    // A streak is as long as its run in this many seconds.
    static constexpr float LENGTH_PER_SPEED = 0.03f;
    static constexpr float HALF_WIDTH = 1.0f;
    // Pale grey-blue at the head, clear at the tail.
    static constexpr uint32_t HEAD_COLOUR = 0x90E6DCD2u;

    // count streaks scattered over a width x height screen; the sky fills it.
    StormRain(float width, float height, int count);
    ~StormRain() override = default;

    void tick(double time, double delta) override;
    // The sky, then the streaks over it.
    void render() override;

private:
    void buildStreaks();
};
