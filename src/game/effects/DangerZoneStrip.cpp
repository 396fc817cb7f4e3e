/*
 * Passes a fixed colour and the looked-up danger zone words to WarningStrip, with the placement
 * unchanged.
 */
#include "game/effects/DangerZoneStrip.h"

#include "engine/language/StringIds.h"
#include "game/effects/ZoneStripText.h"

DangerZoneStrip::DangerZoneStrip(const Vector& position, float z, float radius)
    : WarningStrip(COLOUR, zoneStripText(TEXT_DANGERZONE), position, z, radius) {}
