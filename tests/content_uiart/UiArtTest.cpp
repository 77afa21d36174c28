// Checks of the objects, HUD and menu pictures in the built Assets tree: each
// exists, has the size the game's placement needs, and agrees with the
// anchors and crops the game applies to it. The last group runs the
// generator twice and compares the bytes.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Root for each relative path below. It names the build tree, not the source tree, so the pictures
// must have been generated before these tests run.
const fs::path kAssets = fs::path(VK_BINARY_DIR) / "Assets";

// EXPECT is used because the ASSERT macros need a function returning void. After a failed load the
// caller goes on with a 0x0 image, for which W and H give 0 and Opaque gives false.
sf::Image Load(const std::string& rel) {
    sf::Image img;
    EXPECT_TRUE(img.loadFromFile((kAssets / rel).string())) << rel;
    return img;
}

// Alpha above 0 counts, so even the faintest pixel is opaque here. Coordinates outside the picture
// are reported as clear, which lets the callers probe past an edge. The signed test has to come
// before the casts: -1 turned into unsigned would be a huge index.
bool Opaque(const sf::Image& img, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(img.getSize().x) || y >= static_cast<int>(img.getSize().y)) return false;
    return img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a > 0;
}

// Sizes are returned signed so that differences such as W(o) - W(s) can go below zero instead of
// wrapping round.
int W(const sf::Image& i) { return static_cast<int>(i.getSize().x); }
int H(const sf::Image& i) { return static_cast<int>(i.getSize().y); }

// Lowest row holding an opaque pixel inside the rectangle, or -1.
int LowestOpaqueRow(const sf::Image& img, int x0, int y0, int w, int h) {
    // The scan goes upward from the bottom, so the first hit is the answer. The row is counted
    // from y0, not from the top of the sheet: an opaque pixel on sheet row 57 of a frame starting
    // at row 29 gives 28. Frames in different sheet rows can therefore be held to the same limits.
    for (int y = y0 + h - 1; y >= y0; --y)
        for (int x = x0; x < x0 + w; ++x)
            if (Opaque(img, x, y)) return y - y0;
    return -1;
}

// Pixels of the rectangle that lie outside the picture count as clear, because Opaque refuses
// them. A caller that expects a completely filled rectangle thus also learns that the picture is
// large enough.
int OpaqueCount(const sf::Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += Opaque(img, x, y) ? 1 : 0;
    return n;
}

// Placing `object` with origin (ox, oy) and `outline` with origin (lx, ly) at
// the same point (both at the same scale): does the outline cover every
// opaque pixel of the object, and show a ring around it?
struct Cover {
    // Object pixels that land on a clear outline pixel or outside the outline picture. The tests
    // demand 0.
    int uncovered = 0;
    // Outline pixels with no object pixel beneath them. The tests ask for a minimum, so an outline
    // that merely repeats the object's shape fails.
    int ring = 0;
};
// fx, fy, fw and fh pick one frame out of a sheet, and (ox, oy) is measured from that frame's
// corner. Two passes are needed: the first walks the object to find uncovered pixels, the second
// walks the outline to count the ring.
Cover OutlineCover(const sf::Image& object, int fx, int fy, int fw, int fh, float ox, float oy, const sf::Image& outline,
                   float lx, float ly) {
    Cover c;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            if (!Opaque(object, fx + x, fy + y)) continue;
            // the object pixel's centre, in outline pixels
            const float px = static_cast<float>(x) + 0.5f - ox + lx;
            // Both origins fall on one point, so subtracting one and adding the other converts
            // coordinates. With ox = 10 and lx = 12, object column 0 becomes 0.5 - 10 + 12 = 2.5,
            // which is outline column 2. The half pixel also keeps small float errors from tipping
            // a value into the neighbouring column.
            const float py = static_cast<float>(y) + 0.5f - oy + ly;
            if (!Opaque(outline, static_cast<int>(px), static_cast<int>(py))) ++c.uncovered;
        }
    for (int y = 0; y < H(outline); ++y)
        for (int x = 0; x < W(outline); ++x) {
            if (!Opaque(outline, x, y)) continue;
            const float px = static_cast<float>(x) + 0.5f - lx + ox;
            const float py = static_cast<float>(y) + 0.5f - ly + oy;
            // Rounding must go down here, since an outline reaches past the object's left and top
            // edges. A position of -0.5 becomes -1 and counts as ring, while a plain cast would
            // give 0 and test the object's first column instead.
            const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
            // The frame limits are tested apart from Opaque, which knows only the limits of the
            // whole sheet. Without them a pixel of the neighbouring frame could pass for part of
            // this object and shrink the ring.
            if (ix < 0 || iy < 0 || ix >= fw || iy >= fh || !Opaque(object, fx + ix, fy + iy)) ++c.ring;
        }
    return c;
}

