#pragma once
// The editing veils of a level's parallax layers drawn together. Each layer
// darkens all behind it (0x40000000) before its contents; where a layer
// draws nothing its veil can wait for the next one, and n waiting veils are
// one of alpha 1 - (1 - 0x40/255)^n. The screen is cut into columns, and
// each column into cells by the heights the layers draw at in it; a cell's
// waiting veils are drawn just before a layer draws there, and after the
// last layer.
#include <cstdint>
#include <vector>

#include "game/level/EditorObject.h"

class Camera;
class ContextParallaxLayer;
class EditorLevel;

class LayerVeils {
public:
    // Plans the level's next drawing. False, and each layer veils itself,
    // when there is nothing to plan: not editing, no layer, a camera that
    // does not look straight ahead like the level's, a layer that clears
    // the screen or links other contexts, another child between layers, or
    // debug drawing on.
    bool plan(const EditorLevel& level);
    bool isPlanned() const { return bPlanned; }
    // A layer about to draw its children under its camera: the cells it
    // draws in get their waiting veils. False for a layer outside the plan.
    bool beforeLayer(const ContextParallaxLayer& layer);
    // After a layer's children; the last layer draws every waiting veil.
    void afterLayer(const ContextParallaxLayer& layer);
    // Every waiting veil through the camera, and the plan ends.
    void finish(const Camera& camera);

    // The colour of n veils in one.
    static uint32_t veilColor(int32_t n);

private:
    // Columns of the view.
    static constexpr int32_t COLUMNS = 16;
    // A height range in centred screen units (y up); empty when bottom > top.
    struct Span {
        float bottom = 0.0f, top = -1.0f;
        bool isEmpty() const { return bottom > top; }
    };

    bool bPlanned = false;
    size_t nextLayer = 0;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    std::vector<const ContextParallaxLayer*> layers;
    // Column edges; per layer and column what it draws.
    std::vector<float> xs;
    std::vector<Span> spans;
    // Per column its cell edges and the veils waiting per cell, bottom first.
    std::vector<std::vector<float>> ys;
    std::vector<std::vector<int32_t>> waiting;
    // The boxes of one object at a time.
    std::vector<EditorObject::DrawnBox> boxes;

    // The heights the layer's children draw at, column by column; all the
    // view where that is not known.
    void measureLayer(const ContextParallaxLayer& layer, Span* columns);
    // Draws the waiting veils of the cells inside the layer's spans (all: null).
    void drawWaiting(const Camera& camera, const Span* inside);
};
