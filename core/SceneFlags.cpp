/*
 * Defines the one shared copy of these flags, all starting false.
 */
#include "core/SceneFlags.hpp"

namespace core {

OverlayFlags overlayFlags;
bool showHitboxes = false;

}  // namespace core
