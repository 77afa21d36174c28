/*
 * Draws poses into sprite sheets and writes the results to disk. RenderRows and RenderGrid size a
 * sheet and pass each frame to DrawFrame, which runs the character's draw callback on fresh layers
 * and copies the result into its cell. WriteContact later cuts a finished sheet back into frames
 * and lays them out with labels, boxes and an origin cross for viewing. Files go out through
 * WriteText and SavePng, which create the folder first and throw on failure.
 */
#include "sheet.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace art {

namespace fs = std::filesystem;

namespace {

// A 3 x 5 pixel font for the contact sheets' row labels (capitals, digits, '_').
const char* Glyph(char ch) {
    // Fifteen characters per glyph, row after row, so Label reads pixel (r, c) at r * 3 + c. A
    // character without a shape draws nothing but still takes up its width.
    switch (ch) {
    case 'A': return "010101111101101";
    case 'B': return "110101110101110";
    case 'C': return "011100100100011";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'F': return "111100110100100";
    case 'G': return "011100101101011";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101010";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "010101101101010";
    case 'P': return "110101110100100";
    case 'Q': return "010101101110011";
    case 'R': return "110101110101101";
    case 'S': return "011100010001110";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'V': return "101101101101010";
    case 'W': return "101101111111101";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    case 'Z': return "111001010100111";
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "110001010100111";
    case '3': return "110001010001110";
    case '4': return "101101111001001";
    case '5': return "111100110001110";
    case '6': return "011100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001110";
    case '_': return "000000000000111";
    default: return "000000000000000";
    }
}

void Label(Canvas& cv, int x, int y, const std::string& text, int scale, Col col) {
    for (char ch : text) {
        // The step through unsigned char matters: toupper is undefined for negative values, which
        // a plain char above 127 can be.
        const char* g = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (g[r * 3 + c] == '1')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) cv.Set(x + c * scale + dx, y + r * scale + dy, col);
        // Three columns plus a blank one: at scale 2 the next letter starts 8 pixels on.
        x += 4 * scale;
    }
}

}  // namespace

PoseSet Ctx::LoadPoses(const std::string& name) const {
    PoseSet ps;
    std::string err;
    if (!ps.Load(content + "/poses/" + name + ".txt", err)) throw std::runtime_error(err);
    return ps;
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode keeps "\n" as one byte on Windows too, so the files do not depend on the
    // platform.
    std::ofstream o(path, std::ios::binary);
    o << text;
    if (!o) throw std::runtime_error("cannot write " + path);
}

void SavePng(const Canvas& cv, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    if (!cv.Save(path)) throw std::runtime_error("cannot write " + path);
}

std::string NbRate(const Clip& c) {
    return "NbFrame : " + std::to_string(c.NbFrame()) + " / FrameRate : " + std::to_string(c.rate);
}

static void DrawFrame(const Ctx& ctx, const DrawFn& draw, const Clip& clip, int clipIndex, int f, int fw, int fh,
                      bool outline, Canvas& dst, int dx, int dy) {
    Layers ly{Canvas(fw, fh), Canvas(fw, fh)};
    draw(ly, clip.Sample(f), clipIndex);
    // The outline has to come before the blend below; afterwards the effect pixels would be part
    // of the body and get a line as well.
    if (outline) Outline(ly.body, ctx.outline);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) ly.body.Blend(x, y, ly.fx.Get(x, y));
    dst.Blit(ly.body, dx, dy);
}

Canvas RenderRows(const Ctx& ctx, const PoseSet& ps, const std::vector<std::string>& order, int fw, int fh,
                  const DrawFn& draw, bool outline, int minCols) {
    int cols = minCols;
    // The longest clip sets the width: clips of 6 and 4 frames give 6 columns, and the last two
    // cells of the shorter row stay undrawn.
    for (const std::string& n : order) cols = std::max(cols, ps.Get(n).frames);
    Canvas sheet(cols * fw, static_cast<int>(order.size()) * fh);
    for (size_t r = 0; r < order.size(); ++r) {
        const Clip& c = ps.Get(order[r]);
        for (int f = 0; f < c.frames; ++f)
            DrawFrame(ctx, draw, c, static_cast<int>(r), f, fw, fh, outline, sheet, f * fw, static_cast<int>(r) * fh);
    }
    return sheet;
}

