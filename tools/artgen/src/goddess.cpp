// The Goddess: body, wings and hair, whip, lightning beam, orbs and the band
// of light between them. White, gold and violet. Frame sizes follow the file
// names (518 x 347, 838 x 372, 211 x 388, 100 x 100) and the band is 1000 x 104.
#include "chars.hpp"
#include "figure.hpp"
#include "fxutil.hpp"

#include <sstream>

namespace art {

namespace {

constexpr int kBw = 518, kBh = 347;
constexpr int kPw = 838, kPh = 372;
constexpr int kLw = 211, kLh = 388;
constexpr int kOw = 100, kOh = 100;
constexpr int kVw = 1000, kVh = 104;
// The gown's hem, 17 px above the hit box's bottom (312): at the lowest points
// of her hover (200 world px under her home) the hem would otherwise sweep
// across the vault floor's line; drawn higher it stays over the open vault.
const V2 kFeet{kBw / 2.f, 295.f};
constexpr float kShoulderSpread = 9.f;  // px either side of the neck
constexpr float kShoulderDrop = 2.f;    // px below the puppet's shoulder line

Look GoddessLook() {
    Look k;
    k.scale = 3.f;
    k.bulk = 0.9f;
    k.skin = "god.skin";
    k.hair = "god.hair";
    k.top = "god.robe";
    k.pants = "god.robe";
    k.boot = "god.robe";
    k.glove = "god.skin";
    k.belt = "god.gold";
    k.shoulder = "god.gold";
    k.back = "god.robe";
    k.metal = "god.gold";
    k.trim = "god.gold";
    k.eye = "god.eye";
    k.head = HeadStyle::HERO;
    k.weapon = WeaponStyle::NONE;
    k.backStyle = BackStyle::NONE;
    k.legs = false;
    k.longSkirt = true;
    k.headR = 5.6f;
    return k;
}

Skel GoddessSkel(const Pose& p0) {
    Look k = GoddessLook();
    Pose p = p0;
    for (const char* n : {"bx", "by"})
        if (p.Has(n)) p.v[n] *= k.scale;
    Build b;
    b.thigh *= k.scale;
    b.shin *= k.scale;
    b.ankleUp *= k.scale;
    b.torso *= k.scale;
    b.neckToHead *= k.scale;
    b.upperArm *= k.scale;
    b.foreArm *= k.scale;
    b.shoulderDown *= k.scale;
    b.hipSpread *= k.scale;
    Skel s = Solve(b, p, kFeet, +1);
    // she is seen three quarters from the front: her shoulders sit apart on
    // either side of the neck (the side-view puppet puts both on it); the
    // whole arm moves with its shoulder, so her hands keep their reach
    const V2 nearShift{kShoulderSpread, kShoulderDrop}, farShift{-kShoulderSpread, kShoulderDrop};
    s.shN = s.shN + nearShift, s.elbN = s.elbN + nearShift, s.handN = s.handN + nearShift;
    s.shF = s.shF + farShift, s.elbF = s.elbF + farShift, s.handF = s.handF + farShift;
    return s;
}

// ---- her body, drawn for her alone (the shared puppet is too plain at her size)

constexpr float kWaistUp = 0.28f;      // of hip-to-neck: the girdle above the hip
constexpr float kWaistHalf = 12.f;     // px, the girdle's half width
constexpr float kHemHalf = 36.f;       // px, the hem's half width
constexpr float kHemWave = 3.f;        // px, the hem's ripple
constexpr int kGownFolds = 5;          // fold lines from the girdle to the hem
constexpr float kSleeveDrape = 30.f;   // px the bell sleeves hang below the forearm
constexpr float kArmR = 4.2f;          // px, upper arm radius (forearm a little less)

// The hem's height at x: a slow ripple that travels with the pose's wave.
float HemY(float x, float wave) {
    return kFeet.y - 2.f + std::sin(x * 0.16f + wave * kPi / 30.f) * kHemWave;
}

// A bell sleeve hanging from the forearm: it falls from the elbow-to-wrist
// stretch straight down (it is cloth), flaring toward its open end.
// The lowest point of a sleeve: the cloth gathers into a point below the
// forearm's outer part.
V2 SleeveTip(V2 elbow, V2 hand, float sway) {
    return Lerp(Lerp(elbow, hand, 0.1f), Lerp(elbow, hand, 0.8f), 0.7f) + V2{sway * 1.3f, kSleeveDrape * 1.15f};
}

Mask Sleeve(V2 elbow, V2 hand, float sway) {
    V2 a = Lerp(elbow, hand, 0.1f), b = Lerp(elbow, hand, 0.8f);
    // the open end flares; the lower edge sweeps down to a point and back up
    return Poly({a + V2{-1.f, -3.5f}, b + V2{1.f, -4.f}, b + V2{6.f + sway, 5.f},
                 b + V2{5.f + sway * 1.4f, kSleeveDrape * 0.7f}, SleeveTip(elbow, hand, sway),
                 Lerp(a, b, 0.3f) + V2{-3.f + sway, kSleeveDrape * 0.75f}, a + V2{-4.f, 2.f}});
}

void DrawArm(Canvas& c, const Palette& P, V2 sh, V2 elb, V2 hand, bool far, float wave) {
    const Ramp& skin = P.R("god.skin");
    const Ramp& robe = P.R("god.robe");
    const Ramp& gold = P.R("god.gold");
    const int shift = far ? -1 : 0;
    // the sleeve's drape swings a little with the wave, behind the arm's skin
    const float sway = std::sin(wave * kPi / 30.f) * 3.f;
    const Mask sleeve = Sleeve(elb, hand, sway);
    Paint(c, sleeve, robe, {shift, true, 0.35f, 0.62f});
    // a fold falls from the cuff to the point, and a gold hem runs along the lower edge
    const V2 a = Lerp(elb, hand, 0.1f), b = Lerp(elb, hand, 0.8f);
    const V2 tip = SleeveTip(elb, hand, sway);
    PaintFlat(c, Intersect(Capsule(Lerp(a, b, 0.55f) + V2{0, 3.f}, tip + V2{-1.f, -3.f}, 1.2f, 0.6f), sleeve),
              robe.c[far ? 0 : 1]);
    const V2 lowA = Lerp(a, b, 0.3f) + V2{-3.f + sway, kSleeveDrape * 0.75f};
    const V2 lowB = b + V2{5.f + sway * 1.4f, kSleeveDrape * 0.7f};
    PaintFlat(c, Intersect(Union(Capsule(lowA, tip, 1.1f, 1.1f), Capsule(tip, lowB, 1.1f, 1.1f)), sleeve), gold.c[far ? 1 : 2]);
    // the violet lining shows inside the open end
    PaintFlat(c, Intersect(Capsule(b + V2{4.5f + sway, 3.f}, lowB + V2{-1.f, -3.f}, 1.4f, 1.4f), sleeve),
              P.R("god.violet").c[far ? 1 : 2]);
    Paint(c, Capsule(sh, elb, kArmR + 0.6f, kArmR), skin, {shift, true, 0.25f, 0.7f});
    Paint(c, Capsule(elb, hand, kArmR, kArmR * 0.75f), skin, {shift, true, 0.25f, 0.7f});
    // the sleeve's open cuff round the forearm, with its gold rim
    V2 cuff = Lerp(elb, hand, 0.45f);
    Paint(c, Ellipse(cuff, 6.f, 5.f, std::atan2(hand.y - elb.y, hand.x - elb.x) * 180.f / kPi), robe, {shift, true});
    PaintFlat(c, Capsule(Lerp(elb, hand, 0.6f) + V2{0, -4.f}, Lerp(elb, hand, 0.6f) + V2{0, 4.f}, 1.f, 1.f), gold.c[2]);
    // a bracelet and a slender hand
    V2 d = Norm(hand - elb);
    PaintFlat(c, Capsule(hand - d * 2.5f + Perp(d) * 3.f, hand - d * 2.5f - Perp(d) * 3.f, 1.f, 1.f), gold.c[far ? 1 : 3]);
    Paint(c, Ellipse(hand + d * 2.f, 3.6f, 2.6f, std::atan2(d.y, d.x) * 180.f / kPi), skin, {shift, true, 0.3f, 0.75f});
    // a puffed cap on the shoulder
    Paint(c, Ellipse(sh + V2{0, 1.f}, 6.5f, 5.5f), robe, {shift, true, 0.3f, 0.7f});
    PaintFlat(c, Capsule(sh + V2{-5.f, 4.5f}, sh + V2{5.f, 4.5f}, 0.8f, 0.8f), gold.c[2]);
}

void DrawGown(Canvas& c, const Palette& P, const Skel& s, float wave) {
    const Ramp& robe = P.R("god.robe");
    const Ramp& gold = P.R("god.gold");
    const Ramp& violet = P.R("god.violet");
    const V2 waist = Lerp(s.hip, s.neck, kWaistUp);
    // the skirt: a bell from the girdle to a rippling hem
    std::vector<V2> bell;
    constexpr int kHemSteps = 24;
    // the cloth hugs the hips, then falls and flares to the hem
    const V2 hips = Lerp(waist, kFeet, 0.25f);
    const V2 knees = Lerp(waist, kFeet, 0.62f);
    bell.push_back(waist + V2{-kWaistHalf, 0});
    bell.push_back(waist + V2{kWaistHalf, 0});
    bell.push_back(hips + V2{kWaistHalf + 6.f, 0});
    bell.push_back(knees + V2{kHemHalf * 0.72f, 0});
    for (int i = 0; i <= kHemSteps; ++i) {
        float x = kFeet.x + kHemHalf - 2.f * kHemHalf * i / kHemSteps;
        bell.push_back({x, HemY(x, wave)});
    }
    bell.push_back(knees + V2{-kHemHalf * 0.72f, 0});
    bell.push_back(hips + V2{-kWaistHalf - 6.f, 0});
    Mask skirt = Poly(bell);
    Paint(c, skirt, robe, {0, true, 0.3f, 0.72f});
    // folds: soft shadow bands and lit ridges fanning out from the girdle
    for (int k = 0; k < kGownFolds; ++k) {
        float u = -1.f + 2.f * (k + 0.5f) / kGownFolds;
        V2 top = waist + V2{u * kWaistHalf * 0.7f, 4.f};
        float hx = kFeet.x + u * kHemHalf * 0.85f + std::sin(wave * kPi / 30.f + k) * 2.f;
        V2 bottom{hx, HemY(hx, wave) - 1.f};
        Mask shadow = Intersect(Poly({top, bottom + V2{-3.5f, 0}, bottom + V2{0.5f, 0}}), skirt);
        PaintFlat(c, shadow, u > 0.3f ? robe.c[0] : robe.c[1]);
        Mask ridge = Intersect(Poly({top + V2{1.f, 0}, bottom + V2{1.5f, 0}, bottom + V2{3.f, 0}}), skirt);
        PaintFlat(c, ridge, u < -0.3f ? robe.c[3] : robe.c[2]);
    }
    // the front panel: violet, edged in gold, from the girdle to the hem
    std::vector<V2> panel = {waist + V2{-4.f, 2.f}, waist + V2{4.f, 2.f}};
    for (float x : {kFeet.x + 12.f, kFeet.x + 6.f, kFeet.x, kFeet.x - 6.f, kFeet.x - 12.f})
        panel.push_back({x, HemY(x, wave) - 1.f});
    Mask front = Intersect(Poly(panel), skirt);
    Paint(c, front, violet, {1, false, 0.3f, 0.7f});
    Mask edge = Subtract(Intersect(Poly({waist + V2{-5.5f, 2.f}, waist + V2{5.5f, 2.f}, {kFeet.x + 14.f, kFeet.y}, {kFeet.x - 14.f, kFeet.y}}), skirt), front);
    PaintFlat(c, edge, gold.c[2]);
    // stars of gold thread down the panel
    for (int i = 1; i <= 4; ++i) {
        V2 q = Lerp(waist + V2{0, 6.f}, {kFeet.x, kFeet.y - 10.f}, i / 4.5f);
        PaintFlat(c, Poly({q + V2{0, -2.5f}, q + V2{1.2f, 0}, q + V2{0, 2.5f}, q + V2{-1.2f, 0}}), gold.c[3]);
    }
    // the hem: a gold band with a violet diamond every few pixels
    for (float x = kFeet.x - kHemHalf; x <= kFeet.x + kHemHalf; x += 1.f) {
        float y = HemY(x, wave);
        for (int dy = 1; dy <= 4; ++dy)
            if (skirt.At(static_cast<int>(x), static_cast<int>(y) - dy)) c.Set(static_cast<int>(x), static_cast<int>(y) - dy, dy == 4 ? gold.c[1] : gold.c[2]);
    }
    for (float x = kFeet.x - kHemHalf + 5.f; x < kFeet.x + kHemHalf - 3.f; x += 8.f) {
        V2 q{x, HemY(x, wave) - 2.5f};
        if (skirt.At(static_cast<int>(q.x), static_cast<int>(q.y))) PaintFlat(c, Intersect(Poly({q + V2{0, -1.6f}, q + V2{1.6f, 0}, q + V2{0, 1.6f}, q + V2{-1.6f, 0}}), skirt), violet.c[2]);
    }
}

void DrawBodice(Canvas& c, const Palette& P, const Skel& s) {
    const Ramp& robe = P.R("god.robe");
    const Ramp& gold = P.R("god.gold");
    const Ramp& skin = P.R("god.skin");
    const V2 waist = Lerp(s.hip, s.neck, kWaistUp);
    const V2 up = Norm(s.neck - s.hip), side = Perp(up);  // side: toward her front (+x)
    const V2 chest = Lerp(s.hip, s.neck, 0.72f);
    // a fitted bodice: narrow at the girdle, the chest a little forward
    Mask torso = Poly({waist - side * kWaistHalf, waist + side * kWaistHalf, chest + side * 14.f + V2{1.5f, 0},
                       s.neck + side * 11.f + up * -3.f, s.neck - side * 11.f + up * -3.f, chest - side * 13.f});
    Paint(c, torso, robe, {0, true, 0.3f, 0.7f});
    // the neckline: a V of skin down to the breast gem, edged with gold
    V2 gem = Lerp(s.hip, s.neck, 0.7f);
    Mask vee = Poly({s.neck + side * 7.f + up * -1.f, s.neck - side * 6.f + up * -1.f, gem + up * 3.f});
    Paint(c, vee, skin, {0, false, 0.3f, 0.8f});
    PaintFlat(c, Capsule(s.neck + side * 7.f + up * -1.f, gem + up * 3.f, 0.9f, 0.9f), gold.c[2]);
    PaintFlat(c, Capsule(s.neck - side * 6.f + up * -1.f, gem + up * 3.f, 0.9f, 0.9f), gold.c[2]);
    // the girdle: a gold band with a clasp, and two sash tails falling from it
    Paint(c, Capsule(waist - side * (kWaistHalf + 1.f), waist + side * (kWaistHalf + 1.f), 2.6f, 2.6f), gold, {0, false});
    PaintFlat(c, Ellipse(waist + side * 3.f, 3.2f, 3.6f), gold.c[3]);
    PaintFlat(c, Ellipse(waist + side * 3.f, 1.6f, 1.8f), P.R("god.violet").c[2]);
}

void DrawGoddessHead(Canvas& c, const Palette& P, const Skel& s, float blink) {
    const Ramp& skin = P.R("god.skin");
    const Ramp& hair = P.R("god.hair");
    const Ramp& gold = P.R("god.gold");
    const float R = 5.6f * 3.f;
    const V2 hc = s.head;
    // a slender neck
    Paint(c, Capsule(s.neck + V2{0, 2.f}, hc + V2{1.f, R * 0.6f}, 4.f, 3.6f), skin, {0, true, 0.2f, 0.8f});
    // hair behind the face: the crown of the head and the fall down the back
    Paint(c, Union(Ellipse(hc + V2{-3.f, -2.f}, R * 1.02f, R * 1.0f), Capsule(hc + V2{-8.f, 4.f}, hc + V2{-14.f, 30.f}, 9.f, 6.f)),
          hair, {-1, true, 0.25f, 0.7f});
    // the face, turned three quarters toward her front (+x): a soft oval and a chin
    Mask face = Union(Ellipse(hc + V2{2.5f, 1.f}, R * 0.74f, R * 0.86f), Ellipse(hc + V2{6.f, 9.f}, R * 0.38f, R * 0.36f));
    Paint(c, face, skin, {0, true, 0.25f, 0.86f});
    // eyes: almond whites, violet irises with a glint, a dark lash line above
    const Col eyeCol = P.C("god.eye");
    for (int i = 0; i < 2; ++i) {
        V2 e = hc + V2{i == 0 ? 8.5f : -1.f, 1.5f};
        const float w = i == 0 ? 3.4f : 2.8f;  // the far eye is foreshortened
        if (blink > 0.5f) {
            PaintFlat(c, Capsule(e + V2{-w, 0.5f}, e + V2{w, 0.5f}, 0.6f, 0.6f), skin.c[0]);
            continue;
        }
        PaintFlat(c, Ellipse(e, w, 1.9f), skin.c[3]);
        PaintFlat(c, Ellipse(e + V2{0.6f, 0.2f}, 1.7f, 1.8f), eyeCol);
        c.Set(static_cast<int>(e.x + 1.f), static_cast<int>(e.y - 0.6f), P.C("god.light"));
        PaintFlat(c, Capsule(e + V2{-w - 0.5f, -1.6f}, e + V2{w, -2.f}, 0.6f, 0.5f), P.R("god.violet").c[1]);
        // a fine brow above
        PaintFlat(c, Capsule(e + V2{-w + 0.5f, -5.f}, e + V2{w, -5.6f}, 0.5f, 0.5f), hair.c[0]);
    }
    // the nose's shadow and soft lips
    PaintFlat(c, Capsule(hc + V2{11.f, 3.5f}, hc + V2{11.5f, 7.f}, 0.6f, 0.6f), skin.c[1]);
    PaintFlat(c, Capsule(hc + V2{7.f, 10.5f}, hc + V2{10.5f, 10.f}, 0.9f, 0.8f), P.R("god.violet").c[3]);
    PaintFlat(c, Ellipse(hc + V2{2.f, 6.f}, 2.4f, 1.4f), Mix(skin.c[2], P.R("god.violet").c[3], 0.35f));  // a blush
    // bangs sweeping across the brow, and a lock falling in front of the shoulder
    Mask bangs = Union(Poly({hc + V2{-12.f, -9.f}, hc + V2{4.f, -17.f}, hc + V2{14.f, -9.f}, hc + V2{9.f, -4.f},
                             hc + V2{4.f, -7.f}, hc + V2{-2.f, -2.f}, hc + V2{-8.f, 4.f}}),
                       Capsule(hc + V2{-6.f, 2.f}, hc + V2{-3.f, 30.f}, 4.5f, 2.5f));
    Paint(c, bangs, hair, {0, true, 0.3f, 0.7f});
    for (int i = 0; i < 3; ++i)
        PaintFlat(c, Capsule(hc + V2{-4.f + i * 5.f, -12.f + i}, hc + V2{-6.f + i * 4.f, -4.f + i * 1.5f}, 0.5f, 0.5f), hair.c[1]);
    PaintFlat(c, Capsule(hc + V2{-4.f, 6.f}, hc + V2{-3.5f, 26.f}, 0.5f, 0.5f), hair.c[1]);
    // a gold circlet over the brow with a violet jewel
    Mask circlet = Subtract(Ellipse(hc + V2{1.f, -6.f}, R * 0.95f, R * 0.42f), Ellipse(hc + V2{1.f, -4.5f}, R * 0.95f, R * 0.36f));
    circlet = Intersect(circlet, Rect(hc.x - R, hc.y - R, 2 * R, R * 0.85f));
    Paint(c, circlet, gold, {0, false});
    V2 jewel = hc + V2{5.f, -12.5f};
    PaintFlat(c, Poly({jewel + V2{0, -3.5f}, jewel + V2{2.4f, 0}, jewel + V2{0, 3.f}, jewel + V2{-2.4f, 0}}), P.R("god.violet").c[2]);
    c.Set(static_cast<int>(jewel.x) - 1, static_cast<int>(jewel.y) - 1, P.R("god.violet").c[3]);
}

void DrawBody(Layers& L, const Palette& P, const Pose& p) {
    Skel s = GoddessSkel(p);
    const float wave = p.G("wave");
    float halo = p.G("halo");
    if (halo > 0) {
        Glow(L.fx, s.head, 26.f, WithAlpha(P.C("god.light"), 90), halo);
        Mask ring = Subtract(Ellipse(s.head + V2{-4, -4}, 24, 24), Ellipse(s.head + V2{-4, -4}, 21, 21));
        PaintFlat(L.body, ring, P.R("god.gold").c[2]);
    }
    Canvas& c = L.body;
    DrawArm(c, P, s.shF, s.elbF, s.handF, true, wave + 15.f);
    DrawGown(c, P, s, wave);
    DrawBodice(c, P, s);
    // a violet gem at the breast
    V2 gem = Lerp(s.hip, s.neck, 0.7f);
    PaintFlat(L.body, Ellipse(gem, 3.5f, 3.5f), P.R("god.violet").c[2]);
    L.body.Set(static_cast<int>(gem.x) - 1, static_cast<int>(gem.y) - 1, P.R("god.violet").c[3]);
    DrawGoddessHead(c, P, s, p.G("eyes", 1.f) < 0.5f ? 1.f : 0.f);
    DrawArm(c, P, s.shN, s.elbN, s.handN, false, wave);
    if (p.G("hand") > 0) Glow(L.fx, s.handN, 16.f, WithAlpha(P.C("god.light"), 200), p.G("hand"));
    if (p.G("fhand") > 0) Glow(L.fx, s.handF, 16.f, WithAlpha(P.C("god.light"), 200), p.G("fhand"));
    float fade = p.G("fade");
    if (fade > 0) {
        Tint(L.body, P.R("god.violet").c[1], fade);
        for (Col& q : L.body.px)
            if (q.a) q.a = static_cast<std::uint8_t>(255 * (1.f - fade * 0.5f));
    }
}

// wings spread from between the shoulders, flapping over 8 frames, and the
// long hair flowing from the head, both behind the body
void DrawWings(Layers& L, const Palette& P, int f, V2 shoulder, V2 head) {
    Canvas& c = L.body;
    float ph = f / 8.f * 2.f * kPi;
    float flap = std::sin(ph) * 12.f;
    const Ramp& wing = P.R("god.wing");
    for (int side = -1; side <= 1; side += 2) {
        // three rows of feathers, longest at the back
        for (int row = 0; row < 3; ++row) {
            int n = 7 - row;
            for (int i = 0; i < n; ++i) {
                float t = float(i) / (n - 1);
                float a = 180.f - side * (40.f + t * 80.f - flap * (0.5f + t));  // from up-out to out-down
                float len = (150.f - row * 38.f) * (0.55f + 0.45f * std::sin(t * kPi * 0.85f + 0.3f));
                V2 base = shoulder + V2{side * (10.f + row * 4.f), 6.f + row * 6.f};
                V2 tip = base + Dir(a) * len;
                V2 mid = Lerp(base, tip, 0.55f);
                float ang = std::atan2(tip.y - base.y, tip.x - base.x) * 180.f / kPi;
                Paint(c, Ellipse(mid, len * 0.5f, 9.f - row * 1.5f, ang), wing, {row == 0 ? -1 : 0});
            }
        }
        // a gold bone along the leading edge
        V2 b0 = shoulder + V2{side * 8.f, 4.f};
        V2 b1 = b0 + Dir(180.f - side * (45.f - flap * 0.4f)) * 70.f;
        V2 b2 = b1 + Dir(180.f - side * (85.f - flap)) * 60.f;
        Paint(c, Union(Capsule(b0, b1, 4.f, 3.f), Capsule(b1, b2, 3.f, 1.5f)), P.R("god.gold"));
    }
    // hair: a mane of five locks flowing down her back, each rippling on
    // its own beat and ending at its own length in a curled point
    const Ramp& hair = P.R("god.hair");
    Paint(c, Ellipse(head + V2{-3, -3}, 19, 19), hair, {0, true, 0.25f, 0.7f});
    constexpr int kLocks = 5, kSeg = 16;
    for (int lock = 0; lock < kLocks; ++lock) {
        const float u = static_cast<float>(lock) / (kLocks - 1);  // 0 outermost (back) .. 1 nearest the body
        const float length = 92.f + 30.f * std::sin(u * kPi);       // the middle locks reach furthest
        const float root = -14.f + 9.f * u, drift = 30.f - 12.f * u;
        std::vector<V2> edgeA, edgeB, spine;
        for (int k = 0; k <= kSeg; ++k) {
            float t = static_cast<float>(k) / kSeg;
            V2 q = head + V2{root - t * drift + std::sin(ph + t * 4.f + u * 2.f) * 7.f * t, -6.f + t * length};
            q.x += t * t * t * 8.f * std::sin(ph + u * 3.f);  // the tips curl
            float w = (6.5f - 5.f * t * t) * (1.f + 0.25f * std::sin(t * 9.f + u * 5.f));
            spine.push_back(q);
            edgeA.push_back(q + V2{-w, 0});
            edgeB.push_back(q + V2{w, 0});
        }
        std::vector<V2> outline = edgeA;
        for (int k = kSeg; k >= 0; --k) outline.push_back(edgeB[static_cast<size_t>(k)]);
        Paint(c, Poly(outline), hair, {lock < 2 ? -1 : 0, true, 0.3f, 0.68f});
        // a lit ridge down the lock and a shadow line beside it
        for (int k = 1; k <= kSeg - 2; ++k) {
            PaintFlat(c, Capsule(spine[static_cast<size_t>(k - 1)] + V2{-1.5f, 0}, spine[static_cast<size_t>(k)] + V2{-1.5f, 0}, 0.6f, 0.6f), hair.c[3]);
            PaintFlat(c, Capsule(spine[static_cast<size_t>(k - 1)] + V2{2.5f, 0}, spine[static_cast<size_t>(k)] + V2{2.5f, 0}, 0.5f, 0.5f), hair.c[1]);
        }
    }
    // glints drifting in the feathers
    Rng rng(static_cast<std::uint32_t>(300 + f));
    for (int i = 0; i < 10; ++i) {
        V2 q = shoulder + V2{rng.Range(-200, 200), rng.Range(-120, 60)};
        if (c.Opaque(static_cast<int>(q.x), static_cast<int>(q.y))) Star(L.fx, q, 3.f, P.C("fx.smearcore"), P.C("god.light"));
    }
}

// the energy whip: a lash from the hand sweeping out to the right
void DrawWhip(Layers& L, const Palette& P, int f, V2 hand) {
    if (f == 0 || f == 6) return;  // at rest the whip is not there
    const Ramp& beam = P.R("god.beam");
    // control shapes per frame: reach, droop, and how far above the hand it starts
    struct K {
        float reach, lift, curl;
    };
    const K keys[7] = {{0, 0, 0}, {120, -120, 1.0f}, {260, -60, 0.6f}, {400, 60, 0.1f}, {410, 90, -0.2f}, {220, 60, -0.6f}, {0, 0, 0}};
    const K& k = keys[f];
    std::vector<V2> pts;
    const int kSeg = 40;
    for (int i = 0; i <= kSeg; ++i) {
        float t = float(i) / kSeg;
        float x = hand.x + k.reach * t;
        float y = hand.y + k.lift * t + std::sin(t * kPi * 2.f + f) * 14.f * t + k.curl * 80.f * t * (1 - t);
        pts.push_back({x, y});
    }
    Mask lash = MakeMask(0, 0, 0, 0);
    for (int i = 0; i < kSeg; ++i) {
        float t = float(i) / kSeg;
        float r = 8.f - 5.5f * t;
        if (i % 3 == 0) Glow(L.fx, pts[static_cast<size_t>(i)], r * 3.5f, WithAlpha(P.R("god.violet").c[3], 90));
        lash = Union(lash, Capsule(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i) + 1], r, r - 0.1f));
    }
    Paint(L.body, lash, beam, {0, false, 0.4f, 0.8f});
    // the crack at the tip on the blow
    if (f == 3 || f == 4) Star(L.fx, pts.back(), 16.f, P.C("fx.smearcore"), P.R("god.violet").c[3], f * 20.f);
    if (f == 3) {
        // the lash's sweep
        for (int i = 4; i < kSeg; i += 2) {
            V2 q = pts[static_cast<size_t>(i)] + V2{0, 18.f};
            Glow(L.fx, q, 8.f, WithAlpha(P.R("god.beam").c[1], 60));
        }
    }
}

