/*
 * Checks which addresses UrlOpener::check lets through and what text it gives back for them. The
 * first test builds a small folder tree in a temporary home and runs a table of addresses against
 * it: accepted web addresses come back unchanged, accepted file names come back as a full path
 * with links resolved, and the rest give an empty string. The second test asks for one file and
 * one web address with a folder that does not exist.
 */
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/WideText.h"
#include "support/TempHome.h"

// An application folder with a readme, another page beside it and one in a
// sub-folder, a folder, and links to a file outside it and to the readme.
TEST(UrlOpener, AcceptsWebPagesAndTheDocumentationPageOnly) {
    namespace fs = std::filesystem;
    TempHome home;
    // Resolved up front because accepted files are compared as full paths; if the temporary folder
    // were itself reached through a link, the expected text would not match a resolved one.
    const std::string root = fs::canonical(home.path()).string();
    const std::string app = root + "/app";
    fs::create_directories(app + "/docs");
    fs::create_directories(app + "/folder");
    writeFileBytes(app + "/readme.htm", "<html></html>");
    writeFileBytes(app + "/docs/page.htm", "<html></html>");
    writeFileBytes(app + "/other.htm", "<html></html>");
    // Shares its name with the accepted page but sits in a sub-folder, and is refused: the file
    // name alone does not decide.
    writeFileBytes(app + "/docs/readme.htm", "<html></html>");
    writeFileBytes(root + "/outside.htm", "<html></html>");
    fs::create_symlink(root + "/outside.htm", app + "/link.htm");
    // Accepted although its own name is different, because it leads to app/readme.htm, which is
    // also the text returned; link.htm leads out of the folder and is refused.
    fs::create_symlink(app + "/readme.htm", app + "/docs/readme-link.htm");

    struct Case {
        std::string address;
        std::string argument;  // empty: refused
    } cases[] = {
        {"http://example.com/qv5/onlinehelp.php", "http://example.com/qv5/onlinehelp.php"},
        {"https://example.com/?src=QV5demov5.05&a=1&b=2", "https://example.com/?src=QV5demov5.05&a=1&b=2"},
        {"HTTP://EXAMPLE.COM/", "HTTP://EXAMPLE.COM/"},
        {"hTTpS://example.com", "hTTpS://example.com"},
        {"javascript:alert(1)", ""},
        {"JavaScript://%0Aalert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://example.com/", ""},
        {"http:example.com", ""},
        {"http://", ""},
        {"http://exa mple.com/", ""},
        {"http://example.com/\n-x", ""},
        {"-n", ""},
        {"--help", ""},
        {"", ""},
        {"readme.htm", app + "/readme.htm"},
        {"./readme.htm", app + "/readme.htm"},
        {"docs/page.htm", ""},
        {"other.htm", ""},
        {"docs/readme.htm", ""},
        {"docs/readme-link.htm", app + "/readme.htm"},
        {"docs/../readme.htm", app + "/readme.htm"},
        {app + "/readme.htm", app + "/readme.htm"},
        {"missing.htm", ""},
        {"folder", ""},
        {"../outside.htm", ""},
        {root + "/outside.htm", ""},
        {"link.htm", ""},
        {"/etc/passwd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Relative addresses are taken from the folder passed here, so docs/../readme.htm comes
        // back as app/readme.htm.
        EXPECT_EQ(wideToUtf8(UrlOpener::check(utf8ToWide(c.address), utf8ToWide(app + "/"))), c.argument);
    }
}

// A missing application folder accepts no file.
TEST(UrlOpener, RefusesFilesWithoutAnApplicationFolder) {
    EXPECT_EQ(UrlOpener::check(L"readme.htm", L"/nonexistent-oqa-folder/"), L"");
    // A web address does not depend on the folder.
    EXPECT_EQ(UrlOpener::check(L"https://example.com/", L"/nonexistent-oqa-folder/"), L"https://example.com/");
}
