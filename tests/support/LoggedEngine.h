#pragma once
// A bare engine with a log, in a fresh temporary user folder (HOME and
// XDG_DATA_HOME) for its lifetime, and the log read back as text.
#include <string>

#include "engine/core/Oqa.h"
#include "support/TempHome.h"

class LoggedEngine {
public:
    TempHome home;
    Oqa engine{Oqa::BareTag{}};

    explicit LoggedEngine(bool bChangeCurrentFolder = false);
    ~LoggedEngine();
    LoggedEngine(const LoggedEngine&) = delete;
    LoggedEngine& operator=(const LoggedEngine&) = delete;

    // Everything logged so far.
    std::string logText() const { return logTextIn(home); }
    bool logContains(const std::string& text) const;
    // Lines of the log holding the text.
    int linesHolding(const std::string& text) const;

    // The log of whatever engine wrote into that user folder (a child
    // process, a device, a role pair); flushes the current engine's log first.
    static std::string logTextIn(const TempHome& home);
    static std::string logPathIn(const TempHome& home);
};
