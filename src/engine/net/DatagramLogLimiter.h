#pragma once
// Keeps a flood of datagrams from flooding the log: of the datagrams from one
// source address (IP, whatever its port) that call for a log line, the first
// few get theirs, the rest are counted and reported at most once a second per
// source ("... and N more from A").
//
// Source addresses are chosen by whoever sends, so the table is bounded: a
// source that has been quiet for a while, with nothing left to report, is
// forgotten, and while the table is full every new source shares one entry.
// The count lines are bounded in all too: at most MAXREPORTSPERINTERVAL a
// REPORTINTERVAL, the sources waiting longest first; a source whose turn has
// not come keeps counting.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/NetAddress.h"

class DatagramLogLimiter {
public:
    // Datagrams of a source logged before they are only counted.
    static constexpr int FIRSTLOGGED = 5;
    // Seconds between two count lines of one source.
    static constexpr double REPORTINTERVAL = 1.0;
    // Count lines of all sources together per REPORTINTERVAL.
    static constexpr int MAXREPORTSPERINTERVAL = 4;
    // Sources with an entry of their own.
    static constexpr int MAXSOURCES = 64;
    // Seconds of quiet after which a source with nothing to report is forgotten.
    static constexpr double FORGETAFTER = 30.0;

    // Where the count lines go: the engine's log unless given.
    using Sink = std::function<void(const std::wstring& line)>;
    explicit DatagramLogLimiter(Sink sink = {}) : sink(std::move(sink)) {}

    // Whether a datagram from the source may be logged now; when not, it is
    // counted for the source's next report.
    bool allow(const NetAddress& source, double now);
    // Writes the reports that are due and forgets quiet sources.
    void flush(double now);
    // Sources with an entry of their own.
    int getSourceCount() const { return static_cast<int>(entries.size()); }

private:
    struct Entry {
        uint32_t ip = 0;
        int32_t written = 0;
        int64_t held = 0;
        double lastSeen = 0;
        double lastReport = 0;
    };
    Sink sink;
    std::vector<Entry> entries;
    // Shared by the sources that found the table full.
    Entry others;
    bool bOthersUsed = false;
    // The start of the current REPORTINTERVAL of count lines, and the lines
    // written in it.
    double windowStart = 0;
    int reportsInWindow = 0;

    bool take(Entry& entry, double now);
    // Whether the entry has a count line due.
    static bool isDue(const Entry& entry, double now);
    // The entry's count line.
    void report(Entry& entry, const wchar_t* sourceText, double now);
};
