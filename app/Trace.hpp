#pragma once
// The per-frame trace of the scripted runner: one JSON object per frame, so
// that a whole run can be checked from the outside. Every module that wants
// its state in the trace adds its fields in BuildFrameTrace (app/Trace.cpp),
// under the names the game uses (roomId, hero, view, camera, money, ...).
#include <nlohmann/json.hpp>

namespace app {

struct AppWindow;

nlohmann::json BuildFrameTrace(int frame, const AppWindow& app);

}  // namespace app
