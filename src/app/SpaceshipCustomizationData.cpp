/*
 * Moves a paint job between its stored record, the profile's form and the form the ship model
 * applies. setDefaults, write and read work on the fields as they stand, while fromProfile
 * reorders the colour bytes and turns the two levels into alpha values. effectiveFromProfile puts
 * the presets ahead of that conversion. Both static methods read the current profile, so one must
 * exist before they are called.
 */
#include "app/SpaceshipCustomizationData.h"

#include <algorithm>

#include "app/Global.h"
#include "app/RecordBytes.h"
#include "app/Unlockable.h"
#include "platform/Color.h"

namespace {

// The old alpha is dropped, not blended: 0xff3474b2 with alpha 199 becomes 0xc73474b2.
uint32_t withAlpha(uint32_t c, uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha << 24); }

// The presets are already in the applied form, red in the lowest byte, with two shine colours at
// the end. They are copied whole and must not pass through fromProfile, which would swap red and
// blue again.
const SpaceshipCustomizationData BLACK_PRESET = {0xff000000u, 0xff000080u, 0, 0, 0, 0, 0, 0,
                                                 0xff000080u, 0xff000000u, 0xff0000ffu, 0xffffffffu};
const SpaceshipCustomizationData WHITE_PRESET = {0xffffffffu, 0xffffffffu, 1, 0xff808080u, 2, 0xff404040u,
                                                 1,           0xff808080u, 0xff808080u, 0xffffffffu, 0,
                                                 0xffffffffu};
const SpaceshipCustomizationData GOLD_PRESET = {0xff1882d5u, 0xff1ca1f9u, 0, 0, 1, 0xff1882d5u, 0, 0,
                                                0xff1882d5u, 0xff79c9ffu, 0, 0xff79e4ffu};

}  // namespace

// These are values of the profile's form, so the last two are levels, not colours. Through
// fromProfile, shine 2 gives alpha 96 and intensity 3 gives alpha 199.
void SpaceshipCustomizationData::setDefaults() {
    bodyColor = 0xff8a8883u;
    cockpitColor = 0xffd4b176u;
    fuselagePaintjob = 1;
    fuselageColor = 0xff3474b2u;
    podsPaintjob = 0;
    podsColor = 0xff3474b2u;
    wingPaintjob = 2;
    wingColor = 0xff3474b2u;
    exhaustColor1 = 0xff0000ffu;
    exhaustColor2 = 0xff007fffu;
    specular = 2;
    paintOpacity = 3;
}

// The array order is the stored layout and must match the offsets in read.
void SpaceshipCustomizationData::write(RecordBytes out) const {
    const uint32_t fields[] = {
        bodyColor,
        cockpitColor,
        static_cast<uint32_t>(fuselagePaintjob),
        fuselageColor,
        static_cast<uint32_t>(podsPaintjob),
        podsColor,
        static_cast<uint32_t>(wingPaintjob),
        wingColor,
        exhaustColor1,
        exhaustColor2,
        specular,
        paintOpacity,
    };
    // A field added or dropped fails to build here; two fields swapped would not.
    static_assert(sizeof fields == SIZE);
    for (int i = 0; i < SIZE / 4; i++) out.putU32(4 * i, fields[i]);
}

// Takes the words as they are; the levels are only brought into range in fromProfile.
void SpaceshipCustomizationData::read(const RecordBytes& in) {
    bodyColor = in.getU32(0);
    cockpitColor = in.getU32(4);
    fuselagePaintjob = in.getI32(8);
    fuselageColor = in.getU32(12);
    podsPaintjob = in.getI32(16);
    podsColor = in.getU32(20);
    wingPaintjob = in.getI32(24);
    wingColor = in.getU32(28);
    exhaustColor1 = in.getU32(32);
    exhaustColor2 = in.getU32(36);
    specular = in.getU32(40);
    paintOpacity = in.getU32(44);
}

void SpaceshipCustomizationData::fromProfile(SpaceshipCustomizationData* record) {
    const SpaceshipCustomizationData& p = Global::currentProfile()->paintJob;
    // Levels from a file are brought into 0..4 before they index or scale.
    const int shine = std::clamp<int>(static_cast<int32_t>(p.specular), 0, 4);
    const int intensity = std::clamp<int>(static_cast<int32_t>(p.paintOpacity), 0, 4);
    // Levels 0 to 4 give alpha 32, 87, 143, 199 and 255, so even the weakest paint stays faintly
    // visible.
    const uint32_t paintAlpha = static_cast<uint32_t>(static_cast<float>(intensity) * 0.25f * 223.0f + 32.0f);
    static const uint32_t SHINE_ALPHA[5] = {0x00, 0x40, 0x80, 0xc0, 0xff};

    record->bodyColor = swapRedBlue(p.bodyColor);
    record->cockpitColor = swapRedBlue(p.cockpitColor);
    record->fuselagePaintjob = p.fuselagePaintjob;
    record->fuselageColor = withAlpha(swapRedBlue(p.fuselageColor), paintAlpha);
    record->podsPaintjob = p.podsPaintjob;
    record->podsColor = withAlpha(swapRedBlue(p.podsColor), paintAlpha);
    record->wingPaintjob = p.wingPaintjob;
    record->wingColor = withAlpha(swapRedBlue(p.wingColor), paintAlpha);
    record->exhaustColor1 = swapRedBlue(p.exhaustColor1);
    record->exhaustColor2 = swapRedBlue(p.exhaustColor2);
    // White at three quarters of the table's alpha: level 4 gives 255 * 3 / 4 = 191, level 0 is
    // fully transparent.
    record->specular = withAlpha(0x00ffffffu, (SHINE_ALPHA[shine] * 3) >> 2);
    record->paintOpacity = record->specular;
}

// The order of the tests decides when several are on. A preset replaces the whole record, so none
// of the player's own colours show through.
void SpaceshipCustomizationData::effectiveFromProfile(SpaceshipCustomizationData* record) {
    const ProfileData& profile = *Global::currentProfile();
    if (profile.unlockableOn[UNLOCKABLESPACESHIP_BLACK])
        *record = BLACK_PRESET;
    else if (profile.unlockableOn[UNLOCKABLESPACESHIP_WHITE])
        *record = WHITE_PRESET;
    else if (profile.unlockableOn[UNLOCKABLESPACESHIP_GOLD])
        *record = GOLD_PRESET;
    else
        fromProfile(record);
}
