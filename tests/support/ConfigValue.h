#pragma once
// A value of the program's user configuration (QV5demo.cfg) as text.
#include <sstream>
#include <string>

// The user configuration's value of a key, "" when missing.
inline std::string configValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}
