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

// Where the running test keeps a file for review: in its own folder under the
// build tree's test results, results/output/<Suite>.<Test>/ (a parameterised
// name's slashes as underscores), made here and kept after the run. An older
// file of that name is removed first, so a failed write leaves none.
std::string testOutputPath(const std::string& fileName);
