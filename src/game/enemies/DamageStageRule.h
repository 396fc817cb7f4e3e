#pragma once
// The rule that splits an enemy's hit points into equal damage stages, shared
// by single enemies and enemy groups with stages.

class DamageStageRule {
public:
    // The largest stage i in 0 .. numStages - 1 with hitPoints at most
    // maxHitPoints - i * (maxHitPoints / numStages); 0 above maxHitPoints.
    // numStages must be at least 1 (the callers assert it).
    static int stageFor(int numStages, int maxHitPoints, int hitPoints);
};
