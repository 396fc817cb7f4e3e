#pragma once
// The countries a player can give as their own: one record per country name
// of the catalogue, in the catalogue's order (record i is named by text
// TEXT_COUNTRYNONE + i), with its two-letter code and a place in it (a
// capital or a central city) in degrees, north and east positive. Record 0,
// "--", stands for "not specified" and lies at latitude 0, longitude 0.
struct CountryRecord {
    wchar_t code[3];
    float latitude;
    float longitude;
};

inline constexpr int COUNTRY_COUNT = 241;

extern const CountryRecord countryTable[COUNTRY_COUNT];
