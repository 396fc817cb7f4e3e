/*
 * Hands WarningStrip the green colour and the safe zone text, and adds no behaviour.
 */
#include "game/effects/SafeZoneStrip.h"

#include "engine/language/StringIds.h"
#include "game/effects/ZoneStripText.h"

SafeZoneStrip::SafeZoneStrip(const Vector& position, float z, float radius)
    : WarningStrip(COLOUR, zoneStripText(TEXT_SAFEZONE), position, z, radius) {}