void DrawBeam(Layers& L, const Palette& P, int f) {
    const Ramp& beam = P.R("god.beam");
    float cx = kLw / 2.f;
    float thick[6] = {2.f, 9.f, 13.f, 11.f, 6.f, 2.f};
    float alpha[6] = {0.6f, 1.f, 1.f, 1.f, 0.7f, 0.35f};
    Rng rng(static_cast<std::uint32_t>(400 + f));
    Glow(L.fx, {cx, kLh - 10.f}, 60.f * alpha[f], WithAlpha(P.C("god.light"), 160));
    std::vector<V2> pts;
    for (int y = 0; y <= kLh - 4; y += 24) pts.push_back({cx + rng.Range(-16, 16), static_cast<float>(y)});
    pts.back() = {cx, static_cast<float>(kLh - 4)};
    // one mask per layer, so the joints of the zigzag do not blend twice
    Mask outer = MakeMask(0, 0, 0, 0), core = MakeMask(0, 0, 0, 0);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Glow(L.fx, pts[i], thick[f] * 3.f, WithAlpha(beam.c[0], static_cast<std::uint8_t>(60 * alpha[f])));
        outer = Union(outer, Capsule(pts[i], pts[i + 1], thick[f], thick[f]));
        core = Union(core, Capsule(pts[i], pts[i + 1], thick[f] * 0.45f, thick[f] * 0.45f));
    }
    BlendMask(L.fx, outer, WithAlpha(beam.c[1], static_cast<std::uint8_t>(230 * alpha[f])));
    BlendMask(L.fx, core, WithAlpha(beam.c[3], static_cast<std::uint8_t>(255 * alpha[f])));
    // side forks
    for (int i = 0; i < 4 && f > 0 && f < 5; ++i) {
        size_t at = 2 + static_cast<size_t>(rng.Next() % (pts.size() - 4));
        V2 a = pts[at];
        V2 b = a + V2{rng.Range(-40, 40), rng.Range(14, 40)};
        BlendMask(L.fx, Capsule(a, b, 2.f, 0.8f), WithAlpha(beam.c[2], static_cast<std::uint8_t>(220 * alpha[f])));
    }
    // the strike's splash on the ground
    if (f >= 1 && f <= 4) Star(L.fx, {cx, kLh - 6.f}, 20.f + f * 4.f, P.C("fx.smearcore"), beam.c[1]);
}

