// The English row against the texts quoted for it: every text ID whose
// English wording is quoted, with that wording, read through the language
// service as a screen reads it; and the form of the descent and storm bubbles
// whose wording is the team's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/language/Language.h"
#include "support/LanguageRig.h"

namespace {

// One expected text, tied to its ID. The ID is the key and the wording is not: "Low" stands under
// 491 and 511, "Delete" under 142 and 472, and 626 and 628 share a whole sentence. A row must
// therefore be found and changed by its number. Gaps in the numbering are allowed, since the test
// walks the rows and never counts through the IDs.
struct QuotedText {
    // The number handed to getText as it stands. It is also what a failing check prints, so a
    // wrong row can be found in the table even when several rows carry the same words.
    int id;
    // The raw text, before any value is filled in. Placeholders such as %s, %d and %.1lf, the '|'
    // characters and the colour codes are part of the expected wording and have to match one for
    // one. A lone percent sign, as in "Shows % damage done for each wave.", needs no doubling here
    // because nothing in this test formats the text. An octal escape ends after three digits at
    // the latest, so the characters that follow one can't be drawn into it.
    const wchar_t* text;
};

// By family, in ID order. The icon and colour characters are written as
// octal escapes (011 tab, 012 line feed, 036 the colour mark).
const QuotedText QUOTED_ENGLISH[] = {
    // Key names
    {13, L"UNKNOWN"}, {14, L"Esc"}, {15, L"1"}, {16, L"2"}, {17, L"3"}, {18, L"4"}, {19, L"5"}, {20, L"6"},
    {21, L"7"}, {22, L"8"}, {23, L"9"}, {24, L"0"}, {25, L"-"}, {26, L"="}, {27, L"Backspace"}, {28, L"Tab"},
    {29, L"Q"}, {30, L"W"}, {31, L"E"}, {32, L"R"}, {33, L"T"}, {34, L"Y"}, {35, L"U"}, {36, L"I"}, {37, L"O"},
    {38, L"P"}, {39, L"["}, {40, L"]"}, {41, L"Enter"}, {42, L"Ctrl"}, {43, L"A"}, {44, L"S"}, {45, L"D"}, {46, L"F"},
    {47, L"G"}, {48, L"H"}, {49, L"J"}, {50, L"K"}, {51, L"L"}, {52, L";"}, {53, L"'"}, {55, L"Shift"}, {57, L"Z"},
    {58, L"X"}, {59, L"C"}, {60, L"V"}, {61, L"B"}, {62, L"N"}, {63, L"M"}, {64, L","}, {65, L"."}, {66, L"/"},
    {67, L"Right Shift"}, {69, L"Alt"}, {70, L"Space"}, {71, L"Caps Lock"}, {72, L"F1"}, {73, L"F2"}, {74, L"F3"},
    {75, L"F4"}, {76, L"F5"}, {77, L"F6"}, {78, L"F7"}, {79, L"F8"}, {80, L"F9"}, {81, L"F10"}, {82, L"Num Lock"},
    {83, L"Scroll Lock"}, {84, L"Num 7"}, {85, L"Num 8"}, {86, L"Num 9"}, {87, L"-"}, {88, L"Num 4"}, {89, L"Num 5"},
    {90, L"Num 6"}, {91, L"+"}, {92, L"Num 1"}, {93, L"Num 2"}, {94, L"Num 3"}, {95, L"Num 0"}, {96, L"Num Del"},
    {97, L"OEM 102"}, {98, L"F11"}, {99, L"F12"}, {100, L"F13"}, {101, L"F14"}, {102, L"F15"}, {103, L"KANA"},
    {104, L"ABNT_C1"}, {105, L"CONVERT"}, {106, L"NOCONVERT"}, {107, L"F14"}, {108, L"F15"}, {109, L"NUMPADEQUALS"},
    {110, L"PREVTRACK"}, {111, L"AT"}, {112, L"COLON"}, {113, L"UNDERLINE"}, {114, L"KANJI"}, {115, L"STOP"},
    {116, L"AX"}, {117, L"UNLABELED"}, {118, L"NEXTTRACK"}, {119, L"Num Enter"}, {120, L"Right Ctrl"}, {121, L"MUTE"},
    {122, L"CALCULATOR"}, {123, L"PLAYPAUSE"}, {124, L"MEDIASTOP"}, {125, L"VOLUMEDOWN"}, {126, L"VOLUMEUP"},
    {127, L"WEBHOME"}, {128, L"NUMPADCOMMA"}, {129, L"Num /"}, {130, L"Prnt Scrn"}, {131, L"Right Alt"},
    {132, L"Pause"}, {133, L"Home"}, {135, L"Page Up"}, {138, L"End"}, {140, L"Page Down"}, {141, L"Insert"},
    {142, L"Delete"}, {143, L"Left Windows"}, {144, L"RWIN"}, {145, L"Application"}, {146, L"POWER"}, {147, L"SLEEP"},
    {148, L"WAKE"}, {149, L"WEBSEARCH"}, {150, L"WEBFAVORITES"}, {151, L"WEBREFRESH"}, {152, L"WEBSTOP"},
    {153, L"WEBFORWARD"}, {154, L"WEBBACK"}, {155, L"MYCOMPUTER"}, {156, L"MAIL"}, {157, L"MEDIASELECT"},
    {158, L"JOYUP"}, {159, L"JOYDOWN"}, {160, L"JOYLEFT"}, {161, L"JOYRIGHT"}, {162, L"JOYBUTTON0"},
    {194, L"MOUSEUP"}, {195, L"MOUSEDOWN"}, {196, L"MOUSELEFT"}, {197, L"MOUSERIGHT"}, {198, L"MOUSE BUTTON 0"},
    {199, L"MOUSE BUTTON 1"}, {200, L"MOUSE BUTTON 2"}, {201, L"MOUSE BUTTON 3"},
    // Country names
    {202, L"not specified"},
    // Common words
    {443, L"Are you sure?"}, {444, L"Yes"}, {445, L"No"}, {446, L"OK"}, {447, L"Done"}, {449, L"Off"}, {450, L"On"},
    {451, L"\011  Back"}, {452, L"Next  \012"}, {454, L"Finish"}, {457, L"Starting..."}, {458, L"Connected."},
    {459, L"Failed."}, {460, L"Success."}, {461, L"Done."}, {462, L"Stop."},
    // Front end, options and controls
    {464, L"This feature has not been unlocked yet"}, {465, L"Click to continue"}, {466, L"Tap to continue"},
    {467, L"Players"}, {468, L"Click here to change players."}, {469, L"Enter your name:"}, {470, L"Hello, %s!"},
    {471, L"Add"}, {472, L"Delete"}, {473, L"Save the World"}, {474, L"Hall of Fame"}, {475, L"Options"},
    {476, L"Options..."}, {477, L"Website"}, {478, L"Visit official website"}, {479, L"Gameplay"},
    {480, L"Allow cheats"}, {481, L"Enable in-game cheat keys"}, {482, L"In-game help"},
    {483, L"Show game instructions and tips as you play"}, {484, L"Satellite auto-fire"},
    {485, L"Satellites will fire together with your main weapon"}, {486, L"Show mission progress"},
    {487, L"Show mission progress screen during cutscenes"}, {488, L"Graphics"}, {489, L"Detail"},
    {490, L"Controls the amount of graphical detail and special effects"}, {491, L"Low"}, {492, L"High"},
    {493, L"Advanced Options"}, {494, L"Video mode"}, {495, L"Screen resolution"}, {496, L"Full screen"},
    {497, L"Run game full-screen or in a window"}, {498, L"Letterbox"},
    {499, L"Preserve game's original aspect ratio"}, {500, L"V-Sync"},
    {501, L"Use vertical sync for slower but smoother display"}, {502, L"Maximum fps"},
    {503, L"Limits the number of frames rendered per second"}, {504, L"Bilinear filter"},
    {505, L"Enable bilinear texture filtering"}, {506, L"Show fps"}, {507, L"Shows on-screen frame rate counter"},
    {508, L"Sound"}, {509, L"Audio quality"}, {510, L"Overall sound quality (requires restart)"}, {511, L"Low"},
    {512, L"High"}, {513, L"Very high"}, {514, L"Sound volume"}, {515, L"Music volume"}, {516, L"In-game music"},
    {517, L"Enables music while you're playing"}, {518, L"Mute audio"},
    {519, L"Completely silences all sounds and music"}, {520, L"Controls"},
    {521, L"Press the new key or joystick button for this control"}, {522, L"Move up"}, {523, L"Move down"},
    {524, L"Move left"}, {525, L"Move right"}, {526, L"Primary fire"}, {527, L"Satellite fire"}, {528, L"Missile"},
    {529, L"In-game chat"}, {530, L"In-game menu"}, {531, L"Bring up menu while playing (can't be changed)"},
    {536, L"Player 1 Controls"}, {538, L"Player 2 Controls"}, {540, L"Emergency stop"},
    {541, L"Immediately stops any game in progress (can't be changed)"}, {542, L"Ctrl-Alt-X"}, {543, L"Sensitivity"},
    {544, L"Selects the sensitivity of spaceship controls"}, {550, L"Select which mouse button to use"},
    {554, L"Dead zone"}, {555, L"Keyboard"}, {556, L"Mouse"}, {557, L"Joystick"}, {558, L"Gamepad"},
    {559, L"Touchscreen"}, {560, L"Language"},
    // Game modes, network wizard and tests
    {561, L"Please restart the game|and select your new language."}, {562, L"Fly solo"},
    {563, L"Save the world single-handedly? You're the greatest!"}, {564, L"Fly with a wingman"},
    {565, L"Two-player game on the same computer."}, {566, L"In-house multiplayer"},
    {567, L"Play with other people in your Local Area Network (LAN)."}, {568, L"Friends multiplayer"},
    {569, L"Play with your friends over the Internet."}, {570, L"Internet multiplayer"},
    {571, L"Play with random people over the Internet."}, {572, L"Playback"},
    {573, L"Play back a previously recorded game."}, {574, L"Dial-up (56k)"}, {575, L"ISDN"}, {576, L"Cable/ADSL"},
    {577, L"T1/LAN"}, {578, L"Short"}, {579, L"Medium"}, {580, L"Long"}, {581, L"Rookie"}, {582, L"Veteran"},
    {583, L"Superstar Hero"}, {584, L"Suitable for newcomers fresh out of heroes academy"},
    {585, L"Only recommended for experienced chicken hunters"}, {587, L"Network Wizard"}, {588, L"Network Wizard..."},
    {589, L"This wizard will help you set up your network."}, {590, L"Your internet connection will now be tested."},
    {591, L"If your firewall asks,"}, {592, L"please allow access to the internet."}, {593, L"Run test on desktop"},
    {594, L"Run the game in a window for the duration of the test (recommended)"},
    {595, L"Connection test was successful."},
    {596, L"You can continue, but some network features will be unavailable."}, {597, L"Speed Test"},
    {598, L"Your computer speed is now being measured."}, {599, L"Please wait..."},
    {600, L"Average frames per second: %.1lf"}, {601, L"Your computer isn't fast enough to support network games."},
    {602, L"You need at least %.0lf frames per second."}, {603, L"Network Configuration"}, {606, L"Your country"},
    {607, L"Tip: Press a letter key to jump directly to a country"}, {608, L"Internet connection"},
    {609, L"How do you connect to the internet?"}, {610, L"Max Players"}, {611, L"Maximum players for network games"},
    {612, L"To optimize your network experience,"}, {613, L"click on the map to adjust your current location"},
    {614, L"Please check your internet connection and try again."},
    // Scores, help, error reports and network games
    {615, L"More options..."}, {616, L"More options"}, {617, L"Upload scores"},
    {618, L"Add your scores to the internet high score tables"}, {619, L"Upload career"},
    {620, L"Add your career to the world-wide careers"}, {621, L"Your data will now be uploaded"},
    {622, L"to the Quilvane website."}, {623, L"Please connect to the internet before proceeding."},
    {624, L"Failed with status code: %d"}, {625, L"World-wide scores"},
    {626, L"View world-wide tables (the game will close)"}, {627, L"World-wide careers"},
    {628, L"View world-wide tables (the game will close)"}, {629, L"Reset scores"}, {630, L"Clears all high scores"},
    {631, L"WIN"}, {632, L"Help"}, {633, L"Documentation"},
    {634, L"Browse the game documentation (the game will close)"}, {635, L"On-line help"}, {637, L"Error Reporting"},
    {638, L"An error report has been found on your computer."}, {639, L"Please help us to improve the game"},
    {640, L"by submitting your report automatically!"}, {641, L"Before your error can be reported,"},
    {642, L"you'll need to run the network wizard first."}, {643, L"Uploading error data (%s bytes)."},
    {644, L"Please wait..."}, {649, L"Connected to %s"}, {650, L"Disconnected from %s"},
    {651, L"Disconnected from server."}, {652, L"User requested exit."}, {653, L"Game over."},
    {654, L"Playback finished."}, {655, L"Emergency exit requested."}, {656, L"Quit for an unknown reason."},
    {657, L"Player '%s' joined."}, {658, L"Player '%s' has left the game."}, {659, L"Inviting more players..."},
    {660, L"Game Settings"}, {661, L"Difficulty"}, {662, L"(only affects games hosted on your computer)"},
    {663, L"Game keyword"}, {664, L"All participants should enter the same keyword"}, {665, L"Search range"},
    {666, L"How far away should we search for games?"}, {667, L"Ignore ongoing games"},
    {668, L"Ignore other people's games and start your own (not recommended)"}, {669, L"Server port"},
    {670, L"Enter a specific UDP port, or 0 for random (recommended)"}, {671, L"Try again"}, {672, L"Start anyway"},
    {673, L"Received error: %s"}, {674, L"Matched with: %s"}, {675, L"Registering..."},
    {676, L"Successful registration!"}, {677, L"Game will be hosted on this computer."},
    {678, L"Game is hosted remotely."}, {679, L"Waiting for match..."}, {680, L"Waiting for remote client..."},
    {681, L"Creating local client..."}, {682, L"Waiting for our local client to connect..."}, {683, L"Play!"},
    {684, L"Attempt %d: No response."}, {685, L"Try running the network wizard again."},
    {686, L"No suitable games found."}, {687, L"You can either wait here for another player,"},
    {688, L"or start playing anyway and be joined later."}, {689, L"No replies. Creating server..."},
    {690, L"Internet games are not available.|Please run the Network Wizard|for a status update."},
    // Solo game and customization
    {691, L"Solo Game"}, {692, L"Continue mission"}, {693, L"Continue your game from where you left off."},
    {694, L"Start at last visited star system."}, {695, L"You don't have a saved mission yet."},
    {696, L"Start new mission"}, {697, L"WARNING: Any existing progress will be lost!"},
    {698, L"Select mission difficulty:"}, {699, L"Starting chapter"}, {701, L"Fly Mission"},
    {702, L"Customize spaceship..."}, {703, L"Spaceship Customization"}, {705, L"Base"}, {706, L"Cockpit"},
    {707, L"Engine (outer)"}, {708, L"Engine (inner)"}, {709, L"Fuselage paintjob"}, {710, L"Fuselage"},
    {711, L"Weapon pods paintjob"}, {712, L"Weapon pods"}, {713, L"Tail wing paintjob"}, {714, L"Tail wing"},
    {715, L"Paint density"}, {716, L"Shininess"},
    // Career, unlockables and medals
    {738, L"Medals"}, {739, L"Career Medals"}, {740, L"Statistics"}, {741, L"Career Statistics"},
    {742, L"Unlockables"}, {743, L"Unlockables..."}, {744, L"Career Unlockables"}, {748, L"Superstar hero"},
    {749, L"Allow selection of the most difficult setting."}, {750, L"Damage indicator"},
    {751, L"Shows damage inflicted to your enemies."}, {752, L"Points indicator"},
    {753, L"Shows points awarded to player."}, {754, L"Progress indicator"},
    {755, L"Shows % damage done for each wave."}, {756, L"Utensil Poker"},
    {757, L"Allows use of the super-secret fork weapon."}, {758, L"Mine bombs"},
    {759, L"Launches mine bombs instead of missiles."}, {760, L"Plasma Rifle"}, {762, L"Vulcan Chaingun"},
    {764, L"Extra dock"}, {765, L"Additional satellite docking station (outer port-side wing)."},
    {766, L"Extra dock"}, {767, L"Additional satellite docking station (outer starboard-side wing)."},
    {768, L"Extra dock"}, {769, L"Additional satellite docking station (aft port-side)."}, {770, L"Extra dock"},
    {771, L"Additional satellite docking station (aft starboard-side)."}, {772, L"Weapons Rush"},
    {773, L"All weapons become available from the very first wave."}, {776, L"Underwear"},
    {777, L"Zig-zag chickens are in their underwear!"}, {778, L"Destruction Meter"},
    {779, L"Show destruction gauge on cockpit."}, {780, L"Zarov Odezu"},
    {781, L"Rare custom paintjob. Increases damage output by 20% (solo missions only)."}, {782, L"White Knight"},
    {783, L"Rare custom paintjob. Increases minimum weapon power level by 5 units (solo missions only)."},
    {784, L"Gold Digger"}, {785, L"Rare custom paintjob. Increases key appearance by 25% (solo missions only)."},
    {786, L"Customization"}, {787, L"Allows paintjob customization of the spaceship's fuselage."},
    {788, L"Customization"}, {789, L"Allows paintjob customization of the spaceship's weapon pods."},
    {790, L"Customization"}, {791, L"Allows paintjob customization of the spaceship's tail wing."},
    {792, L"Customization"}, {793, L"Allows customization of the intensity of the spaceship's paintjob."},
    {794, L"Customization"}, {795, L"Allows customization of the spaceship's shininess."}, {796, L"Scoring"},
    {797, L"Handicap: Player starts off with a single life. Scoring +10% (new missions only)."}, {798, L"Scoring"},
    {799, L"Handicap: Extra lives are disabled. Scoring +10% (new missions only)."}, {800, L"Scoring"},
    {801, L"Handicap: Missiles require twice as many food items to be collected. Scoring +10% (new missions only)."},
    {802, L"Scoring"}, {803, L"Handicap: Most falling powerups are disabled. Scoring +20% (new missions only)."},
    {804, L"Space Background"}, {806, L"Space Background"}, {808, L"Space Background"}, {810, L"Space Background"},
    {812, L"Career score"}, {813, L"Flight time"}, {814, L"Missions flown"}, {815, L"Missions completed"},
    {816, L"Missiles fired"}, {817, L"Lives lost"}, {818, L"Keys collected"}, {819, L"Shot accuracy"},
    {820, L"Powerups collected"}, {821, L"Food collected"}, {822, L"Coins collected"}, {823, L"Kill ratio"},
    {824, L"Medal of Annihilation"}, {825, L"Distinguished Green Greed Cross"},
    {826, L"Meritorious Marksmanship Award"}, {827, L"Medal of Great Appetite Achievement"},
    {828, L"Razizor Hunter Medal of Excellence"}, {829, L"Hard-Boiled Certificate of Merit"},
    {830, L"Recognition Medal of Self-Restraint"}, {833, L"Superior Budget Thriftiness Commendation Medal"},
    {835, L"Greatest Razizor Hunter of All Time Award"}, {836, L"Campaign Trophy"},
    // Titles and credits
    {853, L"Credits"}, {866, L"--"},
    // In-game names and hud
    {1078, L"Score"}, {1079, L"Lives"}, {1080, L"Ping"}, {1084, L"Epsilon Thalassus"}, {1086, L"Gamma Chthon"},
    {1094, L"The Blade of Revolution"}, {1095, L"The Source of Power"}, {1096, L"The Thingamajig of Vagueness"},
    {1098, L"Artifact Recovery Mission"}, {1099, L"Artifact Acquired!"}, {1100, L"Device Assembled!"},
    {1117, L"ICBM"}, {1118, L"Pecking order"}, {1119, L"Extra life!"}, {1120, L"Extra missile!"},
    {1121, L"Max power!"}, {1123, L"Firepower"}, {1124, L"Multi-kill"}, {1125, L"Charity"}, {1126, L"Super size me!"},
    {1127, L"Clean sweep"}, {1128, L"Early bird"}, {1129, L"Career medals awarded"}, {1130, L"Key collected"},
    {1131, L"Satellite"}, {1132, L"DANGER ZONE!"}, {1133, L"SAFE ZONE"}, {1134, L"OVERHEAT!"}, {1135, L"Paused"},
    {1136, L"Resume game"}, {1137, L"Continue playing"}, {1138, L"Quit game"},
    {1139, L"Leave current game (your progress is saved)"}, {1140, L"Send chat message:"},
    {1141, L"Mission Overview"}, {1142, L"Mission Complete!"}, {1143, L"Weapons"}, {1144, L"Bonuses"},
    {1145, L"Artifacts"}, {1146, L"Satellites"}, {1147, L"Medals"}, {1148, L"Unlockables"}, {1149, L"???"},
    // Story lines
    {1245, L"Mmh?"}, {1384, L"...!"},
    // Chapter, wave and result titles
    {1438, L"Chapter %d"}, {1439, L"Wave %d"}, {1440, L"Heavy Metal"}, {1441, L"Spin Class"},
    {1442, L"Interchangeable Parts"}, {1443, L"Look in All Directions"}, {1444, L"Pulsating Grid"},
    {1445, L"Weaving Through Traffic"}, {1446, L"Three-Stroke Engine"}, {1447, L"Three by Three"},
    {1448, L"Razizoraut Quartet"}, {1449, L"Cardinality of Four"}, {1450, L"Egg Billiards"}, {1451, L"Taking Turns"},
    {1452, L"Four-Lane Merge"}, {1453, L"High-Speed Chase"}, {1454, L"Divide and Conquer"}, {1455, L"Amphitheatrics"},
    {1456, L"Pedal to the Metal"}, {1457, L"Black Hole Skipping"}, {1458, L"Giant Robotic Space Crab v2.0"},
    {1459, L"New and Improved!"}, {1460, L"The Henperor's Apprentice"}, {1461, L"Henterprise Hencounter"},
    {1462, L"Boldly Goes Wherever it Pleases"}, {1463, L"Hend Game"}, {1466, L"Brothers Reunited"},
    {1467, L"Special Forces"}, {1468, L"It's Party Time!"}, {1469, L"Terror from the Deep"},
    {1470, L"Heart of Darkness"}, {1471, L"Ice Cubed"}, {1472, L"Fly the Coop"}, {1473, L"Bow Ties are Cool"},
    {1474, L"Tying Shoelaces"}, {1475, L"Chink in the Armor"}, {1476, L"Centipede"}, {1477, L"Chick Gatling Gun"},
    {1478, L"Two Squared"}, {1479, L"Rectangular Layouts"}, {1480, L"Highly Irregular"},
    {1481, L"Concentric Triangles"}, {1482, L"Amazing Maize"}, {1483, L"Popcorn"}, {1484, L"Turn up the heat!"},
    {1485, L"Caged Animals"}, {1486, L"Energy Fences"}, {1487, L"First Impressions"}, {1488, L"Waving in the Breeze"},
    {1489, L"Flower Power"}, {1491, L"From Cover To Cover"}, {1492, L"Nasty Surprise"},
    {1493, L"To Infinity and Beyond"}, {1494, L"Marching On"}, {1495, L"Soft in the Middle"},
    {1496, L"Military Parade"}, {1497, L"Razizor Quadrants"}, {1498, L"Satellite Stock"}, {1499, L"Satellite Fly-by"},
    {1500, L"Tribute"}, {1501, L"Visitors From Another Dimension"}, {1502, L"Interdimensional Portals"},
    {1503, L"Spawning Trouble"}, {1504, L"The Magic Flute"}, {1505, L"Armored Division"},
    {1506, L"Raise the Curtain"}, {1507, L"Surfing the Wave"}, {1508, L"Do the Backstroke"},
    {1509, L"Overarching Razizors"}, {1510, L"Lethal Connections"}, {1511, L"Wormhole"}, {1513, L"System Clear!"},
    {1514, L"Prepare for warp!"}, {1515, L"Epically Awesome!"}, {1516, L"Game Over!"},
    // Speech bubbles
    {1517, L"I'm losing control!"}, {1518, L"Systems not responding!"}, {1519, L"Argh! Keep her steady!"},
    {1522, L"Commencing descent!"}, {1524, L"Hull integrity holding..."}, {1526, L"You can't stop me!"},
    {1527, L"Approaching surface!"}, {1528, L"Hey, I can see my house from here!"}, {1529, L"Destination in sight!"},
    {1530, L"I hope my brakes work!"}, {1531, L"Get over here!"},
    // Tips
    {1555, L"You have lost all your lives.|Press fire to play along (your score won't increase)."},
    {1556, L"Press \036{ffff00}%s\036{000001} to chat with other players."},
    {1557, L"Use your mouse or keyboard (\036{ffff00}%s\036{000001}, \036{ffff00}%s\036{000001}, \036{ffff00}%s\036{000001}, \036{ffff00}%s\036{000001}) to fly around."},
    {1558, L"Press \036{ffff00}%s\036{000001} or \036{ffff00}%s\036{000001} to open fire."},
    {1559, L"Tip: Tap the fire button for single shots,|or hold it down for continuous fire."},
    {1560, L"Tip: Collect food items to earn missiles.|Launch missiles with \036{ffff00}%s\036{000001} or \036{ffff00}%s\036{000001}."},
    {1561, L"Tip: Stop weapons from overheating by monitoring your heat gauge at the top-left."},
    {1562, L"Tip: Automatic fire overheats faster|than firing each shot manually."},
    {1563, L"Tip: Bosses have strengths or weaknesses|against particular weapons. Experiment!"},
    {1564, L"Tip: Certain enemies are missile-resistant."},
    {1565, L"Tip: Automatic fire is slow with certain weapons.|Firing manually can be much faster."},
    {1566, L"Tip: Collect keys to purchase items in the \"Unlockables\" menu."},
    {1567, L"Tip: Satellites can also automatically fire together with your main weapon (\"Options\" menu)."},
    {1568, L"Tip: Press \036{ffff00}%s\036{000001} to pause the game and bring up the in-game menu."},
    {1569, L"Tip: Destroy containers to release satellite weapons."},
    {1570, L"Tip: Avoid contact with the ocean floor."},
    // Mobile, control method and lobby texts
    {1577, L"Tap here to change players."}, {1584, L"Game Center"}, {1603, L"Dragging sensitivity"},
    {1605, L"Standard"}, {1608, L"Maximum"}, {1610, L"Control method"}, {1611, L"Touch"},
    {1613, L"Your spaceship follows your finger on the screen."},
    {1614, L"Your spaceship mimics your dragging motions,|but doesn't follow your finger."}, {1615, L"Firing mode"},
    {1616, L"Automatic"}, {1617, L"Fire button (left)"}, {1618, L"Fire button (right)"}, {1619, L"Two fingers"},
    {1620, L"Touching the screen automatically fires.|Fire faster by tapping manually."},
    {1623, L"Touch the screen with a second finger to fire.|Fire faster by tapping manually."},
    {1625, L"Tip: Tap the screen for single shots,|or hold your finger down for continuous fire."},
};

}  // namespace

