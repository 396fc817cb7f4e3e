// The web host of the user configuration: which texts pass as a plain host
// with an optional port, and the addresses made on it.
#include "platform/WebHost.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/WideText.h"

// The accepted forms are labels of letters, digits and inner hyphens, joined by single dots, with
// an optional port from 1 to 65535 written without a leading zero. A scheme, user, path, query,
// underscore or bracketed address makes the text fail as a whole.
TEST(WebHost, OnlyPlainHostsWithAnOptionalPortPass) {
    // The four labels and three dots make 63 + 1 + 63 + 1 + 63 + 1 + 61 = 253 characters. One more
    // "d" gives a last label of 62, still within the 63 a label may have, so that case fails on
    // the total length alone.
    const std::wstring longest = std::wstring(63, L'a') + L"." + std::wstring(63, L'b') + L"." +
                                 std::wstring(63, L'c') + L"." + std::wstring(61, L'd');
    struct Case {
        std::wstring text;
        bool bPlain;
    };
    const Case cases[] = {
        {L"web.invalid", true},
        {L"localhost", true},
        {L"Example-Host.org", true},
        {L"127.0.0.1:8080", true},
        {L"host:1", true},
        {L"host:65535", true},
        {longest, true},
        {longest + L"d", false},
        {std::wstring(64, L'a') + L".org", false},
        {L"", false},
        {L"host:", false},
        {L"host:0", false},
        {L"host:080", false},
        {L"host:65536", false},
        {L"host:80:81", false},
        {L":8080", false},
        {L"-host.org", false},
        {L"host-.org", false},
        {L"host..org", false},
        {L".host.org", false},
        {L"host.org.", false},
        {L"host.org/path", false},
        {L"user@host.org", false},
        {L"host.org?x=1", false},
        {L"host org", false},
        {L"host_name.org", false},
        {L"h\u00f6st.org", false},
        {L"[::1]:80", false},
        {L"javascript:alert(1)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebHost::isPlainHost(c.text), c.bPlain) << "'" << wideToUtf8(c.text) << "'";
}

TEST(WebHost, AddressIsPlainHttpOnTheHost) {
    EXPECT_STREQ(WebHost::DEFAULT_HOST, L"web.invalid");
    // The path is given with its leading slash and is appended as it stands, query included; a
    // port stays part of the host.
    EXPECT_EQ(WebHost::address(L"web.invalid", L"/?src=QV5demov5.05"), L"http://web.invalid/?src=QV5demov5.05");
    EXPECT_EQ(WebHost::address(L"127.0.0.1:8080", L"/qv5/careertable.php"), L"http://127.0.0.1:8080/qv5/careertable.php");
}
