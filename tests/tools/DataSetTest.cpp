// The generated data set, as the program will read it: the archives in the
// application folder mounted with the engine's own file manager.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/TempHome.h"
#include "tools/datagen/audio/SoundTable.h"

namespace {

// The folder of the archives under test; OQA_APP_DIR has to be defined as a string when this is
// compiled.
const std::string APP_DIR = OQA_APP_DIR;
// The order matters: SetUp mounts from the last entry to the first, so the main archive has to
// stay at index 0 to be the one selected at the end.
const char* const ARCHIVES[] = {"QV5demo.dat",      "QV5demo.dat.language.v2", "QV5demo.dat.1250",
                                "QV5demo.dat.1251", "QV5demo.dat.1252",        "QV5demo.dat.levels"};

// One row per picture. The name is matched by prefix when frame counts are compared, and ".ini"
// and ".ini.preload" are appended to the file to find its description and its preload.
struct PictureCase {
    const char* name;
    const char* file;
    // A lower bound: a picture with more skins passes. Tests that need an exact count state it
    // themselves.
    int minSkins;
    // Summed over the table and compared with a fixed total at the end of the first test, so a new
    // row with true here changes that total too.
    bool bInManifest;
};

// Every picture the program looks up: its file and the least number of skins
// its users need.
const PictureCase PICTURES[] = {
    {"vantrelle", "gfx/system/vantrelle.tga", 1, true},
    {"languageFlags", "gfx/system/languageflags.tga", 15, true},
    {"debugCircle", "gfx/debugCircle.tga", 1, true},
    {"debugGroup", "gfx/debugGroup.tga", 1, true},
    {"editor_icons", "gfx/editor_icons.tga", 27, true},
    {"editor_symbols", "gfx/editor_symbols.tga", 6, true},
    {"editor_circle", "gfx/editor_circle.tga", 1, true},
    {"editor_x", "gfx/editor_x.tga", 1, true},
    {"networkPredictor", "gfx/networkPredictor.tga", 1, true},
    {"crosshair", "gfx/crosshair.tga", 1, true},
    {"worldmap", "gfx/worldmap.tga", 1, true},
    {"pushpin", "gfx/pushpin.tga", 2, true},
    {"ladder", "gfx/ladder.tga", 1, true},
    {"mapMarker", "gfx/mapMarker.tga", 1, true},
    {"dock", "gfx/dock.tga", 2, true},
    {"logo", "gfx/logo.tga", 1, true},
    {"logoTwirl", "gfx/logoTwirl.tga", 1, true},
    {"galaxy", "gfx/galaxy.tga", 1, true},
    {"starfieldHyperspace", "gfx/starfieldHyperspace.tga", 1, true},
    {"starfieldQV1", "gfx/starfieldQV1.tga", 1, true},
    {"starfieldQV2", "gfx/starfieldQV2.tga", 1, true},
    {"starfieldQV3", "gfx/starfieldQV3.tga", 1, true},
    {"starfieldQV4", "gfx/starfieldQV4.tga", 1, true},
    {"starfieldQV5", "gfx/starfieldQV5.tga", 1, true},
    {"gui-minimal-generic", "gfx/gui/minimal/generic.tga", 3, true},
    {"gui-game-editbox", "gfx/gui/game/editbox.tga", 2, true},
    {"gui-game-button", "gfx/gui/game/button.tga", 2, true},
    {"gui-game-panel", "gfx/gui/game/panel.tga", 3, true},
    {"gui-game-speechBubble", "gfx/gui/game/speechbubble.tga", 4, true},
    {"gui-game-colorSwatch", "gfx/gui/game/colorswatch.tga", 2, true},
    {"gui-game-scoreboard", "gfx/gui/game/scoreboard.tga", 1, true},
    {"hud", "gfx/hud.tga", 4, true},
    {"hudDestruction", "gfx/hudDestruction.tga", 2, true},
    {"hudHeat", "gfx/hudHeat.tga", 5, true},
    {"percentageBar", "gfx/percentageBar.tga", 2, true},
    {"medals", "gfx/medals.tga", 15, true},
    {"keyIcon", "gfx/keyIcon.tga", 1, true},
    {"circleBlur", "gfx/circleBlur.tga", 2, true},
    {"smoke", "gfx/explosion5a.tga", 1, true},
    {"explosion", "gfx/explosion.tga", 1, true},
    {"godcorona1", "gfx/godcorona1.tga", 1, true},
    {"godcorona2", "gfx/godcorona2.tga", 1, true},
    {"ringA", "gfx/ringA.tga", 1, true},
    {"ringB", "gfx/ringB.tga", 1, true},
    {"ringC", "gfx/ringC.tga", 1, true},
    {"ringD", "gfx/ringD.tga", 1, true},
    {"glint", "gfx/glint.tga", 1, true},
    {"warningStrip", "gfx/warningStrip.tga", 1, true},
    {"feather", "gfx/feather.tga", 1, true},
    {"airBubble", "gfx/airBubble.tga", 1, true},
    {"particleVent", "gfx/particleVent.tga", 1, true},
    {"sparkB", "gfx/sparkB.tga", 4, true},
    {"particleExhaust", "gfx/particleExhaust.tga", 1, true},
    {"energyPull5", "gfx/energyPull5.tga", 2, true},
    {"spark", "gfx/spark.tga", 2, true},
    {"warningBeam", "gfx/warningBeam.tga", 1, true},
    {"flareBig", "gfx/flareBig.tga", 1, true},
    {"flareSmall", "gfx/flareSmall.tga", 3, true},
    {"flare4", "gfx/flare4.tga", 2, true},
    {"flareMy", "gfx/flareMy.tga", 3, true},
    {"debrisPanel", "gfx/debrisPanel.tga", 1, true},
    {"debrisScrew", "gfx/debrisScrew.tga", 1, true},
    {"debrisNut", "gfx/debrisNut.tga", 1, true},
    {"debrisGlass", "gfx/debrisGlass.tga", 1, true},
    {"debrisGlass2", "gfx/debrisGlass2.tga", 1, true},
    {"debrisEggshell", "gfx/debrisEggshell.tga", 1, true},
    {"popcorn", "gfx/popcorn.tga", 1, true},
    {"debrisCrystal", "gfx/debrisCrystal.tga", 1, true},
    {"giftbox", "gfx/giftbox.tga", 1, true},
    {"giftbow", "gfx/giftbow.tga", 1, true},
    {"atom", "gfx/atom.tga", 1, true},
    {"coin", "gfx/coin.tga", 1, true},
    {"key", "gfx/key.tga", 1, true},
    {"spaceshipClassicPlain", "gfx/spaceshipClassicPlain.tga", 1, true},
    {"spaceshipClassicCockpit", "gfx/spaceshipClassicCockpit.tga", 1, true},
    {"spaceshipClassicPaintjobFuselageA", "gfx/spaceshipClassicPaintjobFuselageA.tga", 1, true},
    {"spaceshipClassicPaintjobFuselageB", "gfx/spaceshipClassicPaintjobFuselageB.tga", 1, true},
    {"spaceshipClassicPaintjobFuselageC", "gfx/spaceshipClassicPaintjobFuselageC.tga", 1, true},
    {"spaceshipClassicPaintjobFuselageD", "gfx/spaceshipClassicPaintjobFuselageD.tga", 1, true},
    {"spaceshipClassicPaintjobPodsA", "gfx/spaceshipClassicPaintjobPodsA.tga", 1, true},
    {"spaceshipClassicPaintjobPodsB", "gfx/spaceshipClassicPaintjobPodsB.tga", 1, true},
    {"spaceshipClassicPaintjobPodsC", "gfx/spaceshipClassicPaintjobPodsC.tga", 1, true},
    {"spaceshipClassicPaintjobWingA", "gfx/spaceshipClassicPaintjobWingA.tga", 1, true},
    {"spaceshipClassicPaintjobWingB", "gfx/spaceshipClassicPaintjobWingB.tga", 1, true},
    {"spaceshipClassicPaintjobWingC", "gfx/spaceshipClassicPaintjobWingC.tga", 1, true},
    {"spaceshipClassicPaintjobWingD", "gfx/spaceshipClassicPaintjobWingD.tga", 1, true},
    {"spaceshipClassicSpecular", "gfx/spaceshipClassicSpecular.tga", 1, true},
    {"exhaustSpaceship", "gfx/exhaustSpaceship.tga", 2, true},
    {"bulletIon", "gfx/bulletIon.tga", 2, true},
    {"bulletNeutron", "gfx/bulletNeutron.tga", 3, true},
    {"bulletGatling", "gfx/bulletGatling.tga", 1, true},
    {"bulletMachineGun", "gfx/bulletMachineGun.tga", 3, true},
    {"bulletHyperGun", "gfx/bulletHyperGun.tga", 2, true},
    {"bulletUzi", "gfx/bulletUzi.tga", 2, true},
    {"bulletCorn", "gfx/bulletCorn.tga", 2, true},
    {"bulletDroppings", "gfx/bulletDroppings.tga", 1, true},
    {"bulletBolt1Back", "gfx/bulletBolt1Back.tga", 1, true},
    {"bulletBolt1Front", "gfx/bulletBolt1Front.tga", 1, true},
    {"bulletBolt3", "gfx/bulletBolt3.tga", 1, true},
    {"bulletBolt4", "gfx/bulletBolt4.tga", 1, true},
    {"bulletBolt5", "gfx/bulletBolt5.tga", 1, true},
    {"bulletPollen", "gfx/bulletPollen.tga", 1, true},
    {"bulletSwarm", "gfx/bulletSwarm.tga", 2, true},
    {"bulletFluGlop", "gfx/bulletFluGlop.tga", 1, true},
    {"lightning", "gfx/lightning.tga", 1, true},
    {"plasmaSmooth", "gfx/plasmaSmooth.tga", 1, true},
    {"plasmaNoise", "gfx/plasmaNoise.tga", 1, true},
    {"electroBeam1", "gfx/electroBeam1.tga", 5, true},
    {"electroBeam5", "gfx/electroBeam5.tga", 1, true},
    {"crazyBeam", "gfx/crazyBeam.tga", 1, true},
    {"laser", "gfx/laser.tga", 4, true},
    {"bulletFork", "gfx/bulletFork.tga", 2, true},
    {"satelliteMicrogun", "gfx/satelliteMicrogun.tga", 1, true},
    {"satelliteMicrogunAmmo", "gfx/satelliteMicrogunAmmo.tga", 1, true},
    {"satelliteMicrogunMuzzle", "gfx/satelliteMicrogunMuzzle.tga", 1, true},
    {"satelliteMicrogunBullet", "gfx/satelliteMicrogunBullet.tga", 1, true},
    {"satelliteFlamethrower", "gfx/satelliteFlamethrower.tga", 1, true},
    {"satelliteFlamethrowerAmmo", "gfx/satelliteFlamethrowerAmmo.tga", 1, true},
    {"satelliteFlugun", "gfx/satelliteFlugun.tga", 1, true},
    {"satelliteFlugunAmmo", "gfx/satelliteFlugunAmmo.tga", 1, true},
    {"satelliteRocket", "gfx/satelliteRocket.tga", 1, true},
    {"taperBeamGold", "gfx/taperBeamGold.tga", 1, true},
    {"taperBeamBlue", "gfx/taperBeamBlue.tga", 1, true},
    {"taperBeamPink", "gfx/taperBeamPink.tga", 1, true},
    {"superMissile", "gfx/superMissile.tga", 1, true},
    {"food", "gfx/food.tga", 10, true},
    {"egg", "gfx/egg.tga", 2, true},
    {"eggBreak", "gfx/eggBreak.tga", 1, true},
    {"chick", "gfx/chick.tga", 1, true},
    {"chickEyes", "gfx/chickEyes.tga", 1, true},
    {"chickScuba", "gfx/chickScuba.tga", 1, true},
    {"chickFrozen", "gfx/chickFrozen.tga", 1, true},
    {"razizorFace", "gfx/razizorFace.tga", 1, true},
    {"razizorFacePilotHelmet", "gfx/razizorFacePilotHelmet.tga", 1, true},
    {"razizorFaceDiveHelmet", "gfx/razizorFaceDiveHelmet.tga", 1, true},
    {"razizorFaceElmo", "gfx/razizorFaceElmo.tga", 1, true},
    {"razizorWings", "gfx/razizorWings.tga", 1, true},
    {"razizorBodyZigzag", "gfx/razizorBodyZigzag.tga", 1, true},
    {"razizorBodyUnderwear", "gfx/razizorBodyUnderwear.tga", 1, true},
    {"razizorBodyPilot", "gfx/razizorBodyPilot.tga", 1, true},
    {"razizorBodyMetal", "gfx/razizorBodyMetal.tga", 1, true},
    {"astronaut5", "gfx/astronaut5.tga", 9, true},
    {"ufoSaucer", "gfx/ufoSaucer.tga", 1, true},
    {"ufoPilot", "gfx/ufoPilot.tga", 7, true},
    {"eggShell", "gfx/eggShell.tga", 1, true},
    {"fenceEndpoint", "gfx/fenceEndpoint.tga", 1, true},
    {"chaingunBase", "gfx/chaingunBase.tga", 3, true},
    {"chaingunAnim", "gfx/chaingunAnim.tga", 1, true},
    {"barrier5", "gfx/barrier5.tga", 5, true},
    {"barrier5damageLeds", "gfx/barrier5damageLeds.tga", 4, true},
    {"barrierSphere", "gfx/barrierSphere.tga", 3, true},
    {"corn", "gfx/corn.tga", 1, true},
    {"bubble", "gfx/bubble.tga", 1, true},
    {"football", "gfx/football.tga", 1, true},
    {"safebox", "gfx/safebox.tga", 1, true},
    {"bomb", "gfx/bomb.tga", 1, true},
    {"torpedo", "gfx/torpedo.tga", 2, true},
    {"spawner", "gfx/spawner.tga", 2, true},
    {"bossHenterpriseFront", "gfx/bossHenterpriseFront.tga", 1, true},
    {"bossHenterpriseBack", "gfx/bossHenterpriseBack.tga", 1, true},
    {"specialForcesBody", "gfx/specialForcesBody.tga", 1, true},
    {"specialForcesHead", "gfx/specialForcesHead.tga", 1, true},
    {"specialForcesLimbs", "gfx/specialForcesLimbs.tga", 5, true},
    {"specialNeedsBody", "gfx/specialNeedsBody.tga", 2, true},
    {"specialNeedsHead", "gfx/specialNeedsHead.tga", 1, true},
    {"specialNeedsLimbs", "gfx/specialNeedsLimbs.tga", 3, true},
    {"spaceBurger", "gfx/spaceBurger.tga", 1, true},
    {"fortuneTeller", "gfx/fortuneTeller.tga", 1, true},
    {"portal", "gfx/portal.tga", 1, true},
    {"sun", "gfx/sun.tga", 1, true},
    {"earth", "gfx/earth.tga", 1, true},
    {"henterpriseCutscene", "gfx/henterpriseCutscene.tga", 4, true},
    {"henterpriseCloseUp", "gfx/henterpriseCloseUp.tga", 1, true},
    {"henSolo", "gfx/henSolo.tga", 1, true},
    {"planets", "gfx/planets.tga", 4, true},
    {"hud-touchscreen", "gfx/hud-touchscreen.tga", 5, true},
    {"gui-game-progressBar", "gfx/gui/game/progressbar.tga", 2, false},
    {"mousePointer", "gfx/gui/game/mousepointer.tga", 1, false},
    {"artifacts", "gfx/artifacts.tga", 4, false},
    {"bossCave", "gfx/bossCave.tga", 1, false},
    {"bossCoop", "gfx/bossCoop.tga", 1, false},
    {"bossCrab5Attachments", "gfx/bossCrab5Attachments.tga", 1, false},
    {"bossCrab5Body", "gfx/bossCrab5Body.tga", 9, false},
    {"bossCrab5Tentacle", "gfx/bossCrab5Tentacle.tga", 2, false},
    {"bossIceCube", "gfx/bossIceCube.tga", 1, false},
    {"bossIceLUT", "gfx/bossIceLUT.tga", 4, false},
    {"bossJellyfish", "gfx/bossJellyfish.tga", 1, false},
    {"bossJellyfishTentacle", "gfx/bossJellyfishTentacle.tga", 1, false},
    {"bulletBolt2Back", "gfx/bulletBolt2Back.tga", 1, false},
    {"bulletBolt2Front", "gfx/bulletBolt2Front.tga", 1, false},
    {"cavePlant", "gfx/cavePlant.tga", 6, false},
    {"crystal", "gfx/crystal.tga", 1, false},
    {"energyBallLaunch", "gfx/energyBallLaunch.tga", 1, false},
    {"energyPull2", "gfx/energyPull2.tga", 1, false},
    {"fan", "gfx/fan.tga", 2, false},
    {"featherSnowflake", "gfx/featherSnowflake.tga", 1, false},
    {"fryingPan", "gfx/fryingPan.tga", 1, false},
    {"henperorBody", "gfx/henperorBody.tga", 1, false},
    {"henperorLimbs", "gfx/henperorLimbs.tga", 3, false},
    {"iceRocks", "gfx/iceRocks.tga", 5, false},
    {"ironchefApron", "gfx/ironchefApron.tga", 1, false},
    {"jellyfish", "gfx/jellyfish.tga", 2, false},
    {"razizorLaunch", "gfx/razizorLaunch.tga", 1, false},
    {"razizorPuppet", "gfx/razizorPuppet.tga", 1, false},
    {"seaweed", "gfx/seaweed.tga", 1, false},
    {"spaceshipHensolo", "gfx/spaceshipHensolo.tga", 1, false},
    {"sphereship5", "gfx/sphereship5.tga", 3, false},
    {"stormFG", "gfx/stormFG.tga", 1, false},
    {"submarine", "gfx/submarine.tga", 2, false},
    {"taperBeamRings", "gfx/taperBeamRings.tga", 1, false},
    {"thickLaserRed", "gfx/thickLaserRed.tga", 1, false},
    {"underwaterRock", "gfx/underwaterRock.tga", 1, false},
    {"underwaterRockTrims", "gfx/underwaterRockTrims.tga", 1, false},
    {"waterCaustics", "gfx/waterCaustics.tga", 1, false},
    {"gui-invisible", "gfx/gui/invisible/generic.tga", 3, false},
    {"gui-standard-generic", "gfx/gui/standard/generic.tga", 3, false},
    {"gui-standard-thickframe", "gfx/gui/standard/thickframe.tga", 3, false},
    {"gui-standard-thinframe", "gfx/gui/standard/thinframe.tga", 3, false},
    {"gui-standard-groove", "gfx/gui/standard/groove.tga", 3, false},
    {"gui-standard-panel-bevelinner", "gfx/gui/standard/panel-bevelinner.tga", 3, false},
    {"gui-standard-editbox", "gfx/gui/standard/editbox.tga", 3, false},
    {"gui-standard-button", "gfx/gui/standard/button.tga", 3, false},
    {"gui-standard-button-nogroove", "gfx/gui/standard/button-nogroove.tga", 3, false},
    {"gui-standard-tab", "gfx/gui/standard/tab.tga", 3, false},
    {"gui-standard-tab-selected", "gfx/gui/standard/tab-selected.tga", 3, false},
};

// The archives mounted as the loader mounts them: the language, code-page
// and levels archives, then the main archive selected again.
class DataSet : public testing::Test {
protected:
    // A new one for each test, as gtest builds the fixture afresh, so what one test mounts does
    // not reach the next.
    DiskEngine disk;