Canvas RenderGrid(const Ctx& ctx, const Clip& clip, int fw, int fh, int cols, const DrawFn& draw, bool outline) {
    // Rounds up, so 10 frames in 4 columns take 3 rows. cols must be above zero.
    int rows = (clip.frames + cols - 1) / cols;
    Canvas sheet(cols * fw, rows * fh);
    for (int f = 0; f < clip.frames; ++f)
        DrawFrame(ctx, draw, clip, 0, f, fw, fh, outline, sheet, (f % cols) * fw, (f / cols) * fh);
    return sheet;
}

void WriteContact(const Ctx& ctx, const std::string& name, const Canvas& sheet, int fw, int fh,
                  const std::vector<RowInfo>& rows, V2 origin, int cols) {
    if (ctx.contact.empty()) return;
    if (cols == 0)
        for (const RowInfo& r : rows) cols = std::max(cols, r.frames);
    // doubled only for small sheets: PNG encoding of big contact sheets is
    // most of the generator's time, and viewers zoom anyway
    int scale = fw * cols <= 640 && fh <= 100 ? 2 : 1;
    int gap = 2;
    const int labelH = 5 * scale + 2;  // a row's name above its frames
    // Distance from one cell to the next: a 64 x 64 frame at scale 2 gives 128 + 2 = 130 across
    // and 128 + 2 + 12 = 142 down.
    int cw = fw * scale + gap, ch = fh * scale + gap + labelH;
    Canvas cs(cols * cw + gap, static_cast<int>(rows.size()) * ch + gap);
    for (Col& c : cs.px) c = {40, 40, 48, 255};
    Col boxCol{255, 0, 255, 255}, originCol{0, 255, 255, 255};
    for (size_t r = 0; r < rows.size(); ++r)
        for (int f = 0; f < rows[r].frames; ++f) {
            int ox = gap + f * cw, oy = gap + static_cast<int>(r) * ch + labelH;
            if (f == 0 && !rows[r].name.empty()) Label(cs, ox, oy - labelH + 1, rows[r].name, scale, {230, 230, 240, 255});
            // a plain ground: a checker would triple the time spent compressing
            for (int y = 0; y < fh * scale; ++y)
                for (int x = 0; x < fw * scale; ++x) cs.Set(ox + x, oy + y, Col{160, 160, 170, 255});
            Canvas fr(fw, fh);
            // the frame as the game cuts it (rows in this sheet never wrap)
            int sx = f * fw, sy = static_cast<int>(r) * fh;
            // Follows frames that wrap in a grid sheet: on a sheet 256 wide, frame 5 of width 64
            // starts at 320 and is cut from x 64 one row down. With several rows, each has to fit
            // the sheet's width, since a wrapped frame would land in the next row's cells.
            if (cols > 0 && sheet.w > 0) {
                sx = (f * fw) % sheet.w;
                sy = static_cast<int>(r) * fh + ((f * fw) / sheet.w) * fh;
            }
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) fr.Set(x, y, sheet.Get(sx + x, sy + y));
            cs.BlitScaled(fr, ox, oy, scale);
            for (const Box& b : rows[r].boxes) {
                // The far edges are inclusive, hence the -1 below: a box at x 19.5 and 25 wide
                // covers 39 to 88 at scale 2.
                int x0 = ox + static_cast<int>(b.x * scale), y0 = oy + static_cast<int>(b.y * scale);
                int x1 = ox + static_cast<int>((b.x + b.w) * scale) - 1, y1 = oy + static_cast<int>((b.y + b.h) * scale) - 1;
                for (int x = x0; x <= x1; ++x) {
                    cs.Blend(x, y0, WithAlpha(boxCol, 160));
                    cs.Blend(x, y1, WithAlpha(boxCol, 160));
                }
                for (int y = y0; y <= y1; ++y) {
                    cs.Blend(x0, y, WithAlpha(boxCol, 160));
                    cs.Blend(x1, y, WithAlpha(boxCol, 160));
                }
            }
            // Drawn after the boxes so that the cross stays visible where they overlap.
            int oxp = ox + static_cast<int>(origin.x * scale), oyp = oy + static_cast<int>(origin.y * scale);
            for (int d = -2; d <= 2; ++d) {
                cs.Set(oxp + d, oyp, originCol);
                cs.Set(oxp, oyp + d, originCol);
            }
        }
    SavePng(cs, ctx.contact + "/" + name + ".png");
}

}  // namespace art
