// Checks of the built character and effect art (Assets/ in the build folder):
// every sheet exists, every AnimData file reads through the game's own
// pattern reader with the patterns of its entity, every frame lies inside
// its sheet, sheets stay within the texture limit, the bodies stand where
// their hit boxes are, and the generator is deterministic.
#include "core/Anim.hpp"
#include "enemies/King.hpp"
#include "player/Player.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMaxTextureSide = 8192;

const std::string kSprites = "Assets/Sprites/";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one AnimData file gave: its sheet, the frame layout, and each clip.
struct ReadClip {
    std::string label;
    int frames = 0, rate = 0;
    std::vector<int> extras;
};
struct ReadSheet {
    std::string png;
    bool wraps = false;  // the entity builds its clips with the texture size
    sf::Vector2i frame{0, 0}, first{0, 0};
    std::vector<ReadClip> clips;
};
struct ReadFileResult {
    bool matched = true;  // every pattern matched
    bool atEnd = false;   // nothing but white space left afterwards
    std::vector<ReadSheet> sheets;
};

// The reading steps of one entity (labels, extra patterns) in file order.
struct ClipSpec {
    std::string label;
    std::string extra;
    int extraCount;
};

ReadClip ReadOne(core::AnimDataReader& r, const ClipSpec& c, bool& ok) {
    ReadClip out;
    out.label = c.label;
    out.extras.assign(static_cast<size_t>(c.extraCount), 0);
    std::initializer_list<int*> none = {};
    bool m;
    if (c.extraCount == 0)
        m = core::ReadClipLine(r, c.label, out.frames, out.rate, c.extra, none);
    else if (c.extraCount == 1)
        m = core::ReadClipLine(r, c.label, out.frames, out.rate, c.extra, {&out.extras[0]});
    else if (c.extraCount == 2)
        m = core::ReadClipLine(r, c.label, out.frames, out.rate, c.extra, {&out.extras[0], &out.extras[1]});
    else
        m = core::ReadClipLine(r, c.label, out.frames, out.rate, c.extra,
                               {&out.extras[0], &out.extras[1], &out.extras[2]});
    ok = ok && m;
    return out;
}

ReadSheet ReadSimple(core::AnimDataReader& r, bool& ok, const std::string& png, bool wraps,
                     const std::vector<ClipSpec>& clips, const std::string& extraHeader = {}, int* ex = nullptr,
                     int* ey = nullptr) {
    ReadSheet s;
    s.png = png;
    s.wraps = wraps;
    core::SheetHeader h;
    ok = core::ReadSheetHeader(r, h, true) && ok;
    if (!extraHeader.empty()) ok = r.Match(extraHeader, {ex, ey}) && ok;
    s.frame = h.frameSize;
    s.first = h.firstFrame;
    for (const ClipSpec& c : clips) s.clips.push_back(ReadOne(r, c, ok));
    return s;
}

void Finish(core::AnimDataReader& r, ReadFileResult& res) {
    r.SkipWhitespace();
    res.atEnd = r.AtEnd();
}

ReadFileResult ReadHero(core::AnimDataReader& r) {
    ReadFileResult res;
    const std::string dmg = " / DAMAGE FRAME : %d";
    res.sheets.push_back(ReadSimple(r, res.matched, "Player/Hero1.png", false,
                                    {{"IDLE", "", 0},
                                     {"WALK", "", 0},
                                     {"DASH", "", 0},
                                     {"RUN", "", 0},
                                     {"JUMP", "", 0},
                                     {"FALL", "", 0},
                                     {"LIGHT ATTACK_1", dmg, 1},
                                     {"LIGHT ATTACK_2", dmg, 1},
                                     {"LIGHT ATTACK_3", dmg, 1},
                                     {"HEAVY ATTACK_PREPARATION", "", 0},
                                     {"HEAVY ATTACK_WAIT", "", 0},
                                     {"HEAVY ATTACK_HIT", dmg, 1},
                                     {"JUMP ATTACK_IN_THE_AIR", "", 0},
                                     {"JUMP ATTACK_HIT", dmg, 1},
                                     {"TAKE DAMAGE", "", 0},
                                     {"DEAD", "", 0},
                                     {"PARRY", " / PARRY IMPACT FX POSITIOJN ( %d,%d)", 2},
                                     {"REVIVE", "", 0}}));
    Finish(r, res);
    return res;
}

ReadFileResult ReadCloud(core::AnimDataReader& r) {
    ReadFileResult res;
    res.sheets.push_back(ReadSimple(r, res.matched, "Player/PlatformCapacity-SpriteSheet.png", true,
                                    {{"CREATION", "", 0}, {"STATIC", "", 0}, {"DESTRUCTION", "", 0}}));
    Finish(r, res);
    return res;
}

ReadFileResult ReadKing(core::AnimDataReader& r) {
    ReadFileResult res;
    res.sheets.push_back(ReadSimple(
        r, res.matched, "Enemies/Boss/King.png", true,
        {{"IDLE", "", 0},
         {"WALK", "", 0},
         {"ATTACK", " / Damage Frame : %d", 1},
         {"DASH ATTACK", " / Dash Frame : %d", 1},
         {"JUMP ATTACK", " / Jump Frame : %d / Fall Frame %d / Damage Frame : %d", 3},
         {"DEAD", "", 0}}));
    Finish(r, res);
    return res;
}

