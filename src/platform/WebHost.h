#pragma once
// The host of the program's web pages and uploads, as the user configuration
// names it: a plain host name with an optional port, nothing a browser or a
// request line could read as more than a host.
#include <string>

class WebHost {
public:
    // Reserved for documentation: it never resolves, so nothing is sent
    // anywhere until a user names a real host.
    static constexpr const wchar_t* DEFAULT_HOST = L"web.invalid";

    // Dot-separated labels of ASCII letters, digits and inner hyphens (1 to
    // 63 characters each, 253 in all), then optionally ':' and a port of 1
    // to 65535 without leading zeros.
    static bool isPlainHost(const std::wstring& text);
    // "http://" + host + the path and query (which starts with '/').
    static std::wstring address(const std::wstring& host, const std::wstring& pathAndQuery);
};
