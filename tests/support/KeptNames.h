#pragma once
// Fills every name a damaged user file could be kept under: the plain and
// numbered ".damaged" names, and the dated ones (with every count) of each
// second from now for `seconds` seconds, so that keeping the file aside
// fails for that long.
#include <string>

void takeEveryKeptName(const std::string& path, int seconds);