// Binary mode keeps the bytes as stored. A file that can't be opened yields an empty vector rather
// than an error, so a caller comparing two files must first make sure that one of them has
// content.
std::vector<char> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Every path this generator owns, with the size the game needs (0 = free).
TEST(UiArtFiles, EveryPathExistsWithItsSize) {
    struct Row {
        const char* path;
        // Both numbers are given or both are 0: the loop looks at w alone to decide whether to
        // compare the two sides.
        int w, h;
    };
    const Row rows[] = {
        {"Sprites/Objects/Checkpoint/Forest-Statue.png", 0, 0},
        {"Sprites/Objects/Checkpoint/Forest-StatueOutline.png", 0, 0},
        {"Sprites/Objects/Checkpoint/City-Statue.png", 0, 0},
        {"Sprites/Objects/Checkpoint/City-StatueOutline.png", 0, 0},
        {"Sprites/Objects/Chest.png", 74, 58},
        {"Sprites/Objects/ChestOutline.png", 0, 0},
        {"Sprites/Objects/PlayerCapacity/Boot.png", 0, 0},
        {"Sprites/Objects/PlayerCapacity/WingBoot.png", 0, 0},
        {"Sprites/Objects/PlayerCapacity/Cloud.png", 0, 0},
        {"Sprites/Objects/Door/Forest-Door.png", 0, 0},
        {"Sprites/Objects/Door/Forest-DoorDownPart.png", 0, 0},
        {"Sprites/Objects/Door/City-Door.png", 0, 0},
        {"Sprites/Objects/Door/City-DoorDownPart.png", 0, 0},
        {"Sprites/Objects/Elevator-Lever.png", 340, 47},
        {"Sprites/Objects/Elevator-LeverOutline.png", 68, 47},
        {"Sprites/Objects/Gear-Big.png", 0, 0},
        {"Sprites/Objects/Gear-Small.png", 0, 0},
        {"Sprites/Objects/small piece.png", 0, 0},
        {"Sprites/Objects/big piece.png", 0, 0},
        {"Sprites/HUD/Score/hud piece.png", 0, 0},
        {"Sprites/HUD/LoadingSpinner.png", 0, 0},
        {"Sprites/HUD/Player/LifeContainer.png", 0, 0},
        {"Sprites/HUD/Player/LifeBar40Lost.png", 0, 0},
        {"Sprites/HUD/Player/LifeBar40.png", 0, 0},
        {"Sprites/HUD/Player/LifeBarLost.png", 0, 0},
        {"Sprites/HUD/Player/LifeBar30.png", 0, 0},
        {"Sprites/HUD/Player/HealBar/HealSheet.png", 216, 156},
        {"Sprites/HUD/Player/vignette.png", 1920, 1080},
        {"Sprites/HUD/Boss/LifeContainer.png", 0, 0},
        {"Sprites/HUD/Boss/LifeBarLosed.png", 0, 0},
        {"Sprites/HUD/Boss/LifeBar.png", 0, 0},
        {"Sprites/HUD/Boss/LifeOrnements.png", 0, 0},
        {"Sprites/ExplanationHUD/block.png", 0, 0},
        {"Sprites/ExplanationHUD/BOTTE.png", 0, 0},
        {"Sprites/ExplanationHUD/BOTTE AILESRecovered.png", 0, 0},
        {"Sprites/Shop/AttackUp.png", 0, 0},
        {"Sprites/Shop/Potion.png", 0, 0},
        {"Sprites/WorldHUD/button.png", 0, 0},
        {"Sprites/Menu/GameMenu.png", 1920, 1080},
        {"Sprites/Menu/ButtonSelectorLeft.png", 0, 0},
        {"Sprites/Menu/ButtonSelectorRight.png", 0, 0},
        {"Sprites/Settings/windowSelect.png", 0, 0},
        {"Sprites/Settings/filler.png", 0, 0},
        {"Sprites/Settings/bar.png", 0, 0},
        {"Sprites/Settings/button.png", 0, 0},
        {"Sprites/Minimap/Teleport/CheckpointIcon.png", 0, 0},
        {"Sprites/MiniMap/Teleport/CheckpointIcon.png", 0, 0},
        {"Sprites/Minimap/Teleport/Player.png", 0, 0},
        {"Sprites/Logo/LogoStudio.png", 0, 0},
        {"Sprites/Logo/LogoVantor.png", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        // A missing file ends the whole test here, so later rows are not reported until it exists.
        // The trace above puts the row's path into the message.
        ASSERT_TRUE(fs::exists(kAssets / r.path));
        const sf::Image img = Load(r.path);
        // An image that loads but is fully transparent would pass the size checks, hence the count
        // over the whole picture.
        EXPECT_GT(OpaqueCount(img, 0, 0, W(img), H(img)), 0) << "picture is empty";
        EXPECT_LE(W(img), 4096);
        EXPECT_LE(H(img), 4096);
        if (r.w) {
            EXPECT_EQ(W(img), r.w);
            EXPECT_EQ(H(img), r.h);
        }
    }
}

TEST(UiArtFiles, BothSpellingsOfTheCheckpointIconAreTheSamePicture) {
    const auto a = Bytes(kAssets / "Sprites/Minimap/Teleport/CheckpointIcon.png");
    const auto b = Bytes(kAssets / "Sprites/MiniMap/Teleport/CheckpointIcon.png");
    // Two unreadable files would both give empty vectors and compare as equal, so one must be
    // shown to have content first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

// ---- world objects: the outlines must sit round their objects where the
// game anchors them
TEST(UiArtObjects, StatueOutlinesShareBottomEdgeAndCentreAndSurroundTheStatue) {
    for (const char* biome : {"Forest", "City"}) {
        SCOPED_TRACE(biome);
        const sf::Image s = Load(std::string("Sprites/Objects/Checkpoint/") + biome + "-Statue.png");
        const sf::Image o = Load(std::string("Sprites/Objects/Checkpoint/") + biome + "-StatueOutline.png");
        // both drawn whole with origin (0.5 w, h): the statue stands on its bottom row
        EXPECT_EQ(LowestOpaqueRow(s, 0, 0, W(s), H(s)), H(s) - 1);
        // The origin lies at the full height of each picture, so clear rows under the outline
        // would lift it against the statue. With both pictures filled down to their last row, the
        // bottom edges meet.
        EXPECT_EQ(LowestOpaqueRow(o, 0, 0, W(o), H(o)), H(o) - 1);
        // Each origin is half its own width. Widths of 20 and 24 put the left edges 2 whole pixels
        // apart, whereas 20 and 23 would put them 1.5 apart and blur the match.
        EXPECT_EQ((W(o) - W(s)) % 2, 0) << "centres would fall between pixels";
        const Cover c = OutlineCover(s, 0, 0, W(s), H(s), W(s) / 2.f, static_cast<float>(H(s)), o, W(o) / 2.f,
                                     static_cast<float>(H(o)));
        EXPECT_EQ(c.uncovered, 0);
        // One outline pixel on the left and one on the right of each row already makes 2 * H(s),
        // so the ring has to add something beyond two bare side lines. A statue 40 rows high needs
        // at least 81 ring pixels.
        EXPECT_GT(c.ring, 2 * H(s)) << "the outline must show round the statue";
    }
}

TEST(UiArtObjects, ChestFramesRestOnTheOriginAndTheOutlineSurroundsTheClosedChest) {
    const sf::Image chest = Load("Sprites/Objects/Chest.png");
    // The 74x58 sheet holds two columns and two rows of these cells.
    constexpr int kFw = 37, kFh = 29;
    // closed (0,0) and the two opening frames (0,29), (37,29)
    for (auto [fx, fy] : {std::pair{0, 0}, {0, kFh}, {kFw, kFh}}) {
        SCOPED_TRACE(std::to_string(fx) + "," + std::to_string(fy));
        // A cell has 37 * 29 = 1073 pixels, so this asks for a little under a fifth of it and
        // catches a blank or nearly blank frame.
        EXPECT_GT(OpaqueCount(chest, fx, fy, kFw, kFh), 200);
        // origin 27.55 px down: the base line is row 27 or 28
        const int low = LowestOpaqueRow(chest, fx, fy, kFw, kFh);
        // The range leaves one row of play round the fractional origin. A chest ending higher
        // would float above the ground, and one without opaque pixels gives -1 and fails here too.
        EXPECT_GE(low, 27);
        EXPECT_LE(low, 28);
    }
    // the open frame differs from the closed one (the lid moved)
    int differ = 0;
    // Compares the closed frame with the one at (37, 29), pixel by pixel at the same place within
    // the cell. Colour and alpha both count, so a repainted pixel is a difference even if the
    // silhouette stays.
    for (int y = 0; y < kFh; ++y)
        for (int x = 0; x < kFw; ++x) differ += chest.getPixel(x, y) != chest.getPixel(kFw + x, kFh + y);
    EXPECT_GT(differ, 100);
    const sf::Image outline = Load("Sprites/Objects/ChestOutline.png");
    // The chest's origin is 0.5 * 37 = 18.5 across and 0.95 * 29 = 27.55 down. The outline's
    // origin is taken as fractions of its own size, 0.49 and 0.95, so resizing that picture moves
    // it against the chest and can uncover pixels.
    const Cover c = OutlineCover(chest, 0, 0, kFw, kFh, 18.5f, 27.55f, outline, W(outline) * 0.49f, H(outline) * 0.95f);
    EXPECT_EQ(c.uncovered, 0);
    EXPECT_GT(c.ring, 40);
}

TEST(UiArtObjects, LeverRestsOnItsOriginAndItsOutlineFitsTheLastFrame) {
    const sf::Image lever = Load("Sprites/Objects/Elevator-Lever.png");
    // Five frames side by side fill the sheet: 5 * 68 = 340 pixels, all in one row.
    constexpr int kFw = 68, kFh = 47;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(OpaqueCount(lever, k * kFw, 0, kFw, kFh), 150);
        // The origin is 0.87 * 47 = 40.89 pixels down. Together with the next check this keeps the
        // foot of each frame on rows 39 to 41, so the lever neither sinks nor hops while it plays.
        EXPECT_LE(LowestOpaqueRow(lever, k * kFw, 0, kFw, kFh), 41) << "origin is 40.89 px down";
        EXPECT_GE(LowestOpaqueRow(lever, k * kFw, 0, kFw, kFh), 39);
    }
    // the handle moves between the first and the last frame
    int differ = 0;
    // Frame 0 is held against frame 4, whose cell starts at column 272. Frames in between are not
    // compared.
    for (int y = 0; y < kFh; ++y)
        for (int x = 0; x < kFw; ++x) differ += lever.getPixel(x, y) != lever.getPixel(4 * kFw + x, y);
    EXPECT_GT(differ, 60);
    const sf::Image outline = Load("Sprites/Objects/Elevator-LeverOutline.png");
    // The outline has the size of one frame and the same origin, so pixel (x, y) of one meets
    // pixel (x, y) of the other. The ring must therefore fit inside the 68x47 cell, which only
    // works if the lever leaves clear room around itself.
    const Cover c = OutlineCover(lever, 4 * kFw, 0, kFw, kFh, 34.f, 40.89f, outline, W(outline) * 0.5f, H(outline) * 0.87f);
    EXPECT_EQ(c.uncovered, 0);
    EXPECT_GT(c.ring, 40);
}

TEST(UiArtObjects, DoorBodiesTileVerticallyAndMatchTheirBottomPieces) {
    for (const char* biome : {"Forest", "City"}) {
        SCOPED_TRACE(biome);
        const sf::Image body = Load(std::string("Sprites/Objects/Door/") + biome + "-Door.png");
        const sf::Image bottom = Load(std::string("Sprites/Objects/Door/") + biome + "-DoorDownPart.png");
        // The bottom piece continues the body downward, so a different width would show as a step
        // at the joint.
        EXPECT_EQ(W(body), W(bottom));
        EXPECT_EQ(W(body) % 32, 0) << "one tile passage = 32 map px";
        // the body repeats: its first and last rows must both reach across the
        // door, or a seam of light shows at every repeat
        for (int row : {0, H(body) - 1}) {
            // Testing both ends of the first and the last row covers the four corners. The loop
            // below then asks each row to be more than a third opaque, which for a 32 pixel door
            // means at least 11 pixels, since 32 / 3 is cut to 10.
            EXPECT_TRUE(Opaque(body, 0, row));
            EXPECT_TRUE(Opaque(body, W(body) - 1, row));
        }
        for (int y = 0; y < H(body); ++y) EXPECT_GT(OpaqueCount(body, 0, y, W(body), 1), W(body) / 3) << "row " << y;
    }
}

TEST(UiArtObjects, GearsLookTheSameAfterAQuarterTurn) {
    for (const char* name : {"Sprites/Objects/Gear-Big.png", "Sprites/Objects/Gear-Small.png"}) {
        SCOPED_TRACE(name);
        const sf::Image g = Load(name);
        // The turn below uses one side length for both axes, so it has meaning only for a square
        // picture.
        ASSERT_EQ(W(g), H(g));
        const int n = W(g);
        int same = 0, total = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The second pixel is where (x, y) lands after a quarter turn about the centre.
                // With n = 16, (0, 0) is compared with (15, 0). Only the silhouette is compared,
                // so shading may differ between the teeth.
                const bool a = Opaque(g, x, y), b = Opaque(g, n - 1 - y, x);
                total += (a || b) ? 1 : 0;
                same += (a && b) ? 1 : 0;
            }
        // Here total counts pixels opaque in either position and same those opaque in both.
        // Multiplying avoids integer division: of 200 pixels 191 must match, since 190 gives 19000
        // on both sides. The strict comparison also makes an empty picture fail with 0 against 0.
        EXPECT_GT(same * 100, total * 95) << "off-centre or not symmetric: it would wobble while it spins";
    }
}