void DrawOrb(Layers& L, const Palette& P, int f) {
    V2 c{kOw / 2.f, kOh / 2.f};
    float t = (f + 1) / 6.f;
    float r = 6.f + 26.f * t;
    Glow(L.fx, c, r * 1.5f, WithAlpha(P.C("god.light"), 150));
    Paint(L.body, Ellipse(c, r, r), P.R("god.beam"), {0, true, 0.3f, 0.7f});
    // a violet core and a gold ring round it
    PaintFlat(L.body, Ellipse(c + V2{2, 2}, r * 0.35f, r * 0.35f), P.R("god.violet").c[2]);
    Mask ring = Subtract(Ellipse(c, r + 5, r + 5), Ellipse(c, r + 3, r + 3));
    PaintFlat(L.body, ring, P.R("god.gold").c[2]);
    for (int k = 0; k < 4; ++k) {
        V2 q = c + Dir(45.f + k * 90.f) * (r + 4);
        PaintFlat(L.body, Ellipse(q, 2.5f, 2.5f), P.R("god.gold").c[3]);
    }
    PaintFlat(L.body, Ellipse(c + V2{-r * 0.4f, -r * 0.4f}, r * 0.15f, r * 0.12f), P.C("fx.smearcore"));
}

void DrawBand(Layers& L, const Palette& P, int f) {
    // the visible band: rows 1-67, centred on row 34 (the orbs' height)
    const Ramp& beam = P.R("god.beam");
    const float mid = 34.f;
    for (int x = 0; x < kVw; ++x) {
        float ripple = std::sin(x * 0.045f + f * kPi / 2.f) * 3.f + std::sin(x * 0.013f - f * kPi / 2.f) * 2.f;
        float half = 14.f + ripple;
        for (int y = 1; y < 68; ++y) {
            float d = std::abs(y + 0.5f - mid);
            Col col{};
            if (d < half * 0.35f) col = beam.c[3];
            else if (d < half * 0.7f) col = beam.c[2];
            else if (d < half) col = WithAlpha(beam.c[1], 230);
            else if (d < half + 12.f) col = WithAlpha(P.R("god.violet").c[3], static_cast<std::uint8_t>(120 - (d - half) * 9));
            if (col.a) L.fx.Set(x, y, col);
        }
    }
    Rng rng(static_cast<std::uint32_t>(500 + f));
    for (int i = 0; i < 40; ++i) {
        V2 q{rng.Range(0, kVw), mid + rng.Range(-16, 16)};
        Star(L.fx, q, rng.Range(2, 5), P.C("fx.smearcore"), beam.c[2]);
    }
}

}  // namespace

