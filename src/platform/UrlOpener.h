#pragma once
// Hands an address to the user's browser after the program ends: a web page
// (http or https) or the documentation page of the application folder. Any
// other address is refused, so stored text cannot make the browser run a
// script, show another file or read an option.
#include <string>

class UrlOpener {
public:
    // The one local file that may be opened, in the application folder.
    static constexpr const wchar_t* DOCUMENTATION_FILE = L"readme.htm";

    // The argument for the browser: a web address unchanged, a local file as
    // its resolved absolute path; empty when the address is empty or refused.
    static std::wstring check(const std::wstring& address, const std::wstring& applicationFolder);

    // Runs xdg-open with the one argument, without a shell, and waits for it;
    // tests replace it.
    static void (*launch)(const std::wstring& argument);
};
