/*
 * Reads palettes and pose files line by line into name-keyed tables, then answers lookups and
 * works out the pose for one frame. Both loaders strip comments, skip blank lines and stop at the
 * first line they reject, returning false with path and line number in err; entries stored before
 * that line remain. Loading must come first, because asking for an unknown colour or clip throws.
 * Sampling blends a clip's keys into a plain set of named numbers that the drawing code reads.
 */
#include "data.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

// The number is split by shifting, and each cast keeps only the low eight bits: "ff8040" becomes
// 255, 128, 64. Alpha is fixed at 255, so a palette entry cannot be translucent by itself.
static Col Hex(const std::string& s) {
    unsigned v = std::stoul(s, nullptr, 16);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
}

// Lines: "<name> <hex> <hex> <hex> <hex>" (a ramp, darkest first) or "<name> <hex>"
// (a single colour, stored as a flat ramp). '#' starts a comment.
bool Palette::Load(const std::string& path, std::string& err) {
    std::ifstream in(path);
    if (!in) {
        err = "cannot open " + path;
        return false;
    }
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::string name;
        if (!(ls >> name)) continue;
        std::vector<std::string> hex;
        for (std::string t; ls >> t;) hex.push_back(t);
        if (hex.size() != 1 && hex.size() != 4) {
            err = path + ":" + std::to_string(no) + ": a colour needs 1 or 4 hex values";
            return false;
        }
        Ramp r;
        // With a single value the index stays 0, so all four shades are equal and any shade picked
        // from the ramp gives that colour.
        for (int i = 0; i < 4; ++i) r.c[i] = Hex(hex[hex.size() == 1 ? 0 : i]);
        // A name that appears again replaces the earlier ramp.
        ramps_[name] = r;
    }
    return true;
}

const Ramp& Palette::R(const std::string& name) const {
    auto it = ramps_.find(name);
    if (it == ramps_.end()) throw std::runtime_error("palette has no colour '" + name + "'");
    return it->second;
}

Col Palette::C(const std::string& name) const { return R(name).c[2]; }

// Keys must stand in ascending frame order, since the scans below rely on file order and do not
// sort. Each name is blended on its own, so a key may leave out values it does not change. With
// x=10 at frame 0 and x=30 at frame 4, frame 1 gives 15.
Pose Clip::Sample(int f) const {
    Pose p;
    p.frame = f;
    p.frames = frames;
    // interpolated values: between the keys on both sides that name the value
    std::map<std::string, bool> names;
    for (const Key& k : keys)
        for (auto& [n, v] : k.lin) names[n] = true;
    for (auto& [n, unused] : names) {
        (void)unused;
        const Key* before = nullptr;
        const Key* after = nullptr;
        for (const Key& k : keys) {
            if (!k.lin.count(n)) continue;
            // The last match wins for before and the first for after. Exactly on a key both have
            // the same frame, which skips the division by zero and takes the key's own value.
            if (k.at <= f) before = &k;
            if (k.at >= f && !after) after = &k;
        }
        float val;
        if (before && after && after->at > before->at) {
            float t = (f - before->at) / (after->at - before->at);
            val = before->lin.at(n) + (after->lin.at(n) - before->lin.at(n)) * t;
        } else if (before) {
            val = before->lin.at(n);
        } else {
            // No key at or before f names the value, so the first later one is held backwards. It
            // cannot be null, because the name was collected from some key.
            val = after->lin.at(n);
        }
        p.v[n] = val;
    }
    // Held values are written last and so override an interpolated value of the same name. Before
    // their first key they are absent, and Pose::G then returns the caller's default.
    for (const Key& k : keys)
        if (k.at <= f)
            for (auto& [n, v] : k.step) p.v[n] = v;
    return p;
}

// Lines:
//   set <name> <int>                    sheet-wide number (frame size ...)
//   clip <NAME> frames=<n> rate=<r> [nb=<n>] [<extra>=<int> ...]
//   k <frame> <name>=<value> ... @<name>=<value> ...   a key of the last clip
bool PoseSet::Load(const std::string& path, std::string& err) {
    std::ifstream in(path);
    if (!in) {
        err = "cannot open " + path;
        return false;
    }
    std::string line;
    int no = 0;
    auto fail = [&](const std::string& why) {
        err = path + ":" + std::to_string(no) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++no;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word)) continue;
        if (word == "set") {
            std::string n;
            int v;
            if (!(ls >> n >> v)) return fail("set needs a name and a number");
            header[n] = v;
        } else if (word == "clip") {
            Clip c;
            if (!(ls >> c.name)) return fail("clip needs a name");
            for (std::string t; ls >> t;) {
                auto eq = t.find('=');
                if (eq == std::string::npos) return fail("expected name=value, got " + t);
                std::string n = t.substr(0, eq);
                int v = std::stoi(t.substr(eq + 1));
                // Only three names have their own field; any other name lands in extra and is read
                // through Extra().
                if (n == "frames") c.frames = v;
                else if (n == "rate") c.rate = v;
                else if (n == "nb") c.nb = v;
                else c.extra[n] = v;
            }
            if (c.frames < 1) return fail("a clip needs at least one frame");
            clips.push_back(c);
        } else if (word == "k") {
            if (clips.empty()) return fail("key before any clip");
            Clip::Key k;
            if (!(ls >> k.at)) return fail("key needs a frame number");
            for (std::string t; ls >> t;) {
                auto eq = t.find('=');
                if (eq == std::string::npos) return fail("expected name=value, got " + t);
                bool step = t[0] == '@';
                // The '@' is cut from the stored name: in "@sm=1" eq is 3, so two characters from
                // index 1 give "sm".
                std::string n = t.substr(step ? 1 : 0, eq - (step ? 1 : 0));
                float v = std::stof(t.substr(eq + 1));
                (step ? k.step : k.lin)[n] = v;
            }
            clips.back().keys.push_back(k);
        } else {
            return fail("unknown line '" + word + "'");
        }
    }
    return true;
}

// The first clip of that name wins. The reference points into the clips vector, so it must not be
// kept across another Load, which may reallocate it.
const Clip& PoseSet::Get(const std::string& name) const {
    for (const Clip& c : clips)
        if (c.name == name) return c;
    throw std::runtime_error("pose file has no clip '" + name + "'");
}

}  // namespace art
