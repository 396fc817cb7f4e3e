/*
 * Finds a row's profile by exact comparison of its code, calling all nine profile functions before
 * the first comparison; the pointer it returns refers to the profile itself, not a copy.
 */
#include "tools/langgen/RowProfile.h"

namespace langgen {

const RowProfile* findRowProfile(const std::string& code) {
    // Each translated row adds its profile here.
    const RowProfile* const profiles[] = {&frenchRowProfile(), &germanRowProfile(), &italianRowProfile(),
                                          &spanishRowProfile(), &polishRowProfile(), &czechRowProfile(),
                                          &russianRowProfile(), &portugueseRowProfile(), &dutchRowProfile()};
    for (const RowProfile* profile : profiles)
        if (profile->code == code) return profile;
    return nullptr;
}

}  // namespace langgen
