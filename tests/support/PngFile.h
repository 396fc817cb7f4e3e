#pragma once
// Frames read back by drawing tests, saved as PNG files for review.
#include <cstdint>
#include <string>
#include <vector>

// An RGB PNG of pixels stored bottom row first (as glReadPixels gives them,
// bytes red, green, blue, alpha); false when it cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rowsBottomUp);

// The whole current frame of a width x height window, read back and saved.
bool writeFramePng(const std::string& path, int width, int height);
