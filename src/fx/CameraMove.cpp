/*
 * Sets eye to the point, but target only in x and y.
 */
#include "fx/CameraMove.h"

CameraMove::CameraMove(float x, float y, float z) {
    eye = Vector(x, y, z);
    target.x = x;
    target.y = y;
}