TEST(UiArtObjects, CoinsAndPickupsSitOnTheirOrigins) {
    // coins: origin at the bottom centre, so they must touch their bottom row
    for (const char* name : {"Sprites/Objects/small piece.png", "Sprites/Objects/big piece.png"}) {
        SCOPED_TRACE(name);
        const sf::Image c = Load(name);
        EXPECT_EQ(LowestOpaqueRow(c, 0, 0, W(c), H(c)), H(c) - 1);
        EXPECT_LE(W(c), 16);
    }
    const sf::Image small = Load("Sprites/Objects/small piece.png");
    const sf::Image big = Load("Sprites/Objects/big piece.png");
    // This compares the area of the two pictures, clear margins included, not their opaque pixels.
    EXPECT_LT(W(small) * H(small), W(big) * H(big)) << "10 must look smaller than 50";
}

// ---- HUD: the crops the game applies
TEST(UiArtHud, LifeBarSectionsFitTheirSpacingAndGhostsMatchTheFills) {
    const sf::Image b40 = Load("Sprites/HUD/Player/LifeBar40.png");
    const sf::Image l40 = Load("Sprites/HUD/Player/LifeBar40Lost.png");
    const sf::Image b30 = Load("Sprites/HUD/Player/LifeBar30.png");
    const sf::Image l30 = Load("Sprites/HUD/Player/LifeBarLost.png");
    EXPECT_EQ(b40.getSize(), l40.getSize());
    EXPECT_EQ(b30.getSize(), l30.getSize());
    // The three sections start at canvas x 235, 394 and 514 and are drawn at scale 3. The gap of
    // 159 leaves 53 picture pixels for the first, and the gap of 120 leaves 40 for the second. A
    // wider picture would run into the section after it.
    EXPECT_LE(W(b40), (394 - 235) / 3);
    EXPECT_LE(W(b30), (514 - 394) / 3);
    EXPECT_EQ(H(b40), H(b30));
    // cropped from the right: no clear margin, every column is bar
    for (const sf::Image* img : {&b40, &l40, &b30, &l30})
        for (int x = 0; x < W(*img); ++x) EXPECT_EQ(OpaqueCount(*img, x, 0, 1, H(*img)), H(*img)) << "column " << x;
    // the ghost is the same shape in another colour
    EXPECT_NE(b40.getPixel(W(b40) / 2, H(b40) / 2), l40.getPixel(W(l40) / 2, H(l40) / 2));
    // the container reaches under the whole bar (canvas 235..634 at scale 3 from 25)
    const sf::Image box = Load("Sprites/HUD/Player/LifeContainer.png");
    // The last section begins (514 - 25) / 3 = 163 pixels into the container, so with a 40 pixel
    // section the container must be at least 203 wide.
    EXPECT_GE(W(box), (514 - 25) / 3 + W(b30));
    // Canvas positions are turned into container pixels by taking off the container's place, 25,
    // and dividing by the scale. This probes (72, 14), two pixels inside the bar's top left
    // corner, and the next line probes the bottom right pixel of the last section.
    EXPECT_TRUE(Opaque(box, (235 - 25) / 3 + 2, (61 - 25) / 3 + 2)) << "a groove behind the bar";
    EXPECT_TRUE(Opaque(box, (514 - 25) / 3 + W(b30) - 1, (61 - 25) / 3 + H(b30) - 1));
}

