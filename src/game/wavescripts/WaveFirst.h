#pragma once
// The campaign's first wave, "First Impressions".
#include "game/waves/WaveScript.h"

class WaveFirst : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    WaveFirst();
    void local_createWave() override;
};
