#pragma once
// A number of the user or static configuration with the range the program
// works with, and the one list of them all. A value outside its range is
// taken at the nearer end, one that is no number as the default; either is
// logged with its key, and the file keeps what the user wrote
// (MemoryIniFile::read). A key missing from the file is written with its
// default. Keys not listed here take any value: debugLevel (bits of no flag
// dropped), debugCode, and the static debugUnlockCode.
template <class T>
struct ConfigSetting {
    const wchar_t* section;
    const wchar_t* key;
    T fallback;
    T lowest;
    T highest;
};

namespace ConfigSettings {

// User configuration.
// Seconds; the longest step of one tick.
inline constexpr ConfigSetting<double> MAX_FRAME_DURATION{L"Oqa", L"maxFrameDuration", 0.5, 0.01, 1.0};
// -2 detect, -1 ask, else a row of the language table (10 rows).
inline constexpr ConfigSetting<int> DEFAULT_LANGUAGE{L"Oqa", L"defaultLanguage", -2, -2, 9};
// Hz.
inline constexpr ConfigSetting<int> AUDIO_FREQUENCY{L"OqaAudio", L"frequency", 22050, 8000, 48000};
// Seconds of sound per mix buffer; at most 65,535 samples at the highest rate.
inline constexpr ConfigSetting<double> MIX_BUFFER_DURATION{L"OqaAudio", L"mixBufferDuration", 0.1, 0.01, 1.0};
// Pixels; 0 or less is the desktop's size.
inline constexpr ConfigSetting<int> VIDEO_MODE_WIDTH{L"OqaGraphics", L"videoModeWidth", -1, -1, 16384};
inline constexpr ConfigSetting<int> VIDEO_MODE_HEIGHT{L"OqaGraphics", L"videoModeHeight", -1, -1, 16384};
// Share of the stick's travel that counts as centred (1: all of it).
inline constexpr ConfigSetting<double> JOYSTICK_DEAD_ZONE{L"OqaInput", L"joystickDeadZone", 0.2, 0.0, 1.0};
// Seconds between repeats of a held key, and before the first.
inline constexpr ConfigSetting<double> KEY_REPEAT_RATE{L"OqaInput", L"repeatRate", 0.1, 0.01, 10.0};
inline constexpr ConfigSetting<double> KEY_REPEAT_DELAY{L"OqaInput", L"repeatDelay", 0.25, 0.01, 10.0};
// Frames a font cache row stays its text's after its last draw: at least
// one, so that the rows a text takes in one frame are never taken back for
// its own next row.
inline constexpr ConfigSetting<int> FONT_CACHE_TTL_FRAMES{L"FontCache", L"cacheTTLframes", 2, 1, 60};

// Static configuration (no default: the key is required).
// A fixed language row, or -1 for the choice of languages.
inline constexpr ConfigSetting<int> SINGLE_LANGUAGE{L"Language", L"singleLanguage", -1, -1, 9};
inline constexpr ConfigSetting<int> DITHER_DEPTH{L"Graphics", L"ditherDepth", 0, 0, 32};
// Texels per world unit: 1, or 2 for the double-resolution data set.
inline constexpr ConfigSetting<int> HQ2X{L"Graphics", L"hq2x", 1, 1, 2};
// Objects a peer may hold; optional.
inline constexpr ConfigSetting<int> MAX_PEER_OBJECTS{L"Oqa", L"maxPeerObjects", 50000, 0, 1000000};

}  // namespace ConfigSettings