    // A missing archive is reported by its path before anything is mounted. A fatal failure here
    // also keeps gtest from running the test's body.
    void SetUp() override {
        for (const char* archive : ARCHIVES) {
            const std::string path = APP_DIR + "/" + archive;
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
        }
        // Counts down so that index 0, the main archive, comes last. The 5 is the last index of
        // ARCHIVES and has to move with its length.
        for (int i = 5; i >= 0; --i) disk.files.useWad(utf8ToWide(APP_DIR + "/" + ARCHIVES[i]));
        disk.files.bBypassWad = false;
    }

    bool exists(const std::string& name) { return disk.files.exists(utf8ToWide(name)); }

    // Returns a copy, because the MemoryFile and its buffer are gone when this returns while the
    // callers go on parsing the bytes.
    std::vector<uint8_t> bytesOf(const std::string& name) {
        MemoryFile file(utf8ToWide(name), false);
        return std::vector<uint8_t>(file.bytes.data, file.bytes.data + file.bytes.length);
    }
};

// An Ogg Vorbis file held in memory, read by vorbisfile.
struct OggMemory {
    // Not owned: the vector has to outlive the decoder that reads through this.
    const std::vector<uint8_t>* bytes;
    // Offset of the next byte to hand out. oggRead moves it by at most what is left, so it stays
    // within the size and the subtraction there cannot wrap round.
    size_t at = 0;
};

// Follows fread's contract, which vorbisfile expects: up to count items of size bytes, returning
// the number of whole items. A request past the end is cut short, and 0 tells the decoder that the
// data is over. From 10000 bytes, requests of 1 x 8500 give 8500, then 1500, then 0.
size_t oggRead(void* out, size_t size, size_t count, void* source) {
    OggMemory* m = static_cast<OggMemory*>(source);
    const size_t wanted = size * count;
    const size_t left = m->bytes->size() - m->at;
    const size_t n = wanted < left ? wanted : left;
    memcpy(out, m->bytes->data() + m->at, n);
    m->at += n;
    // A size of 0 would divide by zero, so it gives 0 items.
    return size ? n / size : 0;
}

// Channels of the whole decoded stream, 0 when it does not decode.
int oggChannels(const std::vector<uint8_t>& bytes, long* samples) {
    // Lives on this function's stack, which is long enough: the decoder uses it until ov_clear at
    // the end.
    OggMemory memory{&bytes};
    OggVorbis_File vf;
    // The callbacks are read, seek, close and tell. Without a seek function vorbisfile treats the
    // source as a plain stream and decodes it from front to back; without a close function it
    // leaves the memory to its owner.
    ov_callbacks callbacks{oggRead, nullptr, nullptr, nullptr};
    // When the data is not Ogg Vorbis this returns before samples is written, so the caller has to
    // give it a value first.
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0) return 0;
    // Link -1 asks for the bitstream being decoded now. The channel count is taken once, before
    // decoding, and is used for the whole length.
    const vorbis_info* info = ov_info(&vf, -1);
    int channels = info ? info->channels : 0;
    char buffer[4096];
    int section = 0;
    // ov_read is asked for little-endian, 2-byte, signed samples and returns the bytes it wrote, 0
    // at the end or a negative code for a gap or damaged data. The total is therefore in bytes and
    // is divided by 2 * channels: 176400 bytes of stereo are 44100 samples per channel.
    long total = 0, got = 0;
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) total += got;
    // The loop also ends on an error. Setting the channels to 0 reports that to the caller, and
    // the next line then gives 0 samples instead of dividing by zero.
    if (got < 0) channels = 0;
    *samples = channels ? total / (2 * channels) : 0;
    ov_clear(&vf);
    return channels;
}