TEST(UiArtHud, HealSheetDrainsAlongEveryClipAndStartsFull) {
    const sf::Image sheet = Load("Sprites/HUD/Player/HealBar/HealSheet.png");
    // Eight columns of 27 and six rows of 26 make up the 216x156 sheet.
    constexpr int kFw = 27, kFh = 26;
    // Measures how full the potion looks by counting its red pixels in one cell. Red must lead
    // green by more than 60 and blue by more than 30, so (200, 30, 60) counts while grey, white
    // and clear pixels don't.
    auto draught = [&](int col, int row) {
        int n = 0;
        for (int y = 0; y < kFh; ++y)
            for (int x = 0; x < kFw; ++x) {
                const sf::Color c = sheet.getPixel(col * kFw + x, row * kFh + y);
                n += (c.a > 0 && c.r > c.g + 60 && c.r > c.b + 30) ? 1 : 0;
            }
        return n;
    };
    // clips 1..6 by their first frame row and frame count
    struct Clip {
        int row, frames;
    };
    // Rows 1 and 3 play five frames, so their last one is column 4. The comparisons further down
    // depend on these lengths.
    const Clip clips[] = {{0, 8}, {1, 5}, {2, 8}, {3, 5}, {4, 8}, {5, 8}};
    for (const Clip& c : clips) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        // Each frame may show up to 3 more red pixels than the one before, which leaves room for a
        // moving surface or highlight. The check after the loop still demands a real drop from the
        // first frame to the last.
        for (int k = 1; k < c.frames; ++k) EXPECT_LE(draught(k, c.row), draught(k - 1, c.row) + 3) << "frame " << k;
        EXPECT_LT(draught(c.frames - 1, c.row), draught(0, c.row));
    }
    // frame (0,0) is "all potions held": full
    EXPECT_GE(draught(0, 0), draught(0, 2));
    // Column 7 is the last of the eight frames in row 0, and no red pixel at all may remain in it.
    EXPECT_EQ(draught(7, 0), 0) << "owning one and holding none ends empty";
    // a clip starts where the one before it in the same situation ended
    EXPECT_NEAR(draught(0, 2), draught(4, 1), 12);
    EXPECT_NEAR(draught(0, 4), draught(4, 3), 12);
    EXPECT_NEAR(draught(0, 5), draught(7, 4), 12);
}

