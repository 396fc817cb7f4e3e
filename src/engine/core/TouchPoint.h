#pragma once
// One pointer contact in the input service's touch list, from the frame it
// goes down until the frame after it goes up; the mouse handlers and
// OqaInput::clickAtPointer create and feed it.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class TouchPoint : public OqaBase {
public:
    enum { STATE_WAITING = 0, STATE_DOWN = 1, STATE_HELD = 2, STATE_RELEASED = 3 };
    // Window pixels between press and current position beyond which a point is dragged.
    static constexpr float DRAG_DISTANCE = 20.0f;

    int id;
    Vector pressPosition{0, 0, 0};
    Vector position{0, 0, 0};
    Vector previousPosition{0, 0, 0};
    Vector pressScreenPosition{0, 0, 0};
    Vector screenPosition{0, 0, 0};
    Vector motion{0, 0, 0};
    Vector velocity{0, 0, 0};
    double time = 0;
    double previousTime = 0;
    OqaBase* handled = nullptr;
    int usage = 0;
    int tag = 0;
    int downFrame = -1;
    int upFrame = -1;
    int moveFrame = -1;
    uint8_t down = 0;
    uint8_t up = 0;
    uint8_t held = 0;
    uint8_t clicked = 0;
    uint8_t dragged = 0;

    TouchPoint();
    void tick(double time, double delta) override;
    // The state hook: the flags of the state just entered.
    void onStateTimeout() override;

    // The ids handed out so far; the next point takes this one.
    static int nextId;
};
