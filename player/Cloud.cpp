/*
 * Makes the short-lived clouds the hero can stand on in mid-air, ages them and removes them.
 * LoadCloudAssets must run first, since a new cloud copies its frame sizes and rates into its own
 * clips. TryCreateCloud decides whether one may appear; UpdateClouds then takes it from CREATION
 * through STATIC to DESTRUCTION and erases it when the last clip ends. Time, leaving the cloud or
 * dropping through it can each start the dissolving. One hit box in CloudSystem serves all clouds
 * and is moved to whichever is being measured.
 */
#include <cstdio>

#include "player/PlayerInternal.hpp"

namespace player {

namespace {

constexpr const char* kCloudTexturePath = "Assets/Sprites/Player/PlatformCapacity-SpriteSheet.png";
constexpr const char* kCloudAnimDataPath = "Assets/Sprites/Player/PlatformCapacityAnimData.txt";
constexpr const char* kCloudCreationSoundPath = "Assets/Sounds/SFX/Player/Capacity/CloudCreation.wav";
constexpr const char* kCloudDestructionSoundPath = "Assets/Sounds/SFX/Player/Capacity/CloudDestruction.wav";
constexpr float kCloudScale = 3.f;
const sf::Color kCloudHitBoxFill{255, 0, 0, 100};

// Dissolving: the DESTRUCTION clip is not restarted, it plays from wherever it
// stands (frame 0 for a cloud that never dissolved before).
void DissolveCloud(CloudSystem& system, Cloud& cloud)
{
    // UpdateClouds may call this again on every frame for a cloud that is already dissolving; the
    // test keeps the sound to the first call.
    if (cloud.state != CloudState::DESTRUCTION) {
        core::CreateSoundArray(system.destructionSound, false);
    }
    cloud.state = CloudState::DESTRUCTION;
}

void CreateCloud(Player& player, sf::Vector2f position)
{
    CloudSystem& system = player.cloud;
    Cloud cloud;
    if (system.hasTexture) {
        // The sprite points at the texture inside the player's CloudSystem, so that object must
        // stay where it is while clouds exist.
        cloud.sprite.setTexture(system.texture, true);
    }
    // A frame size of 0, 0 means no sheet data was read; the sprite then keeps the whole texture
    // as its rectangle.
    if (system.frameSize.x != 0 || system.frameSize.y != 0) {
        cloud.sprite.setTextureRect({0, 0, system.frameSize.x, system.frameSize.y});
    }
    cloud.sprite.setScale(kCloudScale, kCloudScale);
    // Top centre, in unscaled pixels. It reads the texture rectangle, so it has to follow
    // setTextureRect.
    cloud.sprite.setOrigin(static_cast<float>(cloud.sprite.getTextureRect().width) * 0.5f, 0.f);
    // The picture is raised by kCloudSpawnRise and CloudTopBounds adds the same amount back, which
    // leaves the top of the hit box at the requested position.
    cloud.sprite.setPosition(position.x, position.y - kCloudSpawnRise);
    cloud.state = CloudState::CREATION;
    const sf::Vector2u sheetSize = system.hasTexture ? system.texture.getSize() : sf::Vector2u{0u, 0u};
    // i is the CloudState value as well as the index into the counts and rates. STATIC alone
    // passes true at the end: it is left by its lifetime, while the other two wait for isFinished.
    for (int i = 0; i < kCloudStateCount; ++i) {
        // the clip's sprite stays null: clouds live in a vector, the sprite is
        // handed to UpdateAnimation each frame
        core::AnimClip clip = core::BuildClip(nullptr, system.frameSize, system.firstFrame, i,
                                              system.frameCounts[i], system.frameRates[i],
                                              i == static_cast<int>(CloudState::STATIC));
        clip.textureSize = sheetSize;  // cloud rows wrap
        cloud.clips[i] = clip;
    }
    cloud.lifetime = core::Timer{0.f, kCloudLifetime};
    system.clouds.push_back(std::move(cloud));
    core::CreateSoundArray(system.creationSound, false);
}

// Stops the fall so the hero rests on the new cloud, blocks a second one through cloudBlocked, and
// drops a pending jump request so it isn't carried out from the cloud.
void CreateCloudAtPlayer(Player& player)
{
    CreateCloud(player, player.sprite.getPosition());
    player.body.velocity.y = 0.f;
    player.body.cloudBlocked = true;
    player.body.jumpRequested = false;
}

}  // namespace

namespace detail {

void LoadCloudAssets(Player& player)
{
    CloudSystem& system = player.cloud;
    // Living clouds carry clips built from the previous sheet values, so they go before new ones
    // are read.
    system.clouds.clear();
    system.hasTexture = system.texture.loadFromFile(kCloudTexturePath);
    if (!system.hasTexture) {
        std::printf("\nerror function CreateSprite : no texture\n");
    }

    // Values that cannot be read keep their previous ones (no presets here).
    auto reader = core::AnimDataReader::Open(kCloudAnimDataPath);
    if (!reader) {
        std::printf("FILE [Assets/Sprites/Player/PlatformCapacityAnimData.txt] Cant' be open");
    } else {
        reader->Match("size : (%d,%d)\n", {&system.frameSize.x, &system.frameSize.y});
        reader->Match("first Frame Position : (%d,%d)\n\n", {&system.firstFrame.x, &system.firstFrame.y});
        reader->Match("CREATION | NbFrame : %d / FrameRate : %d\n", {&system.frameCounts[0], &system.frameRates[0]});
        reader->Match("STATIC | NbFrame : %d / FrameRate : %d\n\n", {&system.frameCounts[1], &system.frameRates[1]});
        reader->Match("DESTRUCTION | NbFrame : %d / FrameRate : %d\n\n",
                      {&system.frameCounts[2], &system.frameRates[2]});
        // Copied back after the check, so the clips and the hit box below use the values the check
        // leaves.
        core::SheetHeader header{system.frameSize, system.firstFrame};
        core::CheckSheetHeader(*reader, header);
        system.frameSize = header.frameSize;
        system.firstFrame = header.firstFrame;
        constexpr const char* kCloudClipLabels[] = {"CREATION", "STATIC", "DESTRUCTION"};
        for (std::size_t clip = 0; clip < std::size(kCloudClipLabels); ++clip) {
            core::CheckClipValues(*reader, kCloudClipLabels[clip], system.frameCounts[clip], system.frameRates[clip]);
        }
    }

    // Size and origin are in unscaled frame pixels and grow by 3 with the sprite. A 64 px frame
    // with a factor of 0.5 would give a box 32 wide with its origin at 16, covering 96 world px.
    const float fw = static_cast<float>(system.frameSize.x);
    const float fh = static_cast<float>(system.frameSize.y);
    system.hitBox.setSize({kCloudHitBoxFactor * fw, kCloudHitBoxFactor * fh});
    system.hitBox.setOrigin(kCloudHitBoxFactor * fw * 0.5f, 0.f);
    system.hitBox.setFillColor(kCloudHitBoxFill);
    system.hitBox.setPosition(0.f, 0.f);
    system.hitBox.setScale(kCloudScale, kCloudScale);

    core::LoadSoundArray(system.creationSound, kCloudCreationSoundPath, kPlayerSoundVolume, false, core::SoundType::SOUND_EFFECT,
                         false);
    core::LoadSoundArray(system.destructionSound, kCloudDestructionSoundPath, kPlayerSoundVolume, false,
                         core::SoundType::SOUND_EFFECT, false);
}

// Moves the shared box and leaves it at this cloud, which DrawClouds relies on. The returned
// rectangle is a copy and stays valid after the next call.
sf::FloatRect CloudTopBounds(Player& player, const Cloud& cloud)
{
    sf::RectangleShape& box = player.cloud.hitBox;
    box.setPosition(cloud.sprite.getPosition() + sf::Vector2f{0.f, kCloudSpawnRise});
    return box.getGlobalBounds();
}

void UpdateClouds(Player& player, const PlayerInput& input, float dt)
{
    CloudSystem& system = player.cloud;
    auto& clouds = system.clouds;

    // Backwards, so that an erase shifts only clouds already handled. A new state takes effect on
    // the next frame, when its own clip is picked.
    for (int i = static_cast<int>(clouds.size()) - 1; i >= 0; --i) {
        Cloud& cloud = clouds[i];
        core::AnimClip& clip = cloud.clips[static_cast<int>(cloud.state)];
        core::UpdateAnimation(clip, cloud.sprite, dt);
        switch (cloud.state) {
        case CloudState::CREATION:
            if (clip.isFinished) {
                cloud.state = CloudState::STATIC;
            }
            break;
        case CloudState::STATIC:
            // The lifetime runs in STATIC alone; the time the CREATION clip takes isn't counted.
            cloud.lifetime.Advance(dt);
            if (cloud.lifetime.HasRunOut()) {
                DissolveCloud(system, cloud);
            }
            break;
        case CloudState::DESTRUCTION:
            if (clip.isFinished) {
                // cloud and clip are dead references after this, so nothing in the pass may use
                // them.
                clouds.erase(clouds.begin() + i);
            }
            break;
        }
    }

    core::UpdateSoundArray(system.creationSound, {0.f, 0.f});
    core::UpdateSoundArray(system.destructionSound, {0.f, 0.f});

    // leaving a cloud by jumping, walking off it or falling past it dissolves it
    if (!clouds.empty() && !IsStanding(player)) {
        const sf::FloatRect h = HitBoxBounds(player);
        for (int i = static_cast<int>(clouds.size()) - 1; i >= 0; --i) {
            if (!h.intersects(CloudTopBounds(player, clouds[i]))) {
                DissolveCloud(system, clouds[i]);
            }
        }
    }

    // Down with jump raises isDropping only if a cloud exists. The flag then keeps dissolving
    // clouds on later frames, after the keys are released, for as long as it stays set.
    for (int i = static_cast<int>(clouds.size()) - 1; i >= 0; --i) {
        if (input.down && input.jump) {
            player.isDropping = true;
            DissolveCloud(system, clouds[i]);
        } else if (player.isDropping) {
            DissolveCloud(system, clouds[i]);
        }
    }
}

void DrawClouds(Player& player, sf::RenderTarget& target, bool debugView)
{
    for (const Cloud& cloud : player.cloud.clouds) {
        target.draw(cloud.sprite);
        if (debugView) {
            // Called for its side effect of moving the box; the result isn't needed.
            CloudTopBounds(player, cloud);
            target.draw(player.cloud.hitBox);
        }
    }
}

}  // namespace detail

// A dissolving cloud doesn't count, so the list can hold several of those but at most one that is
// forming or standing.
void TryCreateCloud(Player& player)
{
    if (detail::IsStanding(player) || !detail::HasCloudAbility() || player.body.cloudBlocked) {
        return;
    }
    for (const Cloud& cloud : player.cloud.clouds) {
        if (cloud.state != CloudState::DESTRUCTION) {
            return;
        }
    }
    CreateCloudAtPlayer(player);
}

}  // namespace player
