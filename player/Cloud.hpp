#pragma once
// Cloud platforms: with the cloud ability the hero conjures a small cloud under
// its feet in mid-air. It forms, holds the hero for 3 s and dissolves; it also
// dissolves as soon as the hero is in the air without touching it, on DOWN +
// JUMP, and while the hero drops through a platform.

#include <array>
#include <vector>
#include <SFML/Graphics.hpp>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "core/Timer.hpp"

namespace player {

enum class CloudState : int { CREATION = 0, STATIC = 1, DESTRUCTION = 2 };
inline constexpr int kCloudStateCount = 3;

inline constexpr float kCloudLifetime = 3.f;      // s of STATIC before it dissolves
inline constexpr float kCloudSpawnRise = 15.f;    // px: the sprite sits this far above the feet
inline constexpr float kCloudHitBoxFactor = 0.7f; // of the frame, both ways

struct Cloud {
    sf::Sprite sprite;  // top-centre origin
    CloudState state = CloudState::CREATION;
    std::array<core::AnimClip, kCloudStateCount> clips{};  // sprite is passed explicitly (vector storage)
    core::Timer lifetime{0.f, kCloudLifetime};
};

// The module-level cloud assets and the live clouds. The texture lives in the
// Player record, which never moves, so cloud sprites may point at it.
struct CloudSystem {
    sf::Texture texture;  // "Assets/Sprites/Player/PlatformCapacity-SpriteSheet.png"
    bool hasTexture = false;
    sf::Vector2i frameSize{};
    sf::Vector2i firstFrame{};
    std::array<int, kCloudStateCount> frameCounts{};
    std::array<int, kCloudStateCount> frameRates{};
    sf::RectangleShape hitBox;  // the walkable top; placed per cloud, scale 3
    core::SoundArray creationSound;
    core::SoundArray destructionSound;
    std::vector<Cloud> clouds;
};

}  // namespace player