TEST(UiArtHud, VignetteIsClearInTheMiddleAndDarkAtTheEdges) {
    const sf::Image v = Load("Sprites/HUD/Player/vignette.png");
    // (960, 540) is the exact middle. The second point lies 260 pixels left and 140 above it, so a
    // clear spot only at the centre isn't enough.
    EXPECT_EQ(v.getPixel(960, 540).a, 0);
    EXPECT_EQ(v.getPixel(700, 400).a, 0);
    // The probes sit two pixels in from each corner, so all four corners must be dark and not just
    // one.
    for (auto [x, y] : {std::pair{2, 2}, {1917, 2}, {2, 1077}, {1917, 1077}}) EXPECT_GT(v.getPixel(x, y).a, 150);
    const sf::Color corner = v.getPixel(0, 0);
    EXPECT_GT(corner.r, corner.g) << "blood red, not grey";
}

TEST(UiArtHud, BossBarFillsAreCentredInTheContainerAndOrnamentsLeaveThemVisible) {
    const sf::Image box = Load("Sprites/HUD/Boss/LifeContainer.png");
    const sf::Image fill = Load("Sprites/HUD/Boss/LifeBar.png");
    const sf::Image lost = Load("Sprites/HUD/Boss/LifeBarLosed.png");
    const sf::Image orn = Load("Sprites/HUD/Boss/LifeOrnements.png");
    EXPECT_EQ(fill.getSize(), lost.getSize());
    // Both are drawn at three times their size, which limits them to 640 pixels on a 1920 wide
    // screen.
    EXPECT_LE(W(box) * 3, 1920);
    EXPECT_LE(W(orn) * 3, 1920);
    // all four are centred on one point: even differences keep pixels aligned
    EXPECT_EQ((W(box) - W(fill)) % 2, 0);
    EXPECT_EQ((H(box) - H(fill)) % 2, 0);
    EXPECT_EQ((W(orn) - W(fill)) % 2, 0);
    EXPECT_EQ((H(orn) - H(fill)) % 2, 0);
    EXPECT_EQ(OpaqueCount(fill, 0, 0, W(fill), H(fill)), W(fill) * H(fill)) << "cropped from the right: no margins";
    EXPECT_EQ(OpaqueCount(lost, 0, 0, W(lost), H(lost)), W(lost) * H(lost));
    // Offset of the fill inside the ornament picture when their centres meet. An ornament 220 wide
    // over a fill 200 wide gives 10. The division is exact because the differences were checked to
    // be even.
    const int ox = (W(orn) - W(fill)) / 2, oy = (H(orn) - H(fill)) / 2;
    EXPECT_EQ(OpaqueCount(orn, ox, oy, W(fill), H(fill)), 0) << "ornaments drawn on top must not hide the fill";
    // the container frames the bar: opaque behind and around it
    const int bx = (W(box) - W(fill)) / 2, by = (H(box) - H(fill)) / 2;
    // The rectangle is the fill grown by one pixel on each side. A 200x10 fill needs 202 * 12 =
    // 2424 opaque pixels, and a container that isn't at least two pixels larger both ways fails,
    // as pixels outside it count as clear.
    EXPECT_EQ(OpaqueCount(box, bx - 1, by - 1, W(fill) + 2, H(fill) + 2), (W(fill) + 2) * (H(fill) + 2));
}