ReadFileResult ReadTrash(core::AnimDataReader& r, const std::string& png) {
    ReadFileResult res;
    res.sheets.push_back(ReadSimple(r, res.matched, png, true,
                                    {{"IDLE", "", 0}, {"WALK", "", 0}, {"ATTACK", " / Damage Frame : %d", 1}, {"DEAD", "", 0}}));
    Finish(r, res);
    return res;
}

int gMuzzleX = -1, gMuzzleY = -1;
ReadFileResult ReadSlime(core::AnimDataReader& r) {
    ReadFileResult res;
    std::vector<ClipSpec> clips = {{"IDLE", "", 0}, {"WALK", "", 0}, {"ATTACK", " / Damage Frame : %d", 1}, {"DEAD", "", 0}};
    res.sheets.push_back(ReadSimple(r, res.matched, "Enemies/Slime/Slime SpriteSheet.png", false, clips,
                                    " projectile position : (%d,%d)", &gMuzzleX, &gMuzzleY));
    Finish(r, res);
    // the three looks share the one layout
    for (const char* png : {"Enemies/Slime/NecroSlime SpriteSheet.png", "Enemies/Slime/BlueSlime SpriteSheet.png"}) {
        ReadSheet copy = res.sheets[0];
        copy.png = png;
        res.sheets.push_back(copy);
    }
    return res;
}

ReadFileResult ReadNomad(core::AnimDataReader& r) {
    ReadFileResult res;
    res.sheets.push_back(ReadSimple(r, res.matched, "Enemies/Nomad.png", false,
                                    {{"IDLE", "", 0},
                                     {"WALK", "", 0},
                                     {"LIGHT_ATTACK", " / Damage Frame : %d", 1},
                                     {"HEAVY_ATTACK", " / Damage Frame : %d", 1},
                                     {"ESCAPE_DASH", " / Dash Frame : %d", 1},
                                     {"RUSH_DASH", " / Dash Frame : %d", 1},
                                     {"DEAD", "", 0}}));
    Finish(r, res);
    return res;
}

ReadFileResult ReadPlant(core::AnimDataReader& r) {
    ReadFileResult res;
    res.sheets.push_back(ReadSimple(r, res.matched, "Enemies/Plant/PlantTrap.png", true,
                                    {{"IDLE", "", 0}, {"ATTACK", " / Damage Frame : %d", 1}, {"CLOSE", "", 0}}));
    Finish(r, res);
    return res;
}

ReadFileResult ReadKnight(core::AnimDataReader& r) {
    ReadFileResult res;
    res.matched = r.Match("KNIGHT :\n") && res.matched;
    res.sheets.push_back(ReadSimple(r, res.matched, "Enemies/Flying Knight/GladiatorSpriteSheet.png", true,
                                    {{"IDLE", "", 0}, {"DEATH", "", 0}, {"REVIVE", "", 0}}));
    res.matched = r.Match("SWORD :\n") && res.matched;
    res.sheets.push_back(ReadSimple(r, res.matched, "Enemies/Flying Knight/SwordSpriteSheet.png", true,
                                    {{"STATIC", "", 0}, {"ATTACK", " / DamageFrame : %d /Damage Frame %d", 2}}));
    Finish(r, res);
    return res;
}

ReadFileResult ReadGoddess(core::AnimDataReader& r) {
    ReadFileResult res;
    bool& ok = res.matched;
    auto section = [&](const char* title, const char* png, std::vector<ClipSpec> clips) {
        ReadSheet s;
        s.png = png;
        s.wraps = true;
        ok = r.Match(std::string(title) + " :\n") && ok;
        core::SheetHeader h;
        ok = core::ReadSheetHeader(r, h, false) && ok;
        s.frame = h.frameSize;
        for (const ClipSpec& c : clips) s.clips.push_back(ReadOne(r, c, ok));
        res.sheets.push_back(s);
    };
    const std::string dmg = " / DamageFrame : %d";
    section("BODY", "Enemies/Goddess/Body 518x347.png",
            {{"IDLE", "", 0},
             {"ATTACK_LIGHTNING", dmg, 1},
             {"ATTACK_CREATE_SPARK", dmg, 1},
             {"ATTACK_TRIGGER_SPARK", dmg, 1},
             {"ATTACK_WHIP", dmg, 1}});
    section("WINGS", "Enemies/Goddess/wings hair 518x347.png", {{"ANIM", "", 0}});
    section("WHIP", "Enemies/Goddess/Attack_Whip 838x372.png", {{"ANIM", "", 0}});
    section("LASER", "FX/beam 211x388.png", {{"ANIM", "", 0}});
    section("ORBES", "FX/orb 100x100.png", {{"ANIM", "", 0}});
    section("VERTICAL LASER", "FX/VerticalLaser.png", {{"ANIM", "", 0}});
    Finish(r, res);
    return res;
}

struct FileCase {
    std::string file;
    ReadFileResult (*read)(core::AnimDataReader&);
    std::vector<int> clipsPerSheet;
};

ReadFileResult ReadTrashForest(core::AnimDataReader& r) { return ReadTrash(r, "Enemies/Trash/TrashForest.png"); }
ReadFileResult ReadTrashCity(core::AnimDataReader& r) { return ReadTrash(r, "Enemies/Trash/TrashCity.png"); }