void MakeGoddess(const Ctx& ctx) {
    PoseSet ps = ctx.LoadPoses("goddess");
    const Palette& P = ctx.pal;
    const std::vector<std::string> order = {"IDLE", "ATTACK_LIGHTNING", "ATTACK_CREATE_SPARK", "ATTACK_TRIGGER_SPARK",
                                            "ATTACK_WHIP", "DEATH"};
    DrawFn draw = [&](Layers& L, const Pose& p, int) { DrawBody(L, P, p); };
    Canvas body = RenderRows(ctx, ps, order, kBw, kBh, draw);
    SavePng(body, ctx.out + "/Sprites/Enemies/Goddess/Body 518x347.png");
    std::vector<RowInfo> rows;
    for (const std::string& n : order) rows.push_back({ps.Get(n).frames, {{kBw * 0.45f, kBh * 0.4f, kBw * 0.1f, kBh * 0.5f}}, n});
    WriteContact(ctx, "Goddess-Body", body, kBw, kBh, rows, {kBw / 2.f, kBh / 2.f});

    Skel rest = GoddessSkel(ps.Get("IDLE").Sample(0));
    Skel whipPose = GoddessSkel(ps.Get("ATTACK_WHIP").Sample(3));
    auto grid = [&](const std::string& path, const std::string& contact, int fw, int fh, int frames, int cols, int rate,
                    const std::function<void(Layers&, int)>& fn, bool outline) {
        Clip c;
        c.frames = frames;
        c.rate = rate;
        c.keys.push_back({});
        DrawFn d = [&](Layers& L, const Pose& p, int) { fn(L, p.frame); };
        Canvas sheet = RenderGrid(ctx, c, fw, fh, cols, d, outline);
        SavePng(sheet, ctx.out + path);
        WriteContact(ctx, contact, sheet, fw, fh, {{frames, {}, "ANIM"}}, {fw / 2.f, fh / 2.f}, frames);
        return c;
    };
    V2 shoulder = Lerp(rest.shN, rest.shF, 0.5f);
    Clip wings = grid("/Sprites/Enemies/Goddess/wings hair 518x347.png", "Goddess-Wings", kBw, kBh, 8, 4, 10,
                      [&](Layers& L, int f) { DrawWings(L, P, f, shoulder, rest.head); }, true);
    // the whip frame is centred 40 world px (13.3 frame px) above the body's centre
    V2 hand = whipPose.handN + V2{(kPw - kBw) / 2.f, (kPh - kBh) / 2.f + 40.f / 3.f};
    const Clip& whipBody = ps.Get("ATTACK_WHIP");
    Clip whip = grid("/Sprites/Enemies/Goddess/Attack_Whip 838x372.png", "Goddess-Whip", kPw, kPh, whipBody.frames, 4,
                     whipBody.rate, [&](Layers& L, int f) { DrawWhip(L, P, f, hand); }, true);
    Clip beam = grid("/Sprites/FX/beam 211x388.png", "Goddess-Beam", kLw, kLh, 6, 3, 12,
                     [&](Layers& L, int f) { DrawBeam(L, P, f); }, false);
    Clip orb = grid("/Sprites/FX/orb 100x100.png", "Goddess-Orb", kOw, kOh, 6, 3, 10,
                    [&](Layers& L, int f) { DrawOrb(L, P, f); }, true);
    Clip band = grid("/Sprites/FX/VerticalLaser.png", "Goddess-Band", kVw, kVh, 4, 1, 12,
                     [&](Layers& L, int f) { DrawBand(L, P, f); }, false);

    if (!ctx.contact.empty()) {
        // how the layers sit together in the game: wings, body, whip (40 px up)
        Canvas comp(kPw * 2, kPh);
        auto cut = [](const Canvas& sheet, int fw, int fh, int col, int row) {
            Canvas f(fw, fh);
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) f.Set(x, y, sheet.Get(col * fw + x, row * fh + y));
            return f;
        };
        Canvas wingsSheet = RenderGrid(ctx, wings, kBw, kBh, 4,
                                       [&](Layers& L, const Pose& p, int) { DrawWings(L, P, p.frame, shoulder, rest.head); }, true);
        Canvas whipSheet = RenderGrid(ctx, whip, kPw, kPh, 4, [&](Layers& L, const Pose& p, int) { DrawWhip(L, P, p.frame, hand); }, true);
        for (int panel = 0; panel < 2; ++panel) {
            int ox = panel * kPw;
            for (int y = 0; y < kPh; ++y)
                for (int x = 0; x < kPw; ++x) comp.Set(ox + x, y, ((x / 8 + y / 8) & 1) ? Col{60, 60, 80, 255} : Col{70, 70, 92, 255});
            int bx = ox + (kPw - kBw) / 2, by = static_cast<int>((kPh - kBh) / 2 + 40.f / 3.f);
            Canvas w = cut(wingsSheet, kBw, kBh, 0, 0);
            Canvas b = cut(body, kBw, kBh, panel == 0 ? 0 : 3, panel == 0 ? 0 : 4);
            for (int y = 0; y < kBh; ++y)
                for (int x = 0; x < kBw; ++x) {
                    if (panel == 0) comp.Blend(bx + x, by + y, w.Get(x, y));
                    comp.Blend(bx + x, by + y, b.Get(x, y));
                }
            if (panel == 1) {
                Canvas wp = cut(whipSheet, kPw, kPh, 3, 0);
                for (int y = 0; y < kPh; ++y)
                    for (int x = 0; x < kPw; ++x) comp.Blend(ox + x, y, wp.Get(x, y));
            }
        }
        SavePng(comp, ctx.contact + "/Goddess-Composite.png");
    }

    std::ostringstream o;
    o << "BODY :\nsize : (" << kBw << "," << kBh << ")\n\n";
    o << "IDLE | " << NbRate(ps.Get("IDLE")) << "\n";
    for (const char* n : {"ATTACK_LIGHTNING", "ATTACK_CREATE_SPARK", "ATTACK_TRIGGER_SPARK", "ATTACK_WHIP"})
        o << n << " | " << NbRate(ps.Get(n)) << " / DamageFrame : " << ps.Get(n).Extra("d") << "\n";
    o << "\n";
    auto section = [&](const char* title, int w, int h, const Clip& c) {
        o << title << " :\nsize : (" << w << "," << h << ")\nANIM | " << NbRate(c) << "\n\n";
    };
    section("WINGS", kBw, kBh, wings);
    section("WHIP", kPw, kPh, whip);
    section("LASER", kLw, kLh, beam);
    section("ORBES", kOw, kOh, orb);
    section("VERTICAL LASER", kVw, kVh, band);
    WriteText(ctx.out + "/Sprites/Enemies/Goddess/GoddessAnimData.txt", o.str());
}

}  // namespace art
