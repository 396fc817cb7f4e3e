#include "engine/gfx/Rect.h"

void Rect::clampPoint(float* pX, float* pY) const {
    if (left > *pX) {
        *pX = left;
    }
    if (*pX > right) {
        *pX = right;
    }
    if (bottom > *pY) {
        *pY = bottom;
    }
    if (*pY > top) {
        *pY = top;
    }
}
