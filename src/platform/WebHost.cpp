/*
 * Checks host text from the configuration and builds page addresses from it. isPlainHost splits at
 * the first colon and hands the halves to the name and port checks; address checks nothing, so its
 * host has to have passed isPlainHost before.
 */
#include "platform/WebHost.h"

namespace {

bool isHostLabelCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-';
}

bool isPlainHostName(const std::wstring& name) {
    if (name.empty() || name.size() > 253) return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find(L'.', start);
        if (end == std::wstring::npos) end = name.size();
        const size_t length = end - start;
        if (length == 0 || length > 63) return false;
        if (name[start] == L'-' || name[end - 1] == L'-') return false;
        for (size_t i = start; i < end; ++i)
            if (!isHostLabelCharacter(name[i])) return false;
        if (end == name.size()) return true;
        // After a closing dot, start equals the size and the next label has length 0, so "a.b." is
        // refused.
        start = end + 1;
    }
}

bool isPlainPort(const std::wstring& port) {
    // Five digits at most keep value within 99999, so it cannot overflow before the range test.
    if (port.empty() || port.size() > 5 || port[0] == L'0') return false;
    long value = 0;
    for (wchar_t c : port) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + (c - L'0');
    }
    return value <= 65535;
}

}  // namespace

bool WebHost::isPlainHost(const std::wstring& text) {
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return isPlainHostName(text);
    // A second colon, as in "a:80:1", lands in the port and fails its digit test.
    return isPlainHostName(text.substr(0, colon)) && isPlainPort(text.substr(colon + 1));
}

std::wstring WebHost::address(const std::wstring& host, const std::wstring& pathAndQuery) {
    return L"http://" + host + pathAndQuery;
}