const std::vector<FileCase>& Files() {
    static const std::vector<FileCase> files = {
        {"Player/Hero1AnimData.txt", ReadHero, {18}},
        {"Player/PlatformCapacityAnimData.txt", ReadCloud, {3}},
        {"Enemies/Boss/KingAnimData.txt", ReadKing, {6}},
        {"Enemies/Goddess/GoddessAnimData.txt", ReadGoddess, {5, 1, 1, 1, 1, 1}},
        {"Enemies/Flying Knight/FlyingKnightAnimData.txt", ReadKnight, {3, 2}},
        {"Enemies/Plant/PlantAnimData.txt", ReadPlant, {3}},
        {"Enemies/NomadAnimData.txt", ReadNomad, {7}},
        {"Enemies/Trash/TrashForestAnimData.txt", ReadTrashForest, {4}},
        {"Enemies/Trash/TrashCityAnimData.txt", ReadTrashCity, {4}},
        {"Enemies/Slime/SlimeAnimData.txt", ReadSlime, {4, 4, 4}},
    };
    return files;
}

ReadFileResult Load(const FileCase& fc) {
    auto r = core::AnimDataReader::Open(kSprites + fc.file);
    if (!r) {
        ReadFileResult bad;
        bad.matched = false;
        return bad;
    }
    return fc.read(*r);
}

sf::Image LoadImage(const std::string& spritePath) {
    sf::Image img;
    EXPECT_TRUE(img.loadFromFile(kSprites + spritePath)) << spritePath;
    return img;
}

const ReadClip& ClipOf(const ReadSheet& s, const std::string& label) {
    for (const ReadClip& c : s.clips)
        if (c.label == label) return c;
    static const ReadClip none;
    ADD_FAILURE() << "no clip " << label;
    return none;
}

}  // namespace

// Every character and effect path the game loads.
TEST(ArtFiles, EveryCharacterAndEffectPathExists) {
    const char* paths[] = {
        "Player/Hero1AnimData.txt", "Player/PlatformCapacityAnimData.txt", "Enemies/Boss/KingAnimData.txt",
        "Enemies/Goddess/GoddessAnimData.txt", "Enemies/Flying Knight/FlyingKnightAnimData.txt",
        "Enemies/Plant/PlantAnimData.txt", "Enemies/NomadAnimData.txt", "Enemies/Trash/TrashForestAnimData.txt",
        "Enemies/Trash/TrashCityAnimData.txt", "Enemies/Slime/SlimeAnimData.txt", "Player/Hero1.png",
        "Player/PlatformCapacity-SpriteSheet.png", "FX/PlayerparryFX.png", "FX/DamageBloodFX.png", "Enemies/frog.png",
        "Enemies/Boss/King.png", "Enemies/Nomad.png", "Enemies/Trash/TrashForest.png", "Enemies/Trash/TrashCity.png",
        "Enemies/Slime/Slime SpriteSheet.png", "Enemies/Slime/NecroSlime SpriteSheet.png",
        "Enemies/Slime/BlueSlime SpriteSheet.png", "Enemies/Slime/Slime-Projectile-SpriteSheet.png",
        "Enemies/Slime/BlueSlime-Projectile-SpriteSheet.png", "Enemies/Plant/PlantTrap.png",
        "Enemies/Flying Knight/GladiatorSpriteSheet.png", "Enemies/Flying Knight/SwordSpriteSheet.png",
        "Enemies/Goddess/Body 518x347.png", "Enemies/Goddess/wings hair 518x347.png",
        "Enemies/Goddess/Attack_Whip 838x372.png", "FX/beam 211x388.png", "FX/orb 100x100.png", "FX/VerticalLaser.png",
        "Merchant/blackSmith.png", "FX/SparkDownFX.png", "FX/SparkUpFX.png"};
    for (const char* p : paths) EXPECT_TRUE(fs::is_regular_file(kSprites + p)) << p;
    // a contact sheet per character beside the build, not in Assets
    EXPECT_TRUE(fs::is_regular_file("contact-sheets/hero.png"));
    EXPECT_FALSE(fs::exists("Assets/contact-sheets"));
}

// Each file reads to its end through the game's pattern reader with its
// entity's patterns, with the clip count the entity expects and no clip empty.
TEST(ArtAnimData, EveryFileMatchesItsReaderToTheEnd) {
    for (const FileCase& fc : Files()) {
        SCOPED_TRACE(fc.file);
        ReadFileResult res = Load(fc);
        EXPECT_TRUE(res.matched);
        EXPECT_TRUE(res.atEnd) << "text left after the last pattern";
        ASSERT_EQ(res.sheets.size(), fc.clipsPerSheet.size());
        for (size_t s = 0; s < res.sheets.size(); ++s) {
            const ReadSheet& sh = res.sheets[s];
            EXPECT_EQ(static_cast<int>(sh.clips.size()), fc.clipsPerSheet[s]);
            EXPECT_GT(sh.frame.x, 0);
            EXPECT_GT(sh.frame.y, 0);
            EXPECT_EQ(sh.first, sf::Vector2i(0, 0));
            for (const ReadClip& c : sh.clips) {
                EXPECT_GE(c.frames, 1) << c.label;
                EXPECT_GE(c.rate, 1) << c.label;
            }
        }
    }
}

// The reader really fails on the white-space trap, so the test above means something.
TEST(ArtAnimData, ABlankBeforeTheCommaStopsTheReader) {
    core::AnimDataReader r("size : (64 ,48)\nfirst Frame Position : (0,0)\nIDLE | NbFrame : 4 / FrameRate : 6\n");
    core::SheetHeader h;
    EXPECT_FALSE(core::ReadSheetHeader(r, h, true));
}