// Uses EXPECT because gtest's ASSERT macros only work in functions that return void. A preload
// that does not parse is recorded as a failure with the parser's reason, and the caller goes on
// with the atlas as the parser left it.
AtlasDescription preloadOf(const std::vector<uint8_t>& bytes) {
    AtlasDescription atlas;
    std::wstring reason;
    EXPECT_TRUE(Texture::parsePreload(bytes.data(), int(bytes.size()), &atlas, &reason)) << wideToUtf8(reason);
    return atlas;
}

}  // namespace

// Takes each picture through its preload, its pixels and its description in turn, with the preload
// as the reference for the other two. A missing file ends the whole test through ASSERT, so later
// rows are not looked at; differing values are collected and the loop goes on.
TEST_F(DataSet, EveryPictureHasItsSkinsAndItsPreloadMatchesItsDescription) {
    int inManifest = 0;
    for (const PictureCase& c : PICTURES) {
        // Adds the picture's name to any failure in this round, as most checks below print no name
        // of their own.
        SCOPED_TRACE(c.name);
        const std::string file = c.file;
        // The bool counts as 1 or 0.
        inManifest += c.bInManifest;
        ASSERT_TRUE(exists(file));
        ASSERT_TRUE(exists(file + ".ini"));
        ASSERT_TRUE(exists(file + ".ini.preload"));

        // The preload, as the texture reads it from the archive.
        const AtlasDescription atlas = preloadOf(bytesOf(file + ".ini.preload"));
        // The cast keeps the comparison between two signed numbers, as minSkins is an int.
        EXPECT_GE(int(atlas.skins.size()), c.minSkins);
        EXPECT_TRUE(atlas.bHasAlpha);
        // Neither side may be longer than 1024 texels; exactly 1024 still passes.
        EXPECT_LE(atlas.pictureWidth, 1024);
        EXPECT_LE(atlas.pictureHeight, 1024);

        // The picture itself has the preload's size.
        MemoryImageFile picture(utf8ToWide(file), false);
        // The skins' rectangles are in the preload's coordinates, so they only point at the right
        // texels when both sizes agree. The visibility check further down relies on it.
        EXPECT_EQ(picture.width, atlas.pictureWidth);
        EXPECT_EQ(picture.height, atlas.pictureHeight);
        EXPECT_TRUE(picture.bHasAlpha);

        // The description says the same as the preload, and no more.
        MemoryIniFile ini(utf8ToWide(file + ".ini"));
        // Skin i of the preload is matched with the section "Skin i", counted from 0, so the order
        // of the skins is checked along with their numbers.
        for (size_t i = 0; i < atlas.skins.size(); ++i) {
            const std::wstring section = L"Skin " + std::to_wstring(i);
            const AtlasSkinRecord& r = atlas.skins[i];
            EXPECT_EQ(ini.getInt(section, L"left"), r.left) << i;
            EXPECT_EQ(ini.getInt(section, L"top"), r.top) << i;
            EXPECT_EQ(ini.getInt(section, L"width"), r.width) << i;
            EXPECT_EQ(ini.getInt(section, L"height"), r.height) << i;
            // The two origin keys may be left out of the description, and a missing one stands for
            // 0. The key is therefore looked for before it is read; the four keys above have no
            // such default.
            EXPECT_EQ(ini.exists(section, L"origin_adjust_x") ? ini.getInt(section, L"origin_adjust_x") : 0,
                      r.originAdjustX);
            EXPECT_EQ(ini.exists(section, L"origin_adjust_y") ? ini.getInt(section, L"origin_adjust_y") : 0,
                      r.originAdjustY);
        }
        // The section after the last skin must not be there: with 5 skins, numbered 0 to 4, a
        // "Skin 5" with a left edge would mean that the description lists more than the preload.
        EXPECT_FALSE(ini.exists(L"Skin " + std::to_wstring(atlas.skins.size()), L"left"));

        // Never blank: every skin shows something.
        for (const AtlasSkinRecord& r : atlas.skins) {
            // Alpha is the top byte of a pixel, so 0x01000000 counts as visible and 0x00FFFFFF
            // does not. Both loops stop at the first visible texel, which makes the full scan the
            // cost of a blank skin only.
            bool bVisible = false;
            for (int y = r.top; y < r.top + r.height && !bVisible; ++y)
                for (int x = r.left; x < r.left + r.width && !bVisible; ++x)
                    bVisible = (picture.pixels[y * picture.width + x] >> 24) != 0;
            EXPECT_TRUE(bVisible) << r.left << "," << r.top;
        }
    }
    // Guards the table itself: a manifest row that is dropped, added or flagged wrongly shows here
    // even when its files are in order.
    EXPECT_EQ(inManifest, 176);
}

