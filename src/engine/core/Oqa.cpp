#include "engine/core/Oqa.h"

Oqa* OQA = nullptr;

OQA_IMPLEMENT_CLASS_ID(Oqa, 0x00015f01u, OQA_ROOT(Oqa), OQA_NO_FACTORY)

Oqa::Oqa(BareTag) { OQA = this; }

Oqa::~Oqa() {
    if (OQA == this) OQA = nullptr;
}

double Oqa::getFrameTime() const { return frameLimiter.frameTime; }

double Oqa::getFrameDelta() const { return frameLimiter.frameTime - frameLimiter.previousFrameTime; }