// Every frame of every clip, cut as the game cuts it (with the row wrap where
// the entity turns it on), lies inside its sheet; sheets fit a texture.
TEST(ArtSheets, EveryFrameLiesInsideItsSheet) {
    for (const FileCase& fc : Files()) {
        ReadFileResult res = Load(fc);
        for (const ReadSheet& sh : res.sheets) {
            SCOPED_TRACE(sh.png);
            sf::Image img = LoadImage(sh.png);
            sf::Vector2u size = img.getSize();
            EXPECT_LE(size.x, kMaxTextureSide);
            EXPECT_LE(size.y, kMaxTextureSide);
            bool grid = sh.clips.size() == 1;  // a lone wrapping clip may use a grid
            for (size_t row = 0; row < sh.clips.size(); ++row) {
                const ReadClip& c = sh.clips[row];
                core::AnimClip clip =
                    core::BuildClip(nullptr, sh.frame, sh.first, static_cast<int>(row), c.frames, c.rate, false);
                if (sh.wraps) clip.textureSize = size;
                // the hero's hurt row holds four poses side by side
                int frames = c.label == "TAKE DAMAGE" ? 4 : c.frames;
                for (int f = 0; f < frames; ++f) {
                    clip.currentFrame = static_cast<unsigned>(f);
                    sf::IntRect r = core::CurrentFrameRect(clip);
                    if (c.label == "TAKE DAMAGE") r.left = f * sh.frame.x;
                    EXPECT_GE(r.left, 0);
                    EXPECT_LE(r.left + r.width, static_cast<int>(size.x)) << c.label << " frame " << f;
                    EXPECT_LE(r.top + r.height, static_cast<int>(size.y)) << c.label << " frame " << f;
                    // a wrapped frame of a many-clip sheet would show the next clip's row
                    if (!grid) {
                        EXPECT_EQ(r.top, static_cast<int>(row) * sh.frame.y) << c.label << " frame " << f;
                    }
                }
            }
        }
    }
}

// Sheets whose layout the game's code fixes (no AnimData file).
TEST(ArtSheets, FixedLayoutsHaveTheirSizes) {
    struct Fixed {
        const char* png;
        unsigned minW, minH;
    };
    const Fixed fixed[] = {{"Enemies/frog.png", 512, 144},
                           {"FX/PlayerparryFX.png", 5 * 78, 76},
                           {"FX/DamageBloodFX.png", 5 * 135, 106},
                           {"Enemies/Slime/Slime-Projectile-SpriteSheet.png", 6 * 22, 22},
                           {"Enemies/Slime/BlueSlime-Projectile-SpriteSheet.png", 6 * 22, 22},
                           {"FX/SparkDownFX.png", 4 * 15, 28},
                           {"FX/SparkUpFX.png", 4 * 15, 28},
                           {"Merchant/blackSmith.png", 12 * 123, 129}};
    for (const Fixed& f : fixed) {
        sf::Image img = LoadImage(f.png);
        EXPECT_GE(img.getSize().x, f.minW) << f.png;
        EXPECT_GE(img.getSize().y, f.minH) << f.png;
        EXPECT_LE(img.getSize().x, kMaxTextureSide) << f.png;
    }
}

