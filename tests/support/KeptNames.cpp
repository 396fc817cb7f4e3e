/*
 * Asks DamagedFile itself for each name it occupies, so the set follows its naming and its highest
 * number.
 */
#include "support/KeptNames.h"

#include <ctime>

#include "engine/core/io/DamagedFile.h"
#include "platform/WideText.h"
#include "support/TempHome.h"

void takeEveryKeptName(const std::string& path, int seconds) {
    const std::wstring wide = utf8ToWide(path);
    for (int n = 0; n <= DamagedFile::MAX_NUMBER; ++n)
        writeFileBytes(wideToUtf8(DamagedFile::keptPath(wide, n)), "kept before");
    // Read once, so the dated names start at one fixed second and end at now + seconds - 1.
    const time_t now = time(nullptr);
    for (int s = 0; s < seconds; ++s)
        for (int count = 0; count <= DamagedFile::MAX_NUMBER; ++count)
            writeFileBytes(wideToUtf8(DamagedFile::datedPath(wide, now + s, count)), "kept before");
}
