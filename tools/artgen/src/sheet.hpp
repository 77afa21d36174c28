// Sheets, AnimData files and contact sheets: the part every character shares.
#pragma once

#include "data.hpp"
#include "gfx.hpp"

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Ctx {
    std::string content;  // content/art
    std::string out;      // <build>/Assets
    std::string contact;  // <build>/contact-sheets ("" = none)
    Palette pal;
    Col outline;          // the dark line round every character
    PoseSet LoadPoses(const std::string& name) const;
};

void WriteText(const std::string& path, const std::string& text);
void SavePng(const Canvas& cv, const std::string& path);

// A box in frame pixels drawn over each frame of the contact sheet (hit boxes).
struct Box {
    float x, y, w, h;
};

struct RowInfo {
    int frames;
    std::vector<Box> boxes;
    std::string name;  // printed above the row
};

// Writes a contact sheet: every frame on a checker ground, scaled up, with the
// boxes of its row outlined and the frame origin marked.
void WriteContact(const Ctx& ctx, const std::string& name, const Canvas& sheet, int fw, int fh,
                  const std::vector<RowInfo>& rows, V2 origin, int cols = 0);

// A frame is drawn into two layers: the body (outlined afterwards) and the
// effects on top of it (smears, glows, flashes: never outlined).
struct Layers {
    Canvas body, fx;
};
using DrawFn = std::function<void(Layers&, const Pose&, int clipIndex)>;

// Renders one row per clip (in the given order) with one frame per column,
// outlines each frame and returns the sheet, columns = the longest clip.
Canvas RenderRows(const Ctx& ctx, const PoseSet& ps, const std::vector<std::string>& order, int fw, int fh,
                  const DrawFn& draw, bool outline = true, int minCols = 0);

// A grid sheet for one clip (rows wrap), columns given.
Canvas RenderGrid(const Ctx& ctx, const Clip& clip, int fw, int fh, int cols, const DrawFn& draw, bool outline);

// "NbFrame : n / FrameRate : r" with no blank between a number and what follows.
std::string NbRate(const Clip& c);

}  // namespace art