// The numbers the behaviour code relies on.
TEST(ArtAnimData, TimingRulesOfTheEntitiesHold) {
    const auto& files = Files();
    auto sheetOf = [&](size_t file, size_t sheet) { return Load(files[file]).sheets.at(sheet); };

    ReadSheet hero = sheetOf(0, 0);
    for (const char* atk : {"LIGHT ATTACK_1", "LIGHT ATTACK_2", "LIGHT ATTACK_3"}) {
        const ReadClip& c = ClipOf(hero, atk);
        EXPECT_GE(c.extras[0], 1) << atk;
        EXPECT_LE(c.extras[0], c.frames - 2) << atk << ": the lunge needs frames d and d+1";
    }
    for (const char* atk : {"HEAVY ATTACK_HIT", "JUMP ATTACK_HIT"}) {
        const ReadClip& c = ClipOf(hero, atk);
        EXPECT_GE(c.extras[0], 1);
        EXPECT_LE(c.extras[0], c.frames);
    }
    EXPECT_EQ(ClipOf(hero, "TAKE DAMAGE").frames, 1) << "a longer clip would run into the next pose";
    EXPECT_GE(ClipOf(hero, "WALK").frames, 8) << "footsteps on frames 3 and 8";
    EXPECT_GE(ClipOf(hero, "RUN").frames, 8);
    const ReadClip& parry = ClipOf(hero, "PARRY");
    EXPECT_LE(static_cast<float>(parry.frames) / parry.rate, 0.3f + 1e-4f) << "the parry lasts 0.3 s";
    ASSERT_EQ(parry.extras.size(), 2u);
    EXPECT_GT(parry.extras[0], 0);
    EXPECT_LT(parry.extras[0], hero.frame.x);
    EXPECT_GT(parry.extras[1], 0);
    EXPECT_LT(parry.extras[1], hero.frame.y);

    ReadSheet king = sheetOf(2, 0);
    const ReadClip& jump = ClipOf(king, "JUMP ATTACK");
    EXPECT_GE(jump.extras[0], 1);
    EXPECT_LT(jump.extras[0], jump.extras[1]) << "jump frame before fall frame";
    EXPECT_LE(jump.extras[1], jump.frames);
    EXPECT_GT(jump.extras[2], jump.extras[1]) << "the blow lands after the fall";
    EXPECT_LE(jump.extras[2], jump.frames);
    EXPECT_GE(ClipOf(king, "ATTACK").rate, 5);
    EXPECT_LE(ClipOf(king, "DASH ATTACK").extras[0], ClipOf(king, "DASH ATTACK").frames);
    EXPECT_GE(ClipOf(king, "WALK").frames, 14) << "steps on frames 5-8 and 14";

    ReadFileResult god = Load(files[3]);
    int whipDamage = ClipOf(god.sheets[0], "ATTACK_WHIP").extras[0];
    EXPECT_GE(ClipOf(god.sheets[0], "ATTACK_LIGHTNING").frames, whipDamage + 2) << "the beam starts at W + 2";
    EXPECT_EQ(god.sheets[2].clips[0].frames, ClipOf(god.sheets[0], "ATTACK_WHIP").frames)
        << "the whip follows the body's whip frames";
    EXPECT_EQ(god.sheets[0].frame, sf::Vector2i(518, 347));
    EXPECT_EQ(god.sheets[2].frame, sf::Vector2i(838, 372));
    EXPECT_EQ(god.sheets[3].frame, sf::Vector2i(211, 388));
    EXPECT_EQ(god.sheets[4].frame, sf::Vector2i(100, 100));
    // the body sheet also carries row 5 (the fallen Goddess)
    EXPECT_GE(LoadImage(god.sheets[0].png).getSize().y, 6u * 347u);

    ReadFileResult knight = Load(files[4]);
    const ReadClip& slash = ClipOf(knight.sheets[1], "ATTACK");
    EXPECT_GE(slash.extras[1], slash.extras[0] + 2) << "canHit is re-armed between the two cuts";
    EXPECT_LE(slash.extras[1], slash.frames);
    EXPECT_EQ(knight.sheets[1].frame.y, knight.sheets[0].frame.y)
        << "the sword's ATTACK row sits one knight frame height down";

    EXPECT_EQ(sheetOf(5, 0).frame, sf::Vector2i(168, 146)) << "the Plant's rectangle is fixed by the code";
    for (size_t t : {7u, 8u}) {
        EXPECT_GE(ClipOf(sheetOf(t, 0), "ATTACK").extras[0], 2) << "the lunge runs on the damage frame";
    }

    ReadSheet slime = sheetOf(9, 0);
    EXPECT_GE(gMuzzleX, 0);
    EXPECT_LT(gMuzzleX, slime.frame.x / 2) << "the mouth is on the left (the sheet faces left)";
    EXPECT_GE(gMuzzleY, 0);
    EXPECT_LT(gMuzzleY, slime.frame.y);
}

// The warning each blow gives in its wind-up frames, in seconds: from its
// first frame to its damage frame. Blows that take a third of a full life
// (the King's dash, 35) have 0.4 s; the Plant's bite, a trap outside a boss
// fight, too; the strikes a parry answers (the Trash, the King's sword at
// its full tempo) leave at least a parry's 0.3 s.
TEST(ArtAnimData, HeavyAndParriedBlowsWindUpLongEnough) {
    const auto& files = Files();
    struct Case {
        size_t file;
        const char* clip;
        size_t extra;  // which number of the clip line is the blow's frame
        float minWarning;
    };
    const Case cases[] = {
        {2, "DASH ATTACK", 0, 0.4f},  // 35 of 100
        {2, "ATTACK", 0, 0.3f},       // the sword, parried as the Trash's strike
        {5, "ATTACK", 0, 0.4f},       // the Plant's bite
        {7, "ATTACK", 0, 0.3f},       // both Trash looks
        {8, "ATTACK", 0, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(files[c.file].file + " " + c.clip);
        const ReadFileResult read = Load(files[c.file]);  // kept: the clip refers into it
        const ReadClip& clip = ClipOf(read.sheets.at(0), c.clip);
        ASSERT_GT(clip.rate, 0);
        const float warning = static_cast<float>(clip.extras.at(c.extra) - 1) / static_cast<float>(clip.rate);
        EXPECT_GE(warning + 1e-4f, c.minWarning);
    }
}

namespace {

// Bounding box of the opaque pixels of one frame inside columns [x0, x1).
sf::IntRect OpaqueBounds(const sf::Image& img, sf::IntRect frame, int x0, int x1) {
    int minx = 1 << 30, miny = 1 << 30, maxx = -1, maxy = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.getPixel(static_cast<unsigned>(frame.left + x), static_cast<unsigned>(frame.top + y)).a > 0) {
                minx = std::min(minx, x);
                maxx = std::max(maxx, x);
                miny = std::min(miny, y);
                maxy = std::max(maxy, y);
            }
    if (maxx < 0) return {};
    return {minx, miny, maxx - minx + 1, maxy - miny + 1};
}

}  // namespace

