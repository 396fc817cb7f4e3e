#pragma once
// Sets (or removes) an environment variable for the object's life, then
// restores it (or removes it when it was not set).
#include <cstddef>
#include <cstdlib>
#include <string>

struct ScopedEnv {
    std::string name, old;
    bool bHad;
    ScopedEnv(const char* n, const std::string& value) : name(n), bHad(getenv(n) != nullptr) {
        if (bHad) old = getenv(n);
        setenv(n, value.c_str(), 1);
    }
    ScopedEnv(const char* n, std::nullptr_t) : name(n), bHad(getenv(n) != nullptr) {
        if (bHad) old = getenv(n);
        unsetenv(n);
    }
    ~ScopedEnv() {
        if (bHad)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
};