TEST(UiArtHud, SmallIconsStaySmall) {
    // money icon shares its corner with a size-72 number; the minimap player
    // marker must fit a 19.5 px room
    const sf::Image coin = Load("Sprites/HUD/Score/hud piece.png");
    // At scale 3 this allows a picture 16 pixels wide.
    EXPECT_LE(W(coin) * 3, 48);
    const sf::Image player = Load("Sprites/Minimap/Teleport/Player.png");
    EXPECT_LE(W(player), 19);
    const sf::Image spinner = Load("Sprites/HUD/LoadingSpinner.png");
    EXPECT_EQ(W(spinner), H(spinner)) << "it rotates about its centre";
}

// ---- menus and panels
TEST(UiArtMenus, MainMenuPictureIsOpaqueAndCalmBehindTheTitle) {
    const sf::Image m = Load("Sprites/Menu/GameMenu.png");
    // Gives the mean brightness of a rectangle, with x1 and y1 exclusive, and checks on the way
    // that each sampled pixel is fully opaque.
    auto luminance = [&](int x0, int x1, int y0, int y1) {
        double sum = 0;
        int n = 0;
        // Every third pixel in both directions is enough for a mean: the left third takes 214 *
        // 360 = 77040 samples instead of 691200.
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3) {
                const sf::Color c = m.getPixel(x, y);
                EXPECT_EQ(c.a, 255);
                // Green weighs most because the eye is most sensitive to it. The weights add up to
                // 1, so the result stays within 0 to 255 and the limit of 90 below is roughly a
                // third of full brightness.
                sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                ++n;
            }
        return sum / n;
    };
    const double left = luminance(0, 640, 0, 1080);
    const double right = luminance(1280, 1920, 0, 1080);
    EXPECT_LT(left, right) << "the title and buttons are white on the left third";
    EXPECT_LT(luminance(60, 700, 60, 320), 90.0) << "behind the title words";
    EXPECT_LT(luminance(140, 520, 540, 900), 90.0) << "behind the buttons";
}