// The standing bodies fill their hit boxes: feet on the bottom row, head near
// the box's top, inside the box's columns.
TEST(ArtSheets, StandingBodiesFillTheirHitBoxes) {
    struct Body {
        const char* png;
        int fw, fh;
        float boxW, boxH;
    };
    const Body bodies[] = {{"Player/Hero1.png", 96, 80, 26.7f, 60.f},
                           {"Enemies/Trash/TrashForest.png", 64, 64, 25.f, 45.f},
                           {"Enemies/Trash/TrashCity.png", 64, 64, 25.f, 45.f},
                           {"Enemies/Nomad.png", 128, 112, 0.2f * 128, 0.5f * 112}};
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.png);
        sf::Image img = LoadImage(b.png);
        int x0 = static_cast<int>(b.fw / 2.f - b.boxW / 2.f), x1 = static_cast<int>(b.fw / 2.f + b.boxW / 2.f);
        sf::IntRect r = OpaqueBounds(img, {0, 0, b.fw, b.fh}, x0, x1);  // IDLE, frame 0
        ASSERT_GT(r.height, 0);
        EXPECT_EQ(r.top + r.height, b.fh) << "feet on the bottom row";
        float top = b.fh - b.boxH;
        EXPECT_NEAR(r.top, top, 8.f) << "head near the top of the hit box";
    }
}

// The King towers over the hero as drawn in the game: his body (the middle
// sixth of his frame, so the raised sword does not count) at least 1.8 times
// the hero's in every IDLE frame, feet on the bottom row, head inside the frame.
TEST(ArtSheets, TheKingStandsAtLeastOneAndEightTenthsHeroesTall) {
    constexpr float kMinRatio = 1.8f;
    constexpr int kHeroW = 96, kHeroH = 80, kKingW = 192, kKingH = 144, kIdleFrames = 6;
    const sf::Image hero = LoadImage("Player/Hero1.png");
    const sf::IntRect heroBody = OpaqueBounds(hero, {0, 0, kHeroW, kHeroH}, kHeroW / 3, 2 * kHeroW / 3);
    ASSERT_GT(heroBody.height, 0);
    const float heroDrawn = static_cast<float>(heroBody.height) * player::kPlayerSpriteScale;
    const sf::Image king = LoadImage("Enemies/Boss/King.png");
    for (int f = 0; f < kIdleFrames; ++f) {
        SCOPED_TRACE("IDLE frame " + std::to_string(f));
        const sf::IntRect body = OpaqueBounds(king, {f * kKingW, 0, kKingW, kKingH}, 5 * kKingW / 12, 7 * kKingW / 12);
        ASSERT_GT(body.height, 0);
        EXPECT_EQ(body.top + body.height, kKingH) << "feet on the bottom row";
        EXPECT_GT(body.top, 0) << "the crown is not cut by the frame";
        EXPECT_GE(static_cast<float>(body.height) * enemies::kKingScale, kMinRatio * heroDrawn);
    }
}

// Two runs of the generator give the same bytes.
TEST(ArtGenerator, TwoRunsAreByteIdentical) {
    const fs::path gen = fs::path(VK_BINARY_DIR) / "tools/artgen/vk-artgen";
    ASSERT_TRUE(fs::exists(gen)) << gen;
    const fs::path base = fs::path(VK_BINARY_DIR) / "artgen-determinism";
    fs::remove_all(base);
    for (const char* run : {"a", "b"}) {
        std::string cmd = "\"" + gen.string() + "\" --content \"" + std::string(VK_SOURCE_DIR) + "/content/art\" --out \"" +
                          (base / run).string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::map<std::string, std::string> a;
    for (const auto& e : fs::recursive_directory_iterator(base / "a"))
        if (e.is_regular_file()) a[fs::relative(e.path(), base / "a").string()] = ReadFile(e.path());
    size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(base / "b"))
        if (e.is_regular_file()) {
            std::string rel = fs::relative(e.path(), base / "b").string();
            ASSERT_TRUE(a.count(rel)) << rel;
            EXPECT_TRUE(a[rel] == ReadFile(e.path())) << rel << " differs between runs";
            ++seen;
        }
    EXPECT_EQ(seen, a.size());
    EXPECT_GE(seen, 30u);
    fs::remove_all(base);
}

// Every clip of more than one frame moves: no clip is the same picture repeated.
TEST(ArtSheets, EveryClipHasMotion) {
    for (const FileCase& fc : Files()) {
        ReadFileResult res = Load(fc);
        for (const ReadSheet& sh : res.sheets) {
            SCOPED_TRACE(sh.png);
            sf::Image img = LoadImage(sh.png);
            for (size_t row = 0; row < sh.clips.size(); ++row) {
                const ReadClip& c = sh.clips[row];
                int frames = c.label == "TAKE DAMAGE" ? 4 : c.frames;
                if (frames < 2) continue;
                core::AnimClip clip =
                    core::BuildClip(nullptr, sh.frame, sh.first, static_cast<int>(row), c.frames, c.rate, false);
                if (sh.wraps) clip.textureSize = img.getSize();
                auto rectOf = [&](int f) {
                    clip.currentFrame = static_cast<unsigned>(f);
                    sf::IntRect r = core::CurrentFrameRect(clip);
                    if (c.label == "TAKE DAMAGE") r.left = f * sh.frame.x;
                    return r;
                };
                sf::IntRect r0 = rectOf(0);
                bool moved = false;
                for (int f = 1; f < frames && !moved; ++f) {
                    sf::IntRect rf = rectOf(f);
                    for (int y = 0; y < r0.height && !moved; ++y)
                        for (int x = 0; x < r0.width && !moved; ++x)
                            moved = img.getPixel(static_cast<unsigned>(r0.left + x), static_cast<unsigned>(r0.top + y)) !=
                                    img.getPixel(static_cast<unsigned>(rf.left + x), static_cast<unsigned>(rf.top + y));
                }
                EXPECT_TRUE(moved) << c.label << " shows one picture on every frame";
            }
        }
    }
}

