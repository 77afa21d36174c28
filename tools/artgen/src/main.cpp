// vk-artgen: draws every character and effect sheet of the game with its
// AnimData file, from the sources in content/art.
//   vk-artgen --content <content/art> --out <Assets> [--contact <dir>] [--only <name>]
#include "chars.hpp"

#include <SFML/Graphics/Image.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

// --crop <in.png> <x> <y> <w> <h> <scale> <out.png>: cut and enlarge a part of a
// picture, for looking at contact sheets closely.
static int Crop(char** a) {
    sf::Image in, out;
    if (!in.loadFromFile(a[0])) return 1;
    int x = std::atoi(a[1]), y = std::atoi(a[2]), w = std::atoi(a[3]), h = std::atoi(a[4]), s = std::atoi(a[5]);
    out.create(static_cast<unsigned>(w * s), static_cast<unsigned>(h * s));
    for (int j = 0; j < h * s; ++j)
        for (int i = 0; i < w * s; ++i) {
            // Integer division repeats source pixels: at scale 3, output columns 0, 1 and 2 all
            // read column x.
            int sx = x + i / s, sy = y + j / s;
            // The cut may hang over the picture's edge; pixels outside the source keep the black
            // that create fills in.
            if (sx >= 0 && sy >= 0 && sx < static_cast<int>(in.getSize().x) && sy < static_cast<int>(in.getSize().y))
                out.setPixel(static_cast<unsigned>(i), static_cast<unsigned>(j),
                             in.getPixel(static_cast<unsigned>(sx), static_cast<unsigned>(sy)));
        }
    return out.saveToFile(a[6]) ? 0 : 1;
}

int main(int argc, char** argv) {
    // Nine counts the program name, --crop and its seven values. Skipping two makes a[0] the input
    // path and a[6] the output path.
    if (argc == 9 && std::string(argv[1]) == "--crop") return Crop(argv + 2);
    art::Ctx ctx;
    std::string only;
    // Options are read in pairs, so a last word without a partner is not looked at, and a repeated
    // option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--content") ctx.content = argv[i + 1];
        else if (k == "--out") ctx.out = argv[i + 1];
        else if (k == "--contact") ctx.contact = argv[i + 1];
        else if (k == "--only") only = argv[i + 1];
        else {
            std::fprintf(stderr, "vk-artgen: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (ctx.content.empty() || ctx.out.empty()) {
        std::fprintf(stderr, "usage: vk-artgen --content <dir> --out <Assets dir> [--contact <dir>] [--only <name>]\n");
        return 2;
    }
    try {
        std::string err;
        // Load reports through err; throwing sends that message through the same handler as a
        // failing job, with exit code 1. Bad usage returns 2.
        if (!ctx.pal.Load(ctx.content + "/palettes.txt", err)) throw std::runtime_error(err);
        // Must follow Load, since the colour comes from the palette; jobs read it from ctx.
        ctx.outline = ctx.pal.C("outline");
        struct Job {
            const char* name;
            void (*fn)(const art::Ctx&);
        };
        // The names are the values --only accepts, and the jobs run in this order.
        const Job jobs[] = {
            {"hero", art::MakeHero},       {"herofx", art::MakeHeroFx}, {"trash", art::MakeTrash},
            {"slime", art::MakeSlimes},    {"frog", art::MakeFrog},     {"nomad", art::MakeNomad},
            {"plant", art::MakePlant},     {"knight", art::MakeKnight}, {"king", art::MakeKing},
            {"goddess", art::MakeGoddess}, {"smith", art::MakeBlacksmith}, {"fx", art::MakeFx},
        };
        // An exception ends the loop, so later jobs do not run, while files already saved stay on
        // disk.
        for (const Job& j : jobs)
            if (only.empty() || only == j.name) j.fn(ctx);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vk-artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