// Walks the table once and asks the language service for each ID. A text changed on one side only
// fails here, so a deliberate change of wording has to be made in the catalogue and in the table
// together. IDs that are not in the table are not looked at, with one group handled by the next
// test: of the speech bubbles 1517 to 1531, the four missing from the table are 1520, 1521, 1523
// and 1525, and those are checked by their form.
TEST(EnglishTexts, EveryQuotedTextIsTheCatalogueText) {
    // Each test makes its own rig and picks the language itself, so neither test relies on the
    // other having run or on the order in which they run.
    LanguageRig rig;
    // Index 0 selects the English row. It has to be set before the first getText, because the
    // table holds English wording only and the lookup takes an ID but no language.
    rig.lang().setLanguage(0);
    // A failed comparison doesn't end the loop, so one run reports every wrong text, each with its
    // ID. The match covers spacing and control characters too: ID 451 must begin with a tab and
    // two spaces before "Back", and ID 452 must end with two spaces and a line feed.
    for (const QuotedText& q : QUOTED_ENGLISH) EXPECT_EQ(rig.lang().getText(q.id), q.text) << q.id;
}

// Length in characters as stored (a colour code counts 9), the number of
// colour marks (two a highlighted passage) and the last character.
TEST(EnglishTexts, UnquotedBubblesKeepTheirForm) {
    // Checks texts whose exact words are free to change within a fixed shape. A rewrite of one of
    // these bubbles passes as long as it keeps the total length, the number of colour marks and,
    // where one is given, the last character. Any other rewrite needs its row below changed as
    // well.
    LanguageRig rig;
    // The lengths and marks below describe the English texts, so the language is chosen before any
    // of them is read.
    rig.lang().setLanguage(0);
    struct Case {
        int id;
        // Counts every stored character, including those that only switch the colour. A
        // highlighted passage takes two codes of 9 characters, so a bubble of 42 with two marks
        // has 42 - 18 = 24 characters left for the words, spaces and punctuation.
        size_t length;
        // Signed, because std::count returns a signed difference type; the comparison further down
        // then doesn't mix signed and unsigned values.
        long colourMarks;
        // 0 means that the last character is not checked for this bubble. It is a marker for the
        // test and not an expected character.
        wchar_t last;
    };
    // ID 1520 has no marks, so all of its 13 characters are shown. The other three each hold one
    // highlighted passage: one mark with its colour opens it and a second one switches the colour
    // back, as "\036{ffff00}%s\036{000001}" does in the table above. A row with an odd number of
    // marks would describe a passage that is never switched back.
    const Case cases[] = {
        {1520, 13, 0, 0},     // BUBBLESUCKER
        {1521, 42, 2, L'?'},  // BUBBLESTORM
        {1523, 42, 2, 0},     // BUBBLEEARTH1
        {1525, 42, 2, 0},     // BUBBLEEARTH3
    };
    for (const Case& c : cases) {
        // Kept as a string of its own, so that the length, the count and the last character are
        // all taken from the same text and begin() and end() belong to one object.
        const std::wstring text = rig.lang().getText(c.id);
        // A wrong length is reported without leaving the loop, so the marks of the same bubble and
        // the remaining bubbles are still checked.
        EXPECT_EQ(text.size(), c.length) << c.id;
        // The hexadecimal 1e is the same character as the octal 036 in the table: 3 * 8 + 6 = 30.
        // Only the mark itself is counted and not the braces or colour digits after it, so a code
        // counts once here but 9 times in the length.
        EXPECT_EQ(std::count(text.begin(), text.end(), L'\x1e'), c.colourMarks) << c.id;
        // Only ID 1521 gives a last character. Its '?' also fixes where the highlight stops: a
        // text that ended with its closing colour code would have '}' as its last character, so
        // the colour must be switched back before the question mark.
        if (c.last) {
            EXPECT_EQ(text.back(), c.last) << c.id;
        }
    }
}
