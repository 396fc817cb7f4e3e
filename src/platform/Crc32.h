#pragma once
#include <cstdint>

// Reflected CRC-32 (polynomial 0xEDB88320); 0 for a length of 0 or less.
uint32_t computeCrc32(const void* bytes, int length);