TEST(UiArtMenus, SelectorArrowsMirrorEachOther) {
    const sf::Image l = Load("Sprites/Menu/ButtonSelectorLeft.png");
    const sf::Image r = Load("Sprites/Menu/ButtonSelectorRight.png");
    // Must hold before the loop, which reads the right picture with coordinates taken from the
    // left one; getPixel does not check its bounds.
    ASSERT_EQ(l.getSize(), r.getSize());
    // ASSERT stops at the first wrong pixel, where EXPECT would report each of them.
    for (int y = 0; y < H(l); ++y)
        for (int x = 0; x < W(l); ++x) ASSERT_EQ(l.getPixel(x, y), r.getPixel(W(l) - 1 - x, y));
    // the left arrow points right, toward the label: more mass on its left half
    EXPECT_GT(OpaqueCount(l, 0, 0, W(l) / 2, H(l)), OpaqueCount(l, W(l) / 2, 0, W(l) / 2, H(l)));
}

TEST(UiArtMenus, SliderPiecesFitTheSettingsLayout) {
    const sf::Image bar = Load("Sprites/Settings/bar.png");
    const sf::Image filler = Load("Sprites/Settings/filler.png");
    const sf::Image knob = Load("Sprites/Settings/button.png");
    const sf::Image tab = Load("Sprites/Settings/windowSelect.png");
    EXPECT_EQ(bar.getSize(), filler.getSize()) << "the filler is cropped to the knob over the bar";
    // The bar starts at x 672 and must end before 1572, 60 pixels ahead of the text, so it can be
    // 899 wide at most. The next line sets the lower bound of 600.
    EXPECT_LT(672 + W(bar), 1632 - 60) << "the percent text stands at x 1632";
    EXPECT_GE(W(bar), 600);
    // The knob has to stand out above or below the bar to be seen and grasped.
    EXPECT_GT(H(knob), H(bar));
    // Drawn at scale 2, the underline may be 148 pixels wide, which lets it pass the tab by 8 on
    // screen.
    EXPECT_LE(W(tab) * 2, 288 + 8) << "under a 288 px tab";
    EXPECT_LE(H(tab) * 2, 30);
}

