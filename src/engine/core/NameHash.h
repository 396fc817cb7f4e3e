#pragma once
// Hash of a name for the engine's name-keyed maps: h := 5 * h + c over the
// wide characters, 64-bit unsigned, starting at 0. Names compare exactly.
#include <cstddef>
#include <cstdint>
#include <string>

struct NameHash {
    size_t operator()(const std::wstring& name) const noexcept {
        uint64_t h = 0;
        for (wchar_t c : name) h = 5u * h + static_cast<uint32_t>(c);
        return static_cast<size_t>(h);
    }
};

// Initial bucket count of those maps.
constexpr size_t NAME_MAP_BUCKETS = 193;
