/*
 * Decides whether an address may go to the browser and runs the launcher for it. check sorts by
 * scheme: an address with one has to pass checkWebAddress and comes back unchanged, while one
 * without is taken as a path that has to resolve to the documentation page. An empty result means
 * refused. The default launcher checks nothing itself, so its argument has to be a non-empty
 * result of check.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/WideText.h"

extern char** environ;

namespace {

bool isAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

bool isSchemeCharacter(wchar_t c) {
    return isAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

std::wstring lowerAscii(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
    return text;
}

// The length of the scheme before the colon, 0 when the address has none.
size_t schemeLength(const std::wstring& address) {
    if (address.empty() || !isAsciiLetter(address[0])) return 0;
    size_t n = 1;
    while (n < address.size() && isSchemeCharacter(address[n])) ++n;
    return n < address.size() && address[n] == L':' ? n : 0;
}

bool checkWebAddress(const std::wstring& address, size_t scheme) {
    const std::wstring name = lowerAscii(address.substr(0, scheme));
    if (name != L"http" && name != L"https") return false;
    if (address.compare(scheme, 3, L"://") != 0 || address.size() == scheme + 3) return false;
    return std::none_of(address.begin(), address.end(), [](wchar_t c) { return c == L' '; });
}

// The canonical path of the folder's documentation page when the address
// names it; empty otherwise.
std::wstring checkLocalFile(const std::wstring& address, const std::wstring& applicationFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::canonical(fs::path(wideToUtf8(applicationFolder)), error);
    if (error) return L"";
    fs::path path(wideToUtf8(address));
    // Relative paths start from the application folder, not from the process's current directory.
    if (path.is_relative()) path = folder / path;
    // Symbolic links and ".." are resolved before the folder is compared.
    const fs::path resolved = fs::canonical(path, error);
    if (error || !fs::is_regular_file(resolved, error)) return L"";
    // Only the folder part of the right side is resolved, so a documentation page that is itself a
    // symbolic link to another file is refused.
    if (resolved != folder / wideToUtf8(UrlOpener::DOCUMENTATION_FILE)) return L"";
    return utf8ToWide(resolved.string());
}

void launchBrowser(const std::wstring& argument) {
    std::string text = wideToUtf8(argument);
    char program[] = "xdg-open";
    char* argv[] = {program, text.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        // Reaps the child, which would otherwise stay a zombie; its exit status is ignored.
        waitpid(pid, &status, 0);
    }
}

}  // namespace

void (*UrlOpener::launch)(const std::wstring& argument) = launchBrowser;

std::wstring UrlOpener::check(const std::wstring& address, const std::wstring& applicationFolder) {
    if (address.empty()) return L"";
    if (std::any_of(address.begin(), address.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; }))
        return L"";
    if (size_t scheme = schemeLength(address)) return checkWebAddress(address, scheme) ? address : L"";
    // A leading "-" would read as an option of the launcher.
    if (address[0] == L'-') return L"";
    return checkLocalFile(address, applicationFolder);
}
