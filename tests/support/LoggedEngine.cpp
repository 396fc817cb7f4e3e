/*
 * Gives the bare engine a logger for the object's lifetime and answers questions about the log by
 * reading the file again each time, so an answer includes what was logged just before.
 */
#include "support/LoggedEngine.h"

#include <sstream>

#include "engine/core/Logger.h"

LoggedEngine::LoggedEngine(bool bChangeCurrentFolder) : home(bChangeCurrentFolder) {
    engine.pLogger = new Logger();
}

LoggedEngine::~LoggedEngine() {
    delete engine.pLogger;
    engine.pLogger = nullptr;
}

bool LoggedEngine::logContains(const std::string& text) const {
    return logText().find(text) != std::string::npos;
}

int LoggedEngine::linesHolding(const std::string& text) const {
    std::istringstream lines(logText());
    int count = 0;
    // A line counts once, however often it holds the text.
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

std::string LoggedEngine::logTextIn(const TempHome& home) {
    if (OQA && OQA->pLogger) OQA->pLogger->flush();
    return readFileBytes(logPathIn(home));
}

std::string LoggedEngine::logPathIn(const TempHome& home) { return home.userDataFolder() + "QV5demo.log"; }
