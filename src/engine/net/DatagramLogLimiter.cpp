/*
 * Sorts datagrams into those that get a log line and those that are only counted, with one entry
 * per source IP found by a linear scan. allow() decides through take(); flush() later turns the
 * counts into lines and is the one place where entries are dropped. flush() therefore has to run
 * regularly, on the same clock as allow(), or counts stay unwritten and a full table stays full.
 */
#include "engine/net/DatagramLogLimiter.h"

#include <algorithm>
#include <string>

#include "engine/core/Logger.h"
#include "platform/WideText.h"

bool DatagramLogLimiter::allow(const NetAddress& source, double now) {
    const uint32_t ip = source.getIP();
    for (Entry& entry : entries)
        if (entry.ip == ip) return take(entry, now);
    if (static_cast<int>(entries.size()) < MAXSOURCES) {
        Entry entry;
        entry.ip = ip;
        // Starting at now puts the first count line at least REPORTINTERVAL after the entry was
        // made.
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
    // written is not reset while the entry lives, so a source gets five more lines only after it
    // has been forgotten; on the shared entry all its sources draw on the same five.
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
    ++reportsInWindow;
}

void DatagramLogLimiter::flush(double now) {
    if (now >= windowStart + REPORTINTERVAL) {
        windowStart = now;
        reportsInWindow = 0;
    }
    // The reports that are due, the longest waiting first, as many as the
    // interval has room for; a source's name is written only for a report.
    std::vector<Entry*> due;
    // The pointers stay valid because entries neither grows nor shrinks until the loop over due
    // has ended.
    for (Entry& entry : entries)
        if (isDue(entry, now)) due.push_back(&entry);
    if (bOthersUsed && isDue(others, now)) due.push_back(&others);
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry* a, const Entry* b) { return a->lastReport < b->lastReport; });
    for (Entry* entry : due) {
        // Entries left over keep their count and their old lastReport, so the next sort puts them
        // ahead of freshly reported ones.
        if (reportsInWindow >= MAXREPORTSPERINTERVAL) break;
        if (entry == &others) {
            report(others, L"other sources", now);
        } else {
            const uint32_t ip = entry->ip;
            const std::wstring text =
                formatString(L"%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFFu, (ip >> 8) & 0xFFu, ip & 0xFFu);
            report(*entry, text.c_str(), now);
        }
    }

    // Quiet sources with nothing left to report make room for new ones.
    auto quiet = [now](const Entry& entry) { return entry.held == 0 && now > entry.lastSeen + FORGETAFTER; };
    entries.erase(std::remove_if(entries.begin(), entries.end(), quiet), entries.end());
    if (bOthersUsed && quiet(others)) bOthersUsed = false;
}
