#pragma once
// Small Ogg Vorbis files made by the tests with libvorbisenc.
#include <string>
#include <vector>

// Encodes interleaved samples (-1..1, `channels` per frame) into an Ogg
// Vorbis file. A lastGranule of 0 or more replaces the end-of-stream
// packet's sample position, for files that claim another length than they hold.
// Links of a chained file need serial numbers of their own.
std::string encodeOgg(int channels, int rate, const std::vector<float>& interleaved, long long lastGranule = -1,
                      int serial = 12345);

// The first page of Ogg bytes (a stream's first page holds only its
// identification header).
std::string firstOggPage(const std::string& ogg);

// `frames` frames of a sine of the given frequency and amplitude on every channel.
std::vector<float> sineFrames(int channels, int rate, int frames, double hz, double amplitude);
