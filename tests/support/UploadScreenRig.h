#pragma once
// The settings rig for the pages that upload to the web host: no proxy, the
// network configured, the web host pointed at a loopback server, frames
// until a page's job has reported, and the console's last lines.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/GameConfiguration.h"
#include "engine/core/Oqa.h"
#include "menu/MessageConsole.h"
#include "platform/WideText.h"
#include "support/LoopbackHttpServer.h"
#include "support/NoHttpProxy.h"
#include "support/SettingsScreenRig.h"

struct UploadScreenRig : SettingsScreenRig {
    NoHttpProxy noProxy;

    explicit UploadScreenRig(bool bNetworkConfigured = true) { global->config.networkConfigured = bNetworkConfigured; }
    // The pages go while the proxy setting is still cleared.
    ~UploadScreenRig() { closeApplication(); }
    void webHostAt(const LoopbackHttpServer& server) { engine().webHost = utf8ToWide(server.hostPort()); }
    // A host where nothing listens.
    void webHostClosed() { engine().webHost = utf8ToWide("127.0.0.1:" + std::to_string(closedLoopbackPort())); }
    // Frames until the page's job has reported: at least two more lines
    // than before (a poll answers once, then idle).
    template <class Page>
    bool waitForJob(Page* page, size_t linesBefore) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (page->pConsole->lines.size() <= linesBefore + 1) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        return true;
    }
    // Frames until the page's console ends with "Done." or "Failed.".
    template <class Page>
    bool waitForOutcome(Page* page) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const auto& lines = page->pConsole->lines;
            if (!lines.empty() && (lines.back() == L"Done." || lines.back() == L"Failed.")) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
    }
    static std::vector<std::wstring> tail(const MessageConsole* console, size_t n) {
        const auto& lines = console->lines;
        const size_t from = lines.size() > n ? lines.size() - n : 0;
        return std::vector<std::wstring>(lines.begin() + static_cast<long>(from), lines.end());
    }
};
