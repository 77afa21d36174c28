#pragma once
// Whether the frames the game computes are also shown. The headless runner
// and the in-process tests turn this off: every scene still updates exactly
// as in the game, but pictures only a player would see (the room-loading
// spinner, which the loader presents between layers) are skipped. The frame
// loop itself asks AppWindow::headless.

namespace core {

void SetPresenting(bool presenting);
bool IsPresenting();

}  // namespace core
