#pragma once
// The campaign's size: planets of waves, one campaign wave index (0 to
// NUM_CAMPAIGN_WAVES - 1) per wave.
constexpr int NUMPLANETS = 12;
constexpr int WAVES_PER_PLANET = 10;
constexpr int NUM_CAMPAIGN_WAVES = NUMPLANETS * WAVES_PER_PLANET;
// The zoom of an open-space planet: a game there opens at it, and the
// battleship is built to it whatever zoom its boss wave eases the camera to.
constexpr float OPEN_SPACE_ZOOM = 3.0f;
