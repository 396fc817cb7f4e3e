#pragma once
// The campaign's size: planets of waves, one campaign wave index (0 to
// NUM_CAMPAIGN_WAVES - 1) per wave.
constexpr int NUMPLANETS = 12;
constexpr int WAVES_PER_PLANET = 10;
constexpr int NUM_CAMPAIGN_WAVES = NUMPLANETS * WAVES_PER_PLANET;