// On the damage frame of each hero attack the blade is out in front, deep in
// the attack box (which spans half a frame forward of the centre line).
TEST(ArtSheets, HeroBladeReachesForwardOnDamageFrames) {
    ReadFileResult res = Load(Files()[0]);
    const ReadSheet& hero = res.sheets[0];
    sf::Image img = LoadImage(hero.png);
    const int fw = hero.frame.x, fh = hero.frame.y;
    for (size_t row : {6u, 7u, 8u, 11u, 13u}) {
        const ReadClip& c = hero.clips[row];
        SCOPED_TRACE(c.label);
        int f = c.extras[0] - 1;  // damage frames count from 1
        sf::IntRect frame{f * fw, static_cast<int>(row) * fh, fw, fh};
        sf::IntRect r = OpaqueBounds(img, frame, fw / 2, fw);
        ASSERT_GT(r.width, 0);
        EXPECT_GE(r.left + r.width, fw / 2 + static_cast<int>(0.3f * fw)) << "the blade should reach forward";
    }
}

namespace {

// Pixels of a frame that pass `pick`.
template <class Pick>
int CountPixels(const sf::Image& img, sf::IntRect frame, Pick pick) {
    int n = 0;
    for (int y = frame.top; y < frame.top + frame.height; ++y)
        for (int x = frame.left; x < frame.left + frame.width; ++x)
            n += pick(img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))) ? 1 : 0;
    return n;
}

bool IsHotOrange(sf::Color c) { return c.a > 0 && c.r > 230 && c.g >= 100 && c.g <= 175 && c.b < 70; }

// Mean hue (degrees) of the saturated opaque pixels of a sheet.
float MeanHue(const sf::Image& img) {
    double sx = 0, sy = 0;
    for (unsigned y = 0; y < img.getSize().y; ++y)
        for (unsigned x = 0; x < img.getSize().x; ++x) {
            sf::Color c = img.getPixel(x, y);
            int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (c.a < 200 || hi - lo < 40) continue;  // outline, greys and the backdrop say nothing
            float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f, d = (hi - lo) / 255.f, h;
            if (hi == c.r) h = std::fmod((g - b) / d, 6.f);
            else if (hi == c.g) h = (b - r) / d + 2.f;
            else h = (r - g) / d + 4.f;
            double a = h * 60.0 * 3.14159265 / 180.0;
            sx += std::cos(a);
            sy += std::sin(a);
        }
    double deg = std::atan2(sy, sx) * 180.0 / 3.14159265;
    return static_cast<float>(deg < 0 ? deg + 360 : deg);
}

}  // namespace

// The heavy blow and the jumping strike sweep a hot crescent, bigger than any
// light cut; the light cuts stay cool (no hot pixel at all).
TEST(ArtSheets, HeavyBlowsSweepABiggerHotterArcThanLightCuts) {
    ReadFileResult res = Load(Files()[0]);
    const ReadSheet& hero = res.sheets[0];
    sf::Image img = LoadImage(hero.png);
    const int fw = hero.frame.x, fh = hero.frame.y;
    auto damageFrame = [&](size_t row) {
        int f = hero.clips[row].extras[0] - 1;  // damage frames count from 1
        return sf::IntRect{f * fw, static_cast<int>(row) * fh, fw, fh};
    };
    auto opaque = [](sf::Color c) { return c.a > 0; };
    int largestLight = 0;
    for (size_t row : {6u, 7u, 8u}) {
        SCOPED_TRACE(hero.clips[row].label);
        EXPECT_EQ(CountPixels(img, damageFrame(row), IsHotOrange), 0);
        largestLight = std::max(largestLight, CountPixels(img, damageFrame(row), opaque));
    }
    for (size_t row : {11u, 13u}) {
        SCOPED_TRACE(hero.clips[row].label);
        EXPECT_GT(CountPixels(img, damageFrame(row), IsHotOrange), 100);
    }
    EXPECT_GT(CountPixels(img, damageFrame(11), opaque), largestLight) << "the heavy arc is the biggest";
}

// The Frog's jump: four poses (take-off, rise, tuck, reach down), each drawn
// and each different from the one before.
TEST(ArtSheets, FrogJumpHasFourDistinctPoses) {
    sf::Image img = LoadImage("Enemies/frog.png");
    constexpr int kFw = 64, kFh = 48, kJumpRow = 1, kJumpFrames = 4;
    auto opaque = [](sf::Color c) { return c.a > 0; };
    for (int f = 0; f < kJumpFrames; ++f) {
        SCOPED_TRACE(f);
        EXPECT_GT(CountPixels(img, {f * kFw, kJumpRow * kFh, kFw, kFh}, opaque), 200);
        if (f == 0) continue;
        int changed = 0;
        for (int y = 0; y < kFh; ++y)
            for (int x = 0; x < kFw; ++x)
                changed += img.getPixel(static_cast<unsigned>(f * kFw + x), static_cast<unsigned>(kJumpRow * kFh + y)) !=
                                   img.getPixel(static_cast<unsigned>((f - 1) * kFw + x),
                                                static_cast<unsigned>(kJumpRow * kFh + y))
                               ? 1
                               : 0;
        EXPECT_GT(changed, 100) << "frame " << f << " repeats the pose before";
    }
}

