#include "engine/core/io/DamagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Logger.h"
#include "platform/WideText.h"

namespace {

// Whether anything is there under the name, readable or not.
bool isNameTaken(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A rename that fails with EEXIST instead of replacing the target. Where the
// file system cannot refuse a replacement itself, the target is looked up first.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (isNameTaken(to)) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

}  // namespace

std::wstring DamagedFile::keptPath(const std::wstring& path, int number) {
    return number == 0 ? path + L".damaged" : path + L".damaged." + std::to_wstring(number);
}

std::wstring DamagedFile::datedPath(const std::wstring& path, time_t when, int count) {
    tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::wstring dated = path + L".damaged." + utf8ToWide(stamp);
    return count == 0 ? dated : dated + L"-" + std::to_wstring(count);
}

bool DamagedFile::keepAside(const std::wstring& path) {
    const std::string from = wideToUtf8(path);
    // The numbered names first, then dated ones: as many as the numbered.
    const time_t now = time(nullptr);
    for (int attempt = 0; attempt <= 2 * MAX_NUMBER + 1; ++attempt) {
        const bool bDated = attempt > MAX_NUMBER;
        const std::wstring kept = bDated ? datedPath(path, now, attempt - MAX_NUMBER - 1) : keptPath(path, attempt);
        if (renameWithoutReplacing(from, wideToUtf8(kept)) == 0) {
            if (bDated)
                OQA_LOG(L"Damaged file %s kept as %s (%s to %s are taken).", path.c_str(), kept.c_str(),
                        keptPath(path, 0).c_str(), keptPath(path, MAX_NUMBER).c_str());
            else
                OQA_LOG(L"Damaged file %s kept as %s.", path.c_str(), kept.c_str());
            return true;
        }
        if (errno == EEXIST) continue;
        const int failure = errno;
        // Gone meanwhile: nothing left to keep.
        if (!isNameTaken(from)) return true;
        OQA_LOG(L"Damaged file %s could not be kept as %s (%s); not saved.", path.c_str(), kept.c_str(),
                utf8ToWide(strerror(failure)).c_str());
        return false;
    }
    if (!isNameTaken(from)) return true;
    OQA_LOG(L"Damaged file %s could not be kept: %s to %s and the dated names are taken; not saved.", path.c_str(),
            keptPath(path, 0).c_str(), keptPath(path, MAX_NUMBER).c_str());
    return false;
}
