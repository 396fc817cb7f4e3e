#pragma once
// Hash of a name for the engine's name-keyed maps: h := 5 * h + c over the
// wide characters, 64-bit unsigned, starting at 0. Names compare exactly.
// Transparent, so that a map with std::equal_to<> looks a literal name up
// without building a string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view name) const noexcept {
        uint64_t h = 0;
        for (wchar_t c : name) h = 5u * h + static_cast<uint32_t>(c);
        return static_cast<size_t>(h);
    }
};

// Initial bucket count of those maps.
constexpr size_t NAME_MAP_BUCKETS = 193;