// The Frog and the forest Slime share the first rooms: their colours must tell
// them apart at a glance.
TEST(ArtSheets, FrogAndSlimeHaveClearlyDifferentColours) {
    const float frog = MeanHue(LoadImage("Enemies/frog.png"));
    const float slime = MeanHue(LoadImage("Enemies/Slime/Slime SpriteSheet.png"));
    float apart = std::fabs(frog - slime);
    apart = std::min(apart, 360.f - apart);
    EXPECT_GT(apart, 45.f) << "frog hue " << frog << ", slime hue " << slime;
}

namespace {

// The light a strike leaves in one frame: every translucent pixel (bodies and
// outlines are opaque, smears and glows are not), with the measures that tell
// a crescent, a thrust and a falling cut apart.
struct StrikeLight {
    int count = 0;
    int maxRowRuns = 0;  // most separate stretches of light on one row
    int topRowsLit = 0;  // pixels lit in the frame's top 4 rows
};

StrikeLight MeasureStrike(const sf::Image& img, sf::IntRect frame) {
    constexpr int kTopRows = 4;
    StrikeLight m;
    for (int y = 0; y < frame.height; ++y) {
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < frame.width; ++x) {
            sf::Color c = img.getPixel(static_cast<unsigned>(frame.left + x), static_cast<unsigned>(frame.top + y));
            const bool on = c.a > 0 && c.a < 255;
            if (on && !inRun) ++runs;
            inRun = on;
            if (!on) continue;
            ++m.count;
            if (y < kTopRows) ++m.topRowsLit;
        }
        m.maxRowRuns = std::max(m.maxRowRuns, runs);
    }
    return m;
}

// The frame of clip `row` (one row per clip), `frame` counted from 0.
sf::IntRect FrameOf(const ReadSheet& sheet, size_t row, int frame) {
    return {frame * sheet.frame.x, static_cast<int>(row) * sheet.frame.y, sheet.frame.x, sheet.frame.y};
}

}  // namespace

// Every fighter's strike leaves its own shape of light, not only its own
// colour: the hero and the Trash cut crescents, the Nomad's quick blow is a
// straight thrust, the King's greatsword cleaves a wide double crescent and
// the Flying Knight's sword streams light up behind it as it falls.
TEST(ArtSheets, EachFightersStrikeLeavesItsOwnShape) {
    const ReadSheet hero = Load(Files()[0]).sheets[0];
    const ReadSheet king = Load(Files()[2]).sheets[0];
    const ReadSheet sword = Load(Files()[4]).sheets[1];
    const ReadSheet nomad = Load(Files()[6]).sheets[0];
    const ReadSheet trash = Load(Files()[7]).sheets[0];
    auto at = [](const ReadSheet& s, size_t row, int frame) { return MeasureStrike(LoadImage(s.png), FrameOf(s, row, frame)); };
    auto damage = [&](const ReadSheet& s, size_t row) { return at(s, row, s.clips[row].extras[0] - 1); };

    const StrikeLight heroCut = damage(hero, 6), trashCut = damage(trash, 2), nomadThrust = damage(nomad, 2);
    const StrikeLight kingCleave = damage(king, 2), heroHeavy = damage(hero, 11);
    const StrikeLight knightCut = at(sword, 1, sword.clips[1].extras[0] - 1), knightRest = at(sword, 0, 0);
    for (const StrikeLight* m : {&heroCut, &trashCut, &nomadThrust, &kingCleave, &heroHeavy, &knightCut})
        ASSERT_GT(m->count, 100) << "every strike frame shows its light";

    // a crescent curves: some row crosses its band twice; the thrust runs
    // straight out along the blade, one stretch of light on every row
    for (const StrikeLight* crescent : {&heroCut, &trashCut, &kingCleave, &heroHeavy})
        EXPECT_GE(crescent->maxRowRuns, 2);
    EXPECT_EQ(nomadThrust.maxRowRuns, 1) << "the Nomad's quick blow is a thrust, not a cut";

    // the Knight's falling sword streams light up to the frame's top, several
    // streaks side by side; the resting sword has none up there
    EXPECT_GT(knightCut.topRowsLit, 0);
    EXPECT_GE(knightCut.maxRowRuns, 4);
    EXPECT_EQ(knightRest.topRowsLit, 0);
}

// No strike's light is cut off by its frame: a crescent too big for the frame
// is drawn smaller, so no frame of the hero's or the Nomad's sheet has smear
// light on its top row or side columns.
TEST(ArtSheets, NoSmearIsCutOffAtItsFrameBorder) {
    for (size_t file : {0u, 6u}) {
        const ReadSheet sheet = Load(Files()[file]).sheets[0];
        SCOPED_TRACE(sheet.png);
        const sf::Image img = LoadImage(sheet.png);
        const int fw = sheet.frame.x, fh = sheet.frame.y;
        for (size_t row = 0; row < sheet.clips.size(); ++row)
            for (int f = 0; f < sheet.clips[row].frames; ++f) {
                int onBorder = 0;
                for (int y = 0; y < fh; ++y)
                    for (int x = 0; x < fw; ++x) {
                        if (x != 0 && y != 0 && x != fw - 1) continue;  // dust may lie on the ground row
                        const sf::Color c = img.getPixel(static_cast<unsigned>(f * fw + x),
                                                         static_cast<unsigned>(static_cast<int>(row) * fh + y));
                        onBorder += c.a > 0 && c.a < 255;
                    }
                EXPECT_EQ(onBorder, 0) << sheet.clips[row].label << " frame " << f;
            }
    }
}
