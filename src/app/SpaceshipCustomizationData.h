#pragma once
// The ship's paint job (48 bytes, twelve 32-bit words). In a profile the
// colours are 0xAARRGGBB and the last two words are the shine level and the
// paint intensity (0 to 4); in the form the ship model applies (fromProfile)
// the colours are the renderer's 0xAABBGGRR and the last two words are the
// two shine colours.
#include <cstdint>

class RecordBytes;

struct SpaceshipCustomizationData {
    static constexpr int SIZE = 48;

    uint32_t bodyColor = 0;
    uint32_t cockpitColor = 0;
    int32_t fuselagePaintjob = 0;
    uint32_t fuselageColor = 0;
    int32_t podsPaintjob = 0;
    uint32_t podsColor = 0;
    int32_t wingPaintjob = 0;
    uint32_t wingColor = 0;
    uint32_t exhaustColor1 = 0;
    uint32_t exhaustColor2 = 0;
    // Profile: shine level; applied form: the first shine colour.
    uint32_t specular = 0;
    // Profile: paint intensity; applied form: the second shine colour.
    uint32_t paintOpacity = 0;

    void setDefaults();
    void write(RecordBytes out) const;
    void read(const RecordBytes& in);

    // The current profile's paint job in the applied form.
    static void fromProfile(SpaceshipCustomizationData* record);
    // The look a player flies with: a rare paint job the current profile has
    // switched on (black, else white, else gold), or fromProfile.
    static void effectiveFromProfile(SpaceshipCustomizationData* record);
};
