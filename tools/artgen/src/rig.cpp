/*
 * Turns a pose's named angles and offsets into joint positions. Solve lays out the skeleton in
 * local space (x forward, y down, ground at y 0): Ik finds the knees between hips and given
 * ankles, while spine and arms are chained outward from the hip. Each joint then goes through
 * Skel::T, which reads dir, origin, rot and pivot, so those must be filled first.
 */
#include "rig.hpp"

#include <algorithm>

namespace art {

V2 Norm(V2 d) {
    float l = Len(d);
    // A vector too short to have a direction becomes straight down, so Ik still gets a unit vector
    // when hip and ankle coincide.
    return l > 1e-5f ? d * (1.f / l) : V2{0, 1};
}
V2 Perp(V2 d) { return {-d.y, d.x}; }

V2 Skel::T(V2 l) const {
    float c = std::cos(Rad(rot)), s = std::sin(Rad(rot));
    // turn about the hip pivot in local space (positive = forward roll)
    V2 piv = pivot;
    V2 q = l - piv;
    V2 r{q.x * c - q.y * s, q.x * s + q.y * c};
    r = r + piv;
    return {origin.x + dir * r.x, origin.y + r.y};
}

V2 Skel::D(float deg) const {
    V2 d = Dir(deg);
    float c = std::cos(Rad(rot)), s = std::sin(Rad(rot));
    V2 r{d.x * c - d.y * s, d.x * s + d.y * c};
    return {dir * r.x, r.y};
}

float Skel::A(float deg) const {
    V2 d = D(deg);
    return std::atan2(d.x, d.y) * 180.f / kPi;
}

static V2 Ik(V2 hip, V2 ankle, float l1, float l2) {
    V2 d = ankle - hip;
    // Bones of 12 and 11 give a range of 1.01 to 22.99, which keeps the triangle open and the
    // divisor below above zero.
    float dist = std::clamp(Len(d), std::abs(l1 - l2) + 0.01f, l1 + l2 - 0.01f);
    V2 u = Norm(d);
    // Law of cosines: the angle at the hip between the thigh and the line to the ankle.
    float a = std::acos(std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.f, 1.f));
    // knee bends forward (+x): turn u toward +x
    float c = std::cos(a), s = std::sin(a);
    V2 k1{u.x * c - u.y * s, u.x * s + u.y * c};
    V2 k2{u.x * c + u.y * s, -u.x * s + u.y * c};
    V2 k = k1.x > k2.x ? k1 : k2;
    return hip + k * l1;
}

Skel Solve(const Build& b, const Pose& p, V2 origin, int dir) {
    Skel s;
    s.dir = dir;
    s.origin = origin + V2{dir * p.G("tx"), p.G("ty")};
    s.rot = p.G("rot");
    s.torDeg = p.G("tor");
    s.headDeg = p.G("head");
    float legLen = b.thigh + b.shin;
    V2 hip{p.G("bx"), -(legLen + b.ankleUp - 0.6f) + p.G("by")};
    s.pivot = {p.G("rx", hip.x), p.G("ry", hip.y)};
    V2 neck = hip + Dir(180 + s.torDeg) * b.torso;
    // The head follows 0.6 of the lean: a torso at 20 degrees tilts it by 12 before its own angle
    // is added.
    V2 head = neck + Dir(180 + s.torDeg * 0.6f + s.headDeg) * b.neckToHead;
    V2 hipN = hip + V2{b.hipSpread * 0.5f, 0}, hipF = hip - V2{b.hipSpread * 0.5f, 0};
    V2 ankN{p.G("nfx", 2), -b.ankleUp - p.G("nfy")};
    V2 ankF{p.G("ffx", -2), -b.ankleUp - p.G("ffy")};
    V2 kneeN = Ik(hipN, ankN, b.thigh, b.shin);
    V2 kneeF = Ik(hipF, ankF, b.thigh, b.shin);
    // the sole stays level unless the key tilts it (toe down when pushing off)
    V2 toeN = ankN + Dir(90 + p.G("ntoe")) * 4.f;
    V2 toeF = ankF + Dir(90 + p.G("ftoe")) * 4.f;
    V2 sh = neck + Dir(s.torDeg) * b.shoulderDown;
    V2 shN = sh + V2{0.5f, 0}, shF = sh - V2{1.5f, 0};
    V2 elbN = shN + Dir(p.G("nua", 10)) * b.upperArm;
    V2 handN = elbN + Dir(p.G("nfa", 30)) * b.foreArm;
    V2 elbF = shF + Dir(p.G("fua", -10)) * b.upperArm;
    V2 handF = elbF + Dir(p.G("ffa", 10)) * b.foreArm;
    s.hip = s.T(hip);
    s.neck = s.T(neck);
    s.head = s.T(head);
    s.kneeN = s.T(kneeN);
    s.ankleN = s.T(ankN);
    s.toeN = s.T(toeN);
    s.kneeF = s.T(kneeF);
    s.ankleF = s.T(ankF);
    s.toeF = s.T(toeF);
    s.shN = s.T(shN);
    s.elbN = s.T(elbN);
    s.handN = s.T(handN);
    s.shF = s.T(shF);
    s.elbF = s.T(elbF);
    s.handF = s.T(handF);
    return s;
}

Mask Limb(V2 a, V2 b, float r0, float r1) { return Capsule(a, b, r0, r1); }

}  // namespace art
