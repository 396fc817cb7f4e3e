#include "menu/CountryTable.h"

#include "engine/language/StringIds.h"

static_assert(TEXT_COUNTRYZW - TEXT_COUNTRYNONE + 1 == COUNTRY_COUNT, "one record per country name");

const CountryRecord countryTable[COUNTRY_COUNT] = {
    {L"--", 0.00f, 0.00f},  // 0 not specified
    {L"AF", 34.46f, 69.18f},  // 1 Afghanistan
    {L"AL", 41.30f, 19.81f},  // 2 Albania
    {L"DZ", 36.70f, 3.13f},  // 3 Algeria
    {L"AS", -14.28f, -170.70f},  // 4 American Samoa
    {L"AD", 42.51f, 1.52f},  // 5 Andorra
    {L"AO", -8.84f, 13.23f},  // 6 Angola
    {L"AI", 18.22f, -63.05f},  // 7 Anguilla
    {L"AQ", -80.00f, 0.00f},  // 8 Antarctica
    {L"AG", 17.12f, -61.85f},  // 9 Antigua and Barbuda
    {L"AR", -35.50f, -60.00f},  // 10 Argentina
    {L"AM", 40.18f, 44.51f},  // 11 Armenia
    {L"AW", 12.52f, -70.03f},  // 12 Aruba
    {L"AU", -35.28f, 149.13f},  // 13 Australia
    {L"AT", 48.21f, 16.37f},  // 14 Austria
    {L"AZ", 40.41f, 49.87f},  // 15 Azerbaijan
    {L"BS", 25.05f, -77.35f},  // 16 Bahamas
    {L"BH", 26.23f, 50.59f},  // 17 Bahrain
    {L"BD", 23.81f, 90.41f},  // 18 Bangladesh
    {L"BB", 13.10f, -59.62f},  // 19 Barbados
    {L"BY", 53.90f, 27.57f},  // 20 Belarus
    {L"BE", 50.85f, 4.35f},  // 21 Belgium
    {L"BZ", 17.25f, -88.77f},  // 22 Belize
    {L"BJ", 6.50f, 2.63f},  // 23 Benin
    {L"BM", 32.29f, -64.78f},  // 24 Bermuda
    {L"BT", 27.47f, 89.64f},  // 25 Bhutan
    {L"BO", -16.50f, -68.15f},  // 26 Bolivia
    {L"BA", 43.86f, 18.41f},  // 27 Bosnia and Herzegowina
    {L"BW", -24.65f, 25.91f},  // 28 Botswana
    {L"BV", -54.42f, 3.36f},  // 29 Bouvet Island
    {L"BR", -15.79f, -47.88f},  // 30 Brazil
    {L"IO", -7.32f, 72.42f},  // 31 British Indian Ocean Territory
    {L"BN", 4.90f, 114.94f},  // 32 Brunei Darussalam
    {L"BG", 42.70f, 23.32f},  // 33 Bulgaria
    {L"BF", 12.37f, -1.52f},  // 34 Burkina Faso
    {L"BI", -3.38f, 29.36f},  // 35 Burundi
    {L"KH", 11.56f, 104.92f},  // 36 Cambodia
    {L"CM", 3.87f, 11.52f},  // 37 Cameroon
    {L"CA", 45.42f, -75.70f},  // 38 Canada
    {L"CV", 14.93f, -23.51f},  // 39 Cape Verde
    {L"KY", 19.29f, -81.37f},  // 40 Cayman Islands
    {L"CF", 4.39f, 18.56f},  // 41 Central African Republic
    {L"TD", 12.13f, 15.06f},  // 42 Chad
    {L"CL", -33.45f, -70.67f},  // 43 Chile
    {L"CN", 39.90f, 116.41f},  // 44 China
    {L"CX", -10.42f, 105.68f},  // 45 Christmas Island
    {L"CC", -12.19f, 96.83f},  // 46 Cocos Islands
    {L"CO", 4.71f, -74.07f},  // 47 Colombia
    {L"KM", -11.70f, 43.26f},  // 48 Comoros
    {L"CG", -4.27f, 15.28f},  // 49 Congo
    {L"CD", -4.32f, 15.31f},  // 50 Congo, the Democratic Republic of the
    {L"CK", -21.21f, -159.78f},  // 51 Cook Islands
    {L"CR", 9.93f, -84.09f},  // 52 Costa Rica
    {L"CI", 6.83f, -5.29f},  // 53 Cote d'Ivoire
    {L"HR", 45.81f, 15.98f},  // 54 Croatia
    {L"CU", 23.11f, -82.37f},  // 55 Cuba
    {L"CY", 35.19f, 33.38f},  // 56 Cyprus
    {L"CZ", 50.08f, 14.44f},  // 57 Czech Republic
    {L"DK", 55.68f, 12.57f},  // 58 Denmark
    {L"DJ", 11.59f, 43.15f},  // 59 Djibouti
    {L"DM", 15.30f, -61.39f},  // 60 Dominica
    {L"DO", 18.49f, -69.93f},  // 61 Dominican Republic
    {L"TP", -8.56f, 125.57f},  // 62 East Timor
    {L"EC", -0.18f, -78.47f},  // 63 Ecuador
    {L"EG", 30.04f, 31.24f},  // 64 Egypt
    {L"SV", 13.69f, -89.22f},  // 65 El Salvador
    {L"GQ", 3.75f, 8.78f},  // 66 Equatorial Guinea
    {L"ER", 15.32f, 38.93f},  // 67 Eritrea
    {L"EE", 59.44f, 24.75f},  // 68 Estonia
    {L"ET", 9.03f, 38.74f},  // 69 Ethiopia
    {L"FK", -51.70f, -57.85f},  // 70 Falkland Islands / Malvinas
    {L"FO", 62.01f, -6.77f},  // 71 Faroe Islands
    {L"FJ", -18.14f, 178.44f},  // 72 Fiji
    {L"FI", 60.17f, 24.94f},  // 73 Finland
    {L"FR", 48.86f, 2.35f},  // 74 France
    {L"FX", 45.76f, 4.84f},  // 75 France, Metropolitan
    {L"GF", 4.92f, -52.33f},  // 76 French Guiana
    {L"PF", -17.53f, -149.57f},  // 77 French Polynesia
    {L"TF", -49.35f, 70.22f},  // 78 French Southern Territories
    {L"GA", 0.42f, 9.47f},  // 79 Gabon
    {L"GM", 13.45f, -16.58f},  // 80 Gambia
    {L"GE", 41.72f, 44.78f},  // 81 Georgia
    {L"DE", 52.52f, 13.40f},  // 82 Germany
    {L"GH", 5.60f, -0.19f},  // 83 Ghana
    {L"GI", 36.14f, -5.35f},  // 84 Gibraltar
    {L"GR", 37.98f, 23.73f},  // 85 Greece
    {L"GL", 64.18f, -51.72f},  // 86 Greenland
    {L"GD", 12.06f, -61.75f},  // 87 Grenada
    {L"GP", 15.99f, -61.73f},  // 88 Guadeloupe
    {L"GU", 13.47f, 144.75f},  // 89 Guam
    {L"GT", 14.63f, -90.51f},  // 90 Guatemala
    {L"GN", 9.64f, -13.58f},  // 91 Guinea
    {L"GW", 11.86f, -15.60f},  // 92 Guinea-Bissau
    {L"GY", 6.80f, -58.16f},  // 93 Guyana
    {L"HT", 18.59f, -72.31f},  // 94 Haiti
    {L"HM", -53.08f, 73.50f},  // 95 Heard and Mc Donald Islands
    {L"VA", 41.90f, 12.45f},  // 96 Holy See / Vatican City State
    {L"HN", 14.07f, -87.19f},  // 97 Honduras
    {L"HK", 22.32f, 114.17f},  // 98 Hong Kong
    {L"HU", 47.50f, 19.04f},  // 99 Hungary
    {L"IS", 64.15f, -21.94f},  // 100 Iceland
    {L"IN", 28.61f, 77.21f},  // 101 India
    {L"ID", -6.21f, 106.85f},  // 102 Indonesia
    {L"IR", 35.69f, 51.39f},  // 103 Iran, Islamic Republic of
    {L"IQ", 33.32f, 44.36f},  // 104 Iraq
    {L"IE", 53.35f, -6.26f},  // 105 Ireland
    {L"IL", 31.77f, 35.22f},  // 106 Israel
    {L"IT", 41.90f, 12.50f},  // 107 Italy
    {L"JM", 17.97f, -76.79f},  // 108 Jamaica
    {L"JP", 35.68f, 139.69f},  // 109 Japan
    {L"JO", 31.95f, 35.93f},  // 110 Jordan
    {L"KZ", 51.17f, 71.45f},  // 111 Kazakhstan
    {L"KE", -1.29f, 36.82f},  // 112 Kenya
    {L"KI", 1.33f, 172.98f},  // 113 Kiribati
    {L"KP", 39.04f, 125.76f},  // 114 Korea, North
    {L"KR", 37.57f, 126.98f},  // 115 Korea, South
    {L"KW", 29.38f, 47.99f},  // 116 Kuwait
    {L"KG", 42.87f, 74.59f},  // 117 Kyrgyzstan
    {L"LA", 17.98f, 102.63f},  // 118 Lao People's Democratic Republic
    {L"LV", 56.95f, 24.11f},  // 119 Latvia
    {L"LB", 33.89f, 35.50f},  // 120 Lebanon
    {L"LS", -29.31f, 27.48f},  // 121 Lesotho
    {L"LR", 6.30f, -10.80f},  // 122 Liberia
    {L"LY", 32.89f, 13.19f},  // 123 Libyan Arab Jamahiriya
    {L"LI", 47.14f, 9.52f},  // 124 Liechtenstein
    {L"LT", 54.69f, 25.28f},  // 125 Lithuania
    {L"LU", 49.61f, 6.13f},  // 126 Luxembourg
    {L"MO", 22.20f, 113.54f},  // 127 Macau
    {L"MK", 42.00f, 21.43f},  // 128 F.Y.R.O.M.
    {L"MG", -18.88f, 47.51f},  // 129 Madagascar
    {L"MW", -13.96f, 33.79f},  // 130 Malawi
    {L"MY", 3.14f, 101.69f},  // 131 Malaysia
    {L"MV", 4.18f, 73.51f},  // 132 Maldives
    {L"ML", 12.64f, -8.00f},  // 133 Mali
    {L"MT", 35.90f, 14.51f},  // 134 Malta
    {L"MH", 7.09f, 171.38f},  // 135 Marshall Islands
    {L"MQ", 14.62f, -61.06f},  // 136 Martinique
    {L"MR", 18.08f, -15.98f},  // 137 Mauritania
    {L"MU", -20.16f, 57.50f},  // 138 Mauritius
    {L"YT", -12.78f, 45.23f},  // 139 Mayotte
    {L"MX", 19.43f, -99.13f},  // 140 Mexico
    {L"FM", 6.92f, 158.16f},  // 141 Micronesia, Federated States of
    {L"MD", 47.01f, 28.86f},  // 142 Moldova, Republic of
    {L"MC", 43.74f, 7.42f},  // 143 Monaco
    {L"MN", 47.89f, 106.91f},  // 144 Mongolia
    {L"MS", 16.79f, -62.21f},  // 145 Montserrat
    {L"MA", 34.02f, -6.83f},  // 146 Morocco
    {L"MZ", -25.97f, 32.57f},  // 147 Mozambique
    {L"MM", 19.76f, 96.08f},  // 148 Myanmar
    {L"NA", -22.56f, 17.08f},  // 149 Namibia
    {L"NR", -0.55f, 166.92f},  // 150 Nauru
    {L"NP", 27.72f, 85.32f},  // 151 Nepal
    {L"NL", 52.37f, 4.90f},  // 152 Netherlands
    {L"AN", 12.11f, -68.93f},  // 153 Netherlands Antilles
    {L"NC", -22.28f, 166.46f},  // 154 New Caledonia
    {L"NZ", -41.29f, 174.78f},  // 155 New Zealand
    {L"NI", 12.11f, -86.24f},  // 156 Nicaragua
    {L"NE", 13.51f, 2.11f},  // 157 Niger
    {L"NG", 9.08f, 7.40f},  // 158 Nigeria
    {L"NU", -19.06f, -169.92f},  // 159 Niue
    {L"NF", -29.06f, 167.96f},  // 160 Norfolk Island
    {L"MP", 15.18f, 145.75f},  // 161 Northern Mariana Islands
    {L"NO", 59.91f, 10.75f},  // 162 Norway
    {L"OM", 23.59f, 58.41f},  // 163 Oman
    {L"PK", 33.68f, 73.05f},  // 164 Pakistan
    {L"PW", 7.50f, 134.62f},  // 165 Palau
    {L"PA", 8.98f, -79.52f},  // 166 Panama
    {L"PG", -9.44f, 147.18f},  // 167 Papua New Guinea
    {L"PY", -25.26f, -57.58f},  // 168 Paraguay
    {L"PE", -12.05f, -77.04f},  // 169 Peru
    {L"PH", 14.60f, 120.98f},  // 170 Philippines
    {L"PN", -25.07f, -130.10f},  // 171 Pitcairn
    {L"PL", 52.23f, 21.01f},  // 172 Poland
    {L"PT", 38.72f, -9.14f},  // 173 Portugal
    {L"PR", 18.47f, -66.11f},  // 174 Puerto Rico
    {L"QA", 25.29f, 51.53f},  // 175 Qatar
    {L"RE", -20.88f, 55.45f},  // 176 Reunion
    {L"RO", 44.43f, 26.10f},  // 177 Romania
    {L"RU", 55.76f, 37.62f},  // 178 Russian Federation
    {L"RW", -1.94f, 30.06f},  // 179 Rwanda
    {L"KN", 17.30f, -62.72f},  // 180 Saint Kitts and Nevis
    {L"LC", 14.01f, -60.99f},  // 181 Saint Lucia
    {L"VC", 13.16f, -61.23f},  // 182 Saint Vincent and the Grenadines
    {L"WS", -13.83f, -171.76f},  // 183 Samoa
    {L"SM", 43.94f, 12.45f},  // 184 San Marino
    {L"ST", 0.34f, 6.73f},  // 185 Sao Tome and Principe
    {L"SA", 24.71f, 46.68f},  // 186 Saudi Arabia
    {L"SN", 14.72f, -17.47f},  // 187 Senegal
    {L"SC", -4.62f, 55.45f},  // 188 Seychelles
    {L"SL", 8.48f, -13.23f},  // 189 Sierra Leone
    {L"SG", 1.35f, 103.82f},  // 190 Singapore
    {L"SK", 48.15f, 17.11f},  // 191 Slovakia
    {L"SI", 46.06f, 14.51f},  // 192 Slovenia
    {L"SB", -9.43f, 159.96f},  // 193 Solomon Islands
    {L"SO", 2.05f, 45.32f},  // 194 Somalia
    {L"ZA", -25.75f, 28.19f},  // 195 South Africa
    {L"GS", -54.28f, -36.51f},  // 196 South Georgia / South Sandwich Islands
    {L"ES", 40.42f, -3.70f},  // 197 Spain
    {L"LK", 6.93f, 79.86f},  // 198 Sri Lanka
    {L"SH", -15.92f, -5.72f},  // 199 St. Helena
    {L"PM", 46.78f, -56.18f},  // 200 St. Pierre and Miquelon
    {L"SD", 15.50f, 32.56f},  // 201 Sudan
    {L"SR", 5.85f, -55.20f},  // 202 Suriname
    {L"SJ", 78.22f, 15.65f},  // 203 Svalbard and Jan Mayen Islands
    {L"SZ", -26.31f, 31.14f},  // 204 Swaziland
    {L"SE", 59.33f, 18.07f},  // 205 Sweden
    {L"CH", 46.95f, 7.45f},  // 206 Switzerland
    {L"SY", 33.51f, 36.29f},  // 207 Syrian Arab Republic
    {L"TW", 25.03f, 121.57f},  // 208 Taiwan
    {L"TJ", 38.56f, 68.79f},  // 209 Tajikistan
    {L"TZ", -6.16f, 35.75f},  // 210 Tanzania, United Republic of
    {L"TH", 13.76f, 100.50f},  // 211 Thailand
    {L"TG", 6.13f, 1.22f},  // 212 Togo
    {L"TK", -9.38f, -171.22f},  // 213 Tokelau
    {L"TO", -21.14f, -175.20f},  // 214 Tonga
    {L"TT", 10.66f, -61.51f},  // 215 Trinidad and Tobago
    {L"TN", 36.81f, 10.18f},  // 216 Tunisia
    {L"TR", 39.93f, 32.86f},  // 217 Turkey
    {L"TM", 37.96f, 58.33f},  // 218 Turkmenistan
    {L"TC", 21.46f, -71.14f},  // 219 Turks and Caicos Islands
    {L"TV", -8.52f, 179.20f},  // 220 Tuvalu
    {L"UG", 0.35f, 32.58f},  // 221 Uganda
    {L"UA", 50.45f, 30.52f},  // 222 Ukraine
    {L"AE", 24.45f, 54.38f},  // 223 United Arab Emirates
    {L"GB", 51.51f, -0.13f},  // 224 United Kingdom
    {L"US", 38.90f, -77.04f},  // 225 United States
    {L"UM", 19.28f, 166.65f},  // 226 United States Minor Outlying Islands
    {L"UY", -34.90f, -56.16f},  // 227 Uruguay
    {L"UZ", 41.30f, 69.24f},  // 228 Uzbekistan
    {L"VU", -17.73f, 168.32f},  // 229 Vanuatu
    {L"VE", 10.48f, -66.90f},  // 230 Venezuela
    {L"VN", 21.03f, 105.85f},  // 231 Viet Nam
    {L"VG", 18.43f, -64.62f},  // 232 Virgin Islands, British
    {L"VI", 18.34f, -64.93f},  // 233 Virgin Islands, U.S.
    {L"WF", -13.28f, -176.17f},  // 234 Wallis and Futuna Islands
    {L"EH", 27.15f, -13.20f},  // 235 Western Sahara
    {L"YE", 15.37f, 44.19f},  // 236 Yemen
    {L"RS", 44.79f, 20.45f},  // 237 Serbia
    {L"ME", 42.43f, 19.26f},  // 238 Montenegro
    {L"ZM", -15.39f, 28.32f},  // 239 Zambia
    {L"ZW", -16.28f, 31.03f},  // 240 Zimbabwe
};
