#include "sheet.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace art {

namespace fs = std::filesystem;

PoseSet Ctx::LoadPoses(const std::string& name) const {
    PoseSet ps;
    std::string err;
    if (!ps.Load(content + "/poses/" + name + ".txt", err)) throw std::runtime_error(err);
    return ps;
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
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
    if (outline) Outline(ly.body, ctx.outline);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) ly.body.Blend(x, y, ly.fx.Get(x, y));
    dst.Blit(ly.body, dx, dy);
}

Canvas RenderRows(const Ctx& ctx, const PoseSet& ps, const std::vector<std::string>& order, int fw, int fh,
                  const DrawFn& draw, bool outline, int minCols) {
    int cols = minCols;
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
    int rows = (clip.frames + cols - 1) / cols;
    Canvas sheet(cols * fw, rows * fh);
    for (int f = 0; f < clip.frames; ++f)
        DrawFrame(ctx, draw, clip, 0, f, fw, fh, outline, sheet, (f % cols) * fw, (f / cols) * fh);
    return sheet;
}

void WriteContact(const Ctx& ctx, const std::string& name, const Canvas& sheet, int fw, int fh,
                  const std::vector<RowInfo>& rows, V2 origin, int cols) {
    if (ctx.contact.empty()) return;
    int scale = fw <= 200 && fh <= 200 ? 2 : 1;
    if (cols == 0)
        for (const RowInfo& r : rows) cols = std::max(cols, r.frames);
    int gap = 2;
    int cw = fw * scale + gap, ch = fh * scale + gap;
    Canvas cs(cols * cw + gap, static_cast<int>(rows.size()) * ch + gap);
    for (Col& c : cs.px) c = {40, 40, 48, 255};
    Col boxCol{255, 0, 255, 255}, originCol{0, 255, 255, 255};
    for (size_t r = 0; r < rows.size(); ++r)
        for (int f = 0; f < rows[r].frames; ++f) {
            int ox = gap + f * cw, oy = gap + static_cast<int>(r) * ch;
            for (int y = 0; y < fh * scale; ++y)
                for (int x = 0; x < fw * scale; ++x) {
                    bool odd = ((x / (4 * scale)) + (y / (4 * scale))) & 1;
                    cs.Set(ox + x, oy + y, odd ? Col{150, 150, 160, 255} : Col{172, 172, 182, 255});
                }
            Canvas fr(fw, fh);
            // the frame as the game cuts it (rows in this sheet never wrap)
            int sx = f * fw, sy = static_cast<int>(r) * fh;
            if (cols > 0 && sheet.w > 0) {
                sx = (f * fw) % sheet.w;
                sy = static_cast<int>(r) * fh + ((f * fw) / sheet.w) * fh;
            }
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) fr.Set(x, y, sheet.Get(sx + x, sy + y));
            cs.BlitScaled(fr, ox, oy, scale);
            for (const Box& b : rows[r].boxes) {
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
            int oxp = ox + static_cast<int>(origin.x * scale), oyp = oy + static_cast<int>(origin.y * scale);
            for (int d = -2; d <= 2; ++d) {
                cs.Set(oxp + d, oyp, originCol);
                cs.Set(oxp, oyp + d, originCol);
            }
        }
    SavePng(cs, ctx.contact + "/" + name + ".png");
}

}  // namespace art
