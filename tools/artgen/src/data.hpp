// The committed art sources: palettes (content/art/palettes.txt) and the
// key-framed poses of every puppet (content/art/poses/<name>.txt).
#pragma once

#include "gfx.hpp"

#include <map>
#include <string>
#include <vector>

namespace art {

class Palette {
public:
    bool Load(const std::string& path, std::string& err);
    const Ramp& R(const std::string& name) const;  // a four-shade ramp
    Col C(const std::string& name) const;          // a single colour (shade 2 of a ramp)
private:
    std::map<std::string, Ramp> ramps_;
};

// One frame's pose: named numbers with defaults from the drawing code.
struct Pose {
    std::map<std::string, float> v;
    int frame = 0;
    int frames = 1;
    float G(const std::string& k, float def = 0.f) const {
        auto it = v.find(k);
        return it == v.end() ? def : it->second;
    }
    bool Has(const std::string& k) const { return v.count(k) != 0; }
};

struct Clip {
    std::string name;
    int frames = 1;   // frames drawn on the sheet row
    int rate = 10;    // frames per second written to the AnimData file
    int nb = -1;      // NbFrame written to the file when it differs from frames (-1: same)
    std::map<std::string, int> extra;  // damage frames and other numbers of the clip line
    struct Key {
        float at = 0;
        std::map<std::string, float> lin;   // interpolated between keys
        std::map<std::string, float> step;  // held until the next key that names it
    };
    std::vector<Key> keys;
    int NbFrame() const { return nb >= 0 ? nb : frames; }
    int Extra(const std::string& k, int def = 0) const {
        auto it = extra.find(k);
        return it == extra.end() ? def : it->second;
    }
    Pose Sample(int f) const;
};

struct PoseSet {
    std::map<std::string, int> header;  // "size w h" and other sheet-wide numbers
    std::vector<Clip> clips;
    bool Load(const std::string& path, std::string& err);
    const Clip& Get(const std::string& name) const;
    int H(const std::string& k, int def = 0) const {
        auto it = header.find(k);
        return it == header.end() ? def : it->second;
    }
};

}  // namespace art
