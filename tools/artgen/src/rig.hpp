// A side-view humanoid puppet: proportions + a pose give joint positions in
// frame pixels. Legs are placed by two-bone IK from foot targets (so feet stay
// planted), arms and weapons by absolute angles (Dir convention: 0 down, 90
// forward, 180 up). The drawing of clothes and faces is each character's own.
#pragma once

#include "data.hpp"
#include "gfx.hpp"

namespace art {

struct Build {
    float thigh = 12, shin = 11;    // leg bones
    float ankleUp = 2;              // ankle height above the sole
    float torso = 17;               // hip to neck
    float neckToHead = 7;           // neck to head centre
    float upperArm = 9, foreArm = 8;
    float shoulderDown = 2;         // shoulder below the neck
    float hipSpread = 1.5f;         // near/far hip offset along x
};

struct Skel {
    int dir = 1;         // +1 faces +x in the frame, -1 faces -x
    V2 origin;           // feet centre on the ground
    V2 hip, neck, head;
    V2 kneeN, ankleN, toeN, kneeF, ankleF, toeF;
    V2 shN, elbN, handN, shF, elbF, handF;
    float torDeg = 0;    // torso lean (local, + forward)
    float headDeg = 0;
    float rot = 0;       // whole-body turn (degrees, about pivot)
    V2 pivot;            // local pivot of the turn
    // local point (x forward, y down, from the feet centre) to frame pixels
    V2 T(V2 local) const;
    // a local direction angle turned into a frame direction vector
    V2 D(float deg) const;
    // frame direction angle (Dir convention) of a local angle
    float A(float deg) const;
};

// Pose keys: bx by (hip offset), tor, head, rot (whole-body turn about rx ry),
// nfx nfy ffx ffy (near/far ankle: x forward, y up from the ground),
// nua nfa fua ffa (near/far upper and fore arm angles).
Skel Solve(const Build& b, const Pose& p, V2 origin, int dir);

// Draw helpers in frame pixels
Mask Limb(V2 a, V2 b, float r0, float r1);
V2 Perp(V2 d);  // d turned +90 degrees
V2 Norm(V2 d);

}  // namespace art