TEST(UiArtMenus, PanelButtonAndShopPicturesFitTheirLayouts) {
    const sf::Image button = Load("Sprites/WorldHUD/button.png");
    // The cast matters: 95 / 30 in integers would be 3 and hide the fraction the limits depend on.
    const double aspect = static_cast<double>(W(button)) / H(button);
    EXPECT_GT(aspect, 2.8);
    EXPECT_LT(aspect, 4.0);
    double sum = 0;
    // The two-pixel border is left out so that a bright rim doesn't count against the face. The
    // divisor below takes 4 off each side to match.
    for (int y = 2; y < H(button) - 2; ++y)
        for (int x = 2; x < W(button) - 2; ++x) {
            const sf::Color c = button.getPixel(x, y);
            sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        }
    EXPECT_LT(sum / ((W(button) - 4) * (H(button) - 4)), 90.0) << "white labels need a dark face";

    const sf::Image panel = Load("Sprites/ExplanationHUD/block.png");
    // At scale 1.25 the panel may be at most 1536x864 to fit the screen.
    EXPECT_LE(W(panel) * 1.25, 1920.0);
    EXPECT_LE(H(panel) * 1.25, 1080.0);
    // the icons stand at (left + 50, top + 30) at scale 4 (boots) and 3.5 (cloud)
    for (auto [name, scale] : {std::pair{"Sprites/ExplanationHUD/BOTTE.png", 4.0},
                               {"Sprites/ExplanationHUD/BOTTE AILESRecovered.png", 4.0},
                               {"Sprites/Shop/AttackUp.png", 3.5}}) {
        SCOPED_TRACE(name);
        const sf::Image icon = Load(name);
        // Sizes are compared in screen pixels. An icon 32 high at scale 4 reaches 30 + 128 = 158,
        // so the panel needs at least 127 rows. Across, the same icon needs 50 + 128 + 25 + 300 =
        // 503, hence a panel 403 wide.
        EXPECT_LE(30 + H(icon) * scale, H(panel) * 1.25);
        EXPECT_LE(50 + W(icon) * scale + 25 + 300, W(panel) * 1.25) << "room for the title beside it";
    }
    // shop: both items at 1.75, side by side from x 340 and 1060
    for (const char* name : {"Sprites/Shop/Potion.png", "Sprites/Shop/AttackUp.png"}) {
        const sf::Image item = Load(name);
        // The first item with the 250 and 144 pixels beside it must end before the second starts
        // at 1060. That leaves 326 on screen, or a picture at most 186 wide. Both pictures are
        // held to it.
        EXPECT_LE(340 + W(item) * 1.75 + 250 + 144, 1060.0) << name;
    }
}

TEST(UiArtMenus, LogosComeOutAboutAHundredAndFiftyPixelsWide) {
    const sf::Image studio = Load("Sprites/Logo/LogoStudio.png");
    const sf::Image school = Load("Sprites/Logo/LogoVantor.png");
    // The spread of 50 accepts 100 to 200 on screen, which means 1000 to 2000 picture pixels here
    // and 500 to 1000 for the next logo at scale 0.2.
    EXPECT_NEAR(W(studio) * 0.1, 150.0, 50.0);
    EXPECT_NEAR(W(school) * 0.2, 150.0, 50.0);
}

// ---- the generator itself
TEST(UiArtGenerator, TwoRunsWriteIdenticalBytes) {
    const fs::path exe = fs::path(VK_BINARY_DIR) / "tools/uiart/vk-uiart";
    ASSERT_TRUE(fs::exists(exe));
    const fs::path content = fs::path(VK_SOURCE_DIR) / "content/uiart";
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    const fs::path root = fs::temp_directory_path() / ("vk-uiart-test-" + std::to_string(::getpid()));
    // Clears anything an earlier process with the same id left behind, which would otherwise be
    // walked and counted as output. A path that doesn't exist is no error here.
    fs::remove_all(root);
    std::vector<fs::path> runs = {root / "a", root / "b"};
    for (const fs::path& dir : runs) {
        // built piece by piece: GCC 12 warns falsely on one long chain of +
        std::string cmd;
        // The order is the tool's command line: program, content directory, output directory,
        // contact sheet. Each is wrapped in quotes because build and temporary paths may contain
        // spaces. The sheet goes inside the run's own directory, so it is compared as well.
        for (const std::string& arg : {exe.string(), content.string(), dir.string(), (dir / "sheet.png").string()}) {
            cmd += '"';
            cmd += arg;
            cmd += "\" ";
        }
        // Only standard output is dropped, so error messages still reach the test log.
        cmd += "> /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(runs[0])) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), runs[0]);
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(fs::exists(runs[1] / rel));
        const auto bytes = Bytes(entry.path());
        // Written as a plain true or false so that a mismatch doesn't print the bytes of whole
        // pictures.
        EXPECT_TRUE(bytes == Bytes(runs[1] / rel)) << "the two runs differ";
        // and the build's Assets hold the same picture (the contact sheets
        // are not assets)
        if (*rel.begin() == "Sprites") {
            // Reached only when the first part of the relative path is Sprites, as in
            // Sprites/Objects/Chest.png. A sheet.png at the top of the run has its own name as
            // first part and is passed over.
            EXPECT_TRUE(bytes == Bytes(kAssets / rel)) << "the build's Assets are stale or were written by another tool";
        }
        ++files;
    }
    // Guards the loop itself: if the tool succeeded but wrote nothing, there would be no file to
    // compare and the test would pass without checking anything.
    EXPECT_GE(files, 50);
    fs::remove_all(root);
}
