#pragma once
// http_proxy unset while it lives, so that web requests reach the loopback
// servers of the tests directly; the old value back afterwards.
#include <cstdlib>
#include <string>

struct NoHttpProxy {
    std::string saved = getenv("http_proxy") ? getenv("http_proxy") : "";
    bool bHad = getenv("http_proxy") != nullptr;
    NoHttpProxy() { unsetenv("http_proxy"); }
    ~NoHttpProxy() {
        if (bHad) setenv("http_proxy", saved.c_str(), 1);
    }
    NoHttpProxy(const NoHttpProxy&) = delete;
    NoHttpProxy& operator=(const NoHttpProxy&) = delete;
};
