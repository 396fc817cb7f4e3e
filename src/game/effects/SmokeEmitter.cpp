#include "game/effects/SmokeEmitter.h"

OQA_IMPLEMENT_CLASS(SmokeEmitter, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

SmokeEmitter::SmokeEmitter(int32_t count_, uint32_t colour1, uint32_t colour2, uint32_t colour3, OqaBase* layer1,
                           const Vector& position_, float speedMin_, float speedMax_, float baseAngle_,
                           float spread_, double range1Min_, double range1Max_, float range2Min_, float range2Max_,
                           OqaBase* layer2, OqaBase* layer3)
    : count(count_),
      colours{colour1, colour2, colour3},
      layers{layer1, layer2, layer3},
      position(position_),
      speedMin(speedMin_),
      speedMax(speedMax_),
      baseAngle(baseAngle_),
      spread(spread_),
      range1Min(range1Min_),
      range1Max(range1Max_),
      range2Min(range2Min_),
      range2Max(range2Max_) {
    bDestroyRequested = true;
}