// Exact counts and equalities between pictures, which the lower bounds of PICTURES cannot express.
TEST_F(DataSet, LayoutsThatUsersRelyOn) {
    struct Case {
        const char* file;
        int skins;
    };
    // Exactly five ice rock shapes; the fifteen language flags.
    const Case cases[] = {{"gfx/iceRocks.tga", 5}, {"gfx/system/languageflags.tga", 15}};
    // The table above asks for at least these numbers of skins; here one more is a failure too.
    for (const Case& c : cases) EXPECT_EQ(int(preloadOf(bytesOf(std::string(c.file) + ".ini.preload")).skins.size()), c.skins) << c.file;

    // Egg frames come in pairs.
    EXPECT_EQ(preloadOf(bytesOf("gfx/egg.tga.ini.preload")).skins.size() % 2, 0u);
    // plasmaNoise reuses plasmaSmooth's rectangle.
    const AtlasDescription smooth = preloadOf(bytesOf("gfx/plasmaSmooth.tga.ini.preload"));
    const AtlasDescription noise = preloadOf(bytesOf("gfx/plasmaNoise.tga.ini.preload"));
    // The comparison covers the size of the two pictures and the size of their first skins, so one
    // can take the other's place without a change of scale.
    EXPECT_EQ(smooth.pictureWidth, noise.pictureWidth);
    EXPECT_EQ(smooth.pictureHeight, noise.pictureHeight);
    EXPECT_EQ(smooth.skins[0].width, noise.skins[0].width);
    EXPECT_EQ(smooth.skins[0].height, noise.skins[0].height);
    // One frame count for every layer of the classic ship, the same for all
    // four hen bodies, and the same for the gift box and its bow.
    auto countsOf = [&](const char* prefix) {
        // Maps a frame count to the number of pictures that have it; the lambda returns how many
        // different counts there are. Two pictures of 50 frames give {50: 2} and so 1, while 50
        // and 49 frames give 2. No match at all gives 0, so the expected 1 also proves that the
        // prefix found something.
        std::map<size_t, int> counts;
        for (const PictureCase& c : PICTURES)
            if (strncmp(c.name, prefix, strlen(prefix)) == 0)
                ++counts[preloadOf(bytesOf(std::string(c.file) + ".ini.preload")).skins.size()];
        return counts.size();
    };
    // The prefix is compared with the table's name, not its file. A new row whose name starts with
    // one of these prefixes joins the check by itself and needs the same frame count as the
    // others.
    EXPECT_EQ(countsOf("spaceshipClassic"), 1u);
    EXPECT_EQ(countsOf("razizorBody"), 1u);
    EXPECT_EQ(countsOf("gift"), 1u);
}

