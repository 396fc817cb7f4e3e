#include "engine/net/DatagramLogLimiter.h"

#include <algorithm>
#include <string>

#include "engine/core/Logger.h"

bool DatagramLogLimiter::allow(const NetAddress& source, double now) {
    for (Entry& entry : entries)
        if (entry.source == source) return take(entry, now);
    if (static_cast<int>(entries.size()) < MAXSOURCES) {
        Entry entry;
        entry.source = source;
        entry.lastReport = now;
        entries.push_back(entry);
        return take(entries.back(), now);
    }
    if (!bOthersUsed) {
        others = Entry();
        others.lastReport = now;
        bOthersUsed = true;
    }
    return take(others, now);
}

bool DatagramLogLimiter::take(Entry& entry, double now) {
    entry.lastSeen = now;
    if (entry.written < FIRSTLOGGED) {
        ++entry.written;
        return true;
    }
    ++entry.held;
    return false;
}

bool DatagramLogLimiter::isDue(const Entry& entry, double now) {
    return entry.held != 0 && now >= entry.lastReport + REPORTINTERVAL;
}

void DatagramLogLimiter::report(Entry& entry, const wchar_t* sourceText, double now) {
    if (sink)
        sink(L"WARNING: ... and " + std::to_wstring(entry.held) + L" more from " + sourceText +
             L" (datagrams not logged).");
    else
        OQA_LOG(L"WARNING: ... and %lld more from %s (datagrams not logged).", static_cast<long long>(entry.held),
                sourceText);
    entry.held = 0;
    entry.lastReport = now;
}

void DatagramLogLimiter::flush(double now) {
    // The reports that are due; a source's name is written only for a report.
    for (Entry& entry : entries)
        if (isDue(entry, now)) report(entry, entry.source.toString().c_str(), now);
    if (bOthersUsed && isDue(others, now)) report(others, L"other sources", now);

    // Quiet sources with nothing left to report make room for new ones.
    auto quiet = [now](const Entry& entry) { return entry.held == 0 && now > entry.lastSeen + FORGETAFTER; };
    entries.erase(std::remove_if(entries.begin(), entries.end(), quiet), entries.end());
    if (bOthersUsed && quiet(others)) bOthersUsed = false;
}
