#pragma once
// Pixel counts on a frame read back whole: how many pixels of a logical box
// are of a kind, told by a colour test.
//
//   const GraphicsScene::Snapshot shot = scene.snapshot();
//   countSnapshotPixels(shot, -20, -20, 20, 20, isRed);   // x -20..19, y -20..19
#include <cstdint>

#include "support/GraphicsScene.h"

// Pixels of the box (left and bottom included, right and top not) whose
// colour passes the test.
template <class Test>
int countSnapshotPixels(const GraphicsScene::Snapshot& shot, int left, int bottom, int right, int top, Test kind) {
    int n = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) n += kind(shot.pixelAt(x, y)) ? 1 : 0;
    return n;
}