// Strips whose texture repeats along their length (zone rings, warning lines,
// beams, shock rings) wrap over the texture's whole width, so the picture is
// that width: 256, what the 256 x 256 simulation pads a narrower one up to
// (a padded picture shows a transparent gap in every repeat). Its last column
// leads into its first as smoothly as any two neighbours inside it; the
// hazard stripes also repeat every quarter, so a ring that goes round a whole
// number of quarters closes on an unbroken stripe.
TEST_F(DataSet, RepeatedStripsFillTheirTextureAndWrap) {
    struct Case {
        const char* file;
        // Turns on the comparison of columns 64 apart at the end of the loop, for the two striped
        // warning pictures.
        bool bQuarterPeriodic;
    };
    const Case cases[] = {{"gfx/warningStrip.tga", true}, {"gfx/warningBeam.tga", true},
                          {"gfx/ringA.tga", false},       {"gfx/ringB.tga", false},
                          {"gfx/ringC.tga", false},       {"gfx/ringD.tga", false},
                          {"gfx/lightning.tga", false},   {"gfx/plasmaSmooth.tga", false},
                          {"gfx/plasmaNoise.tga", false}, {"gfx/crazyBeam.tga", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AtlasDescription atlas = preloadOf(bytesOf(std::string(c.file) + ".ini.preload"));
        // Fatal, because the first skin is read straight after.
        ASSERT_FALSE(atlas.skins.empty());
        EXPECT_EQ(atlas.pictureWidth, 256);
        // The skin has to reach both edges of the picture: a margin on either side would be
        // repeated along the strip together with the drawing.
        EXPECT_EQ(atlas.skins[0].left, 0);
        EXPECT_EQ(atlas.skins[0].width, 256);

        MemoryImageFile picture(utf8ToWide(c.file), false);
        // Fatal, since the column checks below walk the real picture's width and speak of quarters
        // of 64 columns.
        ASSERT_EQ(picture.width, 256);
        // The columns are compared over rows 0 to rows - 1 of the picture, which is where the
        // first skin lies when it starts at the top.
        const int rows = atlas.skins[0].height;
        // Sum over the frame's rows of the byte differences of two columns.
        auto columnStep = [&](int a, int b) {
            // Each row adds the differences of its four bytes, alpha included, so a step is
            // between 0 and 1020 per row. The texels 0xFF102030 and 0xFF122033 add 2 + 3 = 5.
            int sum = 0;
            for (int y = 0; y < rows; ++y) {
                // The texels are unsigned, so their bytes are turned into int before the
                // subtraction; otherwise a darker right-hand texel would wrap to a huge number.
                const uint32_t p = picture.pixels[y * picture.width + a], q = picture.pixels[y * picture.width + b];
                for (int shift = 0; shift < 32; shift += 8)
                    sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
            }
            return sum;
        };
        // The largest step between neighbours, over the pairs 0-1 to 254-255. The pair 255-0 is
        // left out, as it is the seam that is measured against this value.
        int inside = 0;
        for (int x = 0; x + 1 < picture.width; ++x) inside = std::max(inside, columnStep(x, x + 1));
        // The limit comes from the picture itself: a busy drawing has large steps inside and may
        // have one at the seam, while a smooth one has to be as smooth there.
        EXPECT_LE(columnStep(picture.width - 1, 0), inside);
        if (c.bQuarterPeriodic) {
            // A quarter of 256 columns is 64, and the remainder carries the last quarter back to
            // the first: column 200 is compared with column 8. A difference of 8 per row, summed
            // over the four bytes, is let through, so a frame of 32 rows may differ by 256.
            for (int x = 0; x < picture.width; ++x)
                EXPECT_LE(columnStep(x, (x + 64) % picture.width), rows * 8) << x;
        }
    }
}

// Menus stack buttons and edit boxes 50 apart and draw each at its picture's
// height, so the frame is 50 rows high with its border on the first and the
// last; a check box (a button 50 wide) is then square.
TEST_F(DataSet, ButtonAndEditBoxFramesAreFiftyHigh) {
    for (const char* file : {"gfx/gui/game/button.tga", "gfx/gui/game/editbox.tga"}) {
        SCOPED_TRACE(file);
        const AtlasDescription atlas = preloadOf(bytesOf(std::string(file) + ".ini.preload"));
        MemoryImageFile picture(utf8ToWide(file), false);
        // Fatal and exact: each of these pictures has two skins, and both have to keep the height
        // and the border checked below.
        ASSERT_EQ(atlas.skins.size(), 2u);
        for (const AtlasSkinRecord& r : atlas.skins) {
            EXPECT_EQ(r.height, 50);
            // Samples the skin's middle column, so the shape of its corners does not matter. The
            // rows are counted in the whole picture, which is why the callers add the skin's top.
            auto alphaAt = [&](int y) { return picture.pixels[y * picture.width + r.left + r.width / 2] >> 24; };
            // 0xC0 is 192 of 255, about three quarters opaque. The last row is top + height - 1,
            // row 49 for a skin that starts at row 0; a border one row further in would leave the
            // outer row too faint to pass.
            EXPECT_GE(alphaAt(r.top), 0xC0u);
            EXPECT_GE(alphaAt(r.top + r.height - 1), 0xC0u);
        }
    }
}

// The dialog style of the panel (message boxes, name entry, player list)
// hides what lies under it: its middle is at least 95 % opaque.
TEST_F(DataSet, DialogPanelIsOpaqueEnoughToHideTheScreenUnderIt) {
    const AtlasDescription atlas = preloadOf(bytesOf("gfx/gui/game/panel.tga.ini.preload"));
    MemoryImageFile picture(utf8ToWide("gfx/gui/game/panel.tga"), false);
    // The dialog style is read from index 2, so there have to be three skins at least.
    ASSERT_GE(atlas.skins.size(), 3u);
    const AtlasSkinRecord& r = atlas.skins[2];
    // Starts at full opacity, the highest value a texel can have, so that the minimum is decided
    // by the picture's texels.
    uint32_t least = 0xFF;
    // Leaves out 25 texels on every side, where the frame and its corners may be thinner: a skin
    // 100 wide is read from column 25 to 74. It has to be more than 50 wide and high to have a
    // middle at all.
    for (int y = r.top + 25; y < r.top + r.height - 25; ++y)
        for (int x = r.left + 25; x < r.left + r.width - 25; ++x)
            least = std::min(least, picture.pixels[y * picture.width + x] >> 24);
    // 95 % of 255 is 242.25, so 243 is the lowest whole alpha that reaches it. It is the faintest
    // texel that counts, not the mean, so one hole in the middle fails the test.
    EXPECT_GE(least, 243u);
}

// The title's twirl, drawn at up to three times its size behind the logo, is
// a soft disc: what shows of it is as wide as high, nothing in the corners
// outside the disc, and mostly transparent inside it.
TEST_F(DataSet, TitleTwirlIsASoftMostlyTransparentDisc) {
    const AtlasDescription atlas = preloadOf(bytesOf("gfx/logoTwirl.tga.ini.preload"));
    MemoryImageFile picture(utf8ToWide("gfx/logoTwirl.tga"), false);
    // Exactly one skin, so the box and the mean below describe the whole twirl.
    ASSERT_EQ(atlas.skins.size(), 1u);
    const AtlasSkinRecord& r = atlas.skins[0];
    // Gives a signed int, which can be compared with and divided by plain numbers without unsigned
    // arithmetic.
    auto alphaAt = [&](int x, int y) { return int(picture.pixels[y * picture.width + x] >> 24); };

    // The box of its visible texels.
    int left = r.left + r.width, right = r.left - 1, top = r.top + r.height, bottom = r.top - 1;
    // The box starts inside out, its left beyond the skin's right edge and its right before the
    // left one, so the first visible texel sets all four sides. If none is visible it stays that
    // way: for a skin 100 wide, right - left is -101.
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            if (alphaAt(x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Rejects the inside-out box of a blank skin as well as a mere dot. It also makes sure that
    // some texels lie within the circle, so the mean below does not divide by zero.
    ASSERT_GT(right - left, 32);
    // As wide as high, with two texels of play for uneven soft edges.
    EXPECT_NEAR(right - left, bottom - top, 2);

    // Inside the circle of that box: the mean opacity; outside it, nothing.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0, radius = (right - left) / 2.0 + 1.0;
    // The radius is half the box's width plus one texel, so that the outermost visible texels
    // still count as inside. For a box from 10 to 110 the centre is 60 and the radius 51, while
    // its edge is 50 away.
    double sum = 0.0;
    int inside = 0, outsideVisible = 0;
    // Only the box needs a walk, as nothing beyond it is visible. Its corners are what lies
    // outside the circle: in a box 100 wide and high they are about 70.7 from the centre, against
    // a radius of 51.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (std::hypot(x - cx, y - cy) <= radius) {
                sum += alphaAt(x, y) / 255.0;
                ++inside;
            } else {
                // An alpha of 1 or 2 is too faint to be seen and is let through; from 3 on the
                // texel counts as a visible corner.
                outsideVisible += alphaAt(x, y) > 2;
            }
        }
    EXPECT_EQ(outsideVisible, 0);
    // The mean is between 0 and 1: a disc with alpha 51 throughout would give 0.2 and pass. The
    // upper limit keeps the disc from covering what is behind it, the lower one keeps it from
    // being all but invisible.
    EXPECT_LE(sum / inside, 0.25);
    EXPECT_GE(sum / inside, 0.03);
}

TEST_F(DataSet, ArchivesStayUnderTheirBudget) {
    // The limit holds for the six archives together, 64 MiB or 67108864 bytes, not for each.
    // file_size throws for a missing file, but SetUp has already made sure that they exist.
    uintmax_t total = 0;
    for (const char* archive : ARCHIVES) total += std::filesystem::file_size(APP_DIR + "/" + archive);
    EXPECT_LT(total, 64u * 1024 * 1024);
}

TEST_F(DataSet, MusicAndSoundsDecodeWithOneOrTwoChannels) {
    // A fixed selection that is decoded to its end, so damage in the middle of a file shows as
    // well as a bad header. The brackets are part of the file names.
    const char* const quoted[] = {
        "sfx/music/QV5Theme.ogg",    "sfx/music/QV5Boss.ogg",      "sfx/music/QV5Villain.ogg",
        "sfx/music/QV5Ingame1.ogg",  "sfx/music/QV5Ingame2.ogg",   "sfx/music/QV5Ingame3.ogg",
        "sfx/music/QV5MinorWin.ogg", "sfx/music/QV5GameOver.ogg",  "sfx/music/QV5Suspense.ogg",
        "sfx/click.ogg",             "sfx/(missileexplosion).ogg", "sfx/razizor1b1(pluck).ogg",
    };
    for (const char* name : quoted) {
        ASSERT_TRUE(exists(name)) << name;
        // Set here because oggChannels leaves it alone when the stream cannot be opened; the check
        // for more than 0 then still reads a defined value.
        long samples = 0;
        const int channels = oggChannels(bytesOf(name), &samples);
        // A stream that fails to decode comes back with 0 channels and is caught by this line too.
        EXPECT_TRUE(channels == 1 || channels == 2) << name;
        EXPECT_GT(samples, 0) << name;
    }
}

// Every sound and piece of music of the generator's table is in the main
// archive, and every member of a sound group is a sound of the table.
TEST_F(DataSet, EverySoundOfTheTableIsInTheArchive) {
    // Looks for the files without decoding them, and a missing one does not end the loop, so one
    // run lists every gap by its name in the table.
    for (const datagen::SoundRow& row : datagen::SoundTable::sounds()) EXPECT_TRUE(exists(row.file)) << row.name;
    for (const datagen::MusicRow& row : datagen::SoundTable::music()) EXPECT_TRUE(exists(row.file)) << row.name;
    for (const datagen::SoundGroupRow& group : datagen::SoundTable::groups()) {
        // Checked separately, since with no members the loop below would have nothing to look at
        // and an empty group would pass.
        EXPECT_GT(group.members, 0) << group.name;
        // Members are numbered from 1 and their names are the base with the number appended: a
        // base "hit" with 3 members needs the sounds "hit1", "hit2" and "hit3".
        for (int i = 1; i <= group.members; ++i)
            EXPECT_NE(datagen::SoundTable::findSound(group.memberBase + std::to_string(i)), nullptr) << group.name << " " << i;
    }
}

// Builds names such as "gfx/font/1250/font-tiny-1.tga". The code page is part of the path, so the
// pages of the three archives, mounted together here, do not hide one another. The first page of
// each font stands for the font.
TEST_F(DataSet, FontPagesForEveryCodePage) {
    const char* const fonts[] = {"font-tiny", "font-small", "font-small-outline", "font-medium", "font-large"};
    for (const char* codePage : {"1250", "1251", "1252"}) {
        for (const char* font : fonts) {
            const std::string page = std::string("gfx/font/") + codePage + "/" + font + "-1.tga";
            EXPECT_TRUE(exists(page)) << page;
            EXPECT_TRUE(exists(page + ".ini.preload")) << page;
        }
    }
    // The symbol pages have no code page in their path, so they are looked up once and not per
    // language.
    EXPECT_TRUE(exists("gfx/font/font-tiny-GUIsymbols.tga"));
    EXPECT_TRUE(exists("gfx/font/font-tiny-editorsymbols.tga"));
}

// A plain TEST without the fixture: the configuration is a file of its own in the application
// folder, so no archive has to be mounted.
TEST(DataSetFiles, StaticConfigurationHasEveryKey) {
    // Not named again, but declared first so that the engine's file manager is there while the
    // configuration is read and is taken down after it.
    DiskEngine disk;
    MemoryIniFile config(utf8ToWide(APP_DIR + "/QV5demo.cfg.static"));
    const std::pair<const wchar_t*, const wchar_t*> keys[] = {
        {L"Language", L"singleLanguage"}, {L"Edition", L"bHoliday"},     {L"Graphics", L"ditherDepth"},
        {L"Graphics", L"hq2x"},           {L"Language", L"languageMask"},
    };
    // Checks that the keys are present before any value is read below, so that a missing key is
    // reported by name and not just as a wrong number.
    for (const auto& key : keys) EXPECT_TRUE(config.exists(key.first, key.second)) << wideToUtf8(key.second);
    // Multi-language mode, normal pictures.
    EXPECT_LT(config.getInt(L"Language", L"singleLanguage"), 0);
    EXPECT_EQ(config.getInt(L"Graphics", L"hq2x"), 1);
}

// Runs the generator a second time and compares its archives byte for byte with those in the
// application folder. Anything that changes from run to run, such as a time stamp, a random seed
// or the order of a hash table, makes it fail.
TEST(DataSetFiles, TheSameBuildGivesTheSameBytes) {
    TempHome home;
    const std::string out = home.path() + "/again";
    // The folder is made beforehand, as the generator is handed its path as the place to write to.
    std::filesystem::create_directories(out);
    // The variable in front applies to this one command: it turns off the leak report, which would
    // otherwise give a sanitizer build a failing exit status. The single quotes keep a path with
    // spaces in one piece, so neither path may contain such a quote. Error output still reaches
    // the test's log.
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 '") + OQA_DATAGEN + "' '" + out + "' > /dev/null";
    // Fatal, because after a failed run there may be no new archives to compare.
    ASSERT_EQ(system(command.c_str()), 0);
    // The levels archive is the level generator's (SceneryLevelFiles).
    for (const char* archive : ARCHIVES)
        if (std::string(archive) != "QV5demo.dat.levels") {
            // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would try to print both
            // byte lists on a difference; the archive's name is enough to go on.
            EXPECT_TRUE(readFileBytes(out + "/" + archive) == readFileBytes(APP_DIR + "/" + archive)) << archive;
        }
}
