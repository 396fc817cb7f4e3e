/*
 * Replaces the camera left by the base constructor with a ShakeCamera, deleting the old one first.
 */
#include "fx/ContextBlender.h"

#include "fx/ShakeCamera.h"

OQA_IMPLEMENT_CLASS_ID(ContextBlender, 0x7ebfa6c1u, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextBlender))

ContextBlender::ContextBlender() {
    delete pCamera;
    pCamera = new ShakeCamera();
}
