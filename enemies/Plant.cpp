#include "enemies/Plant.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "enemies/Enemies.hpp"

namespace enemies {

namespace {

constexpr const char* kTexturePath = "Assets/Sprites/Enemies/Plant/PlantTrap.png";
constexpr const char* kAnimDataPath = "Assets/Sprites/Enemies/Plant/PlantAnimData.txt";
constexpr const char* kAttackSoundPath = "Assets/Sounds/SFX/Enemy/Plant/Plant_Attack.wav";
constexpr const char* kCloseSoundPath = "Assets/Sounds/SFX/Enemy/Plant/Plant_Close.wav";
constexpr float kSoundVolume = 100.f;

constexpr const char* kClipLabel[kPlantStateCount] = {"IDLE", "ATTACK", "CLOSE"};
constexpr bool kClipLoops[kPlantStateCount] = {true, false, false};

const sf::Color kHitBoxFill(0, 0, 100, 100);

struct PlantModule {
    std::unique_ptr<sf::Texture> texture;
    std::vector<std::unique_ptr<Plant>> plants;  // in place: clips point at sprites
};

PlantModule module;

void EnterState(Plant& plant, PlantState state, core::SoundArray* sound)
{
    plant.state = state;
    plant.canHit = true;
    if (sound != nullptr)
        core::CreateSoundArray(*sound, true);
}

}  // namespace

void LoadPlantAssets()
{
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromFile(kTexturePath))
        module.texture = std::move(texture);
    else
        module.texture.reset();
    ClearPlants();
}

void DestroyPlantAssets()
{
    ClearPlants();
    module.texture.reset();
}

std::optional<PlantAnimData> ReadPlantAnimData()
{
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(kAnimDataPath);
    if (!reader)
        return std::nullopt;
    PlantAnimData data;
    core::SheetHeader header;
    core::ReadSheetHeader(*reader, header);
    data.frameSize = header.frameSize;
    data.firstFrame = header.firstFrame;
    for (int s = 0; s < kPlantStateCount; ++s) {
        if (static_cast<PlantState>(s) == PlantState::ATTACK) {
            core::ReadClipLine(*reader, kClipLabel[s], data.frameCounts[s], data.frameRates[s],
                               " / Damage Frame : %d", {&data.attackDamageFrame});
        } else {
            core::ReadClipLine(*reader, kClipLabel[s], data.frameCounts[s], data.frameRates[s]);
        }
    }
    return data;
}

Plant& AddPlantRecord(sf::Vector2f position, int containerId, const std::optional<PlantAnimData>& data,
                      bool loadSounds)
{
    auto plant = std::make_unique<Plant>();

    if (module.texture)
        plant->sprite.setTexture(*module.texture);
    else
        std::printf("\nerror function CreateSprite : no texture\n");
    // The rectangle shows until the first animation update; the anchor sits
    // 124.1 px down the frame, so the roots hang below the floor line.
    plant->sprite.setTextureRect({0, 0, kPlantFrameWidth, kPlantFrameHeight});
    plant->sprite.setScale(kPlantScale, kPlantScale);
    plant->sprite.setOrigin(kPlantOrigin);
    plant->sprite.setPosition(position);

    if (loadSounds) {
        core::LoadSoundArray(plant->attackSound, kAttackSoundPath, kSoundVolume, false,
                             core::SoundType::SOUND_EFFECT, false);
        core::LoadSoundArray(plant->closeSound, kCloseSoundPath, kSoundVolume, false,
                             core::SoundType::SOUND_EFFECT, false);
    }
    plant->hitBox.setSize({0.f, 0.f});
    plant->hitBox.setScale(kPlantScale, kPlantScale);
    plant->hitBox.setFillColor(kHitBoxFill);
    plant->hitBox.setPosition(position);

    plant->state = PlantState::IDLE;
    plant->canHit = false;
    plant->containerId = containerId;
    plant->damageFrames = {};
    if (data) {
        // Rows below each other from the first frame; the clips wrap by the
        // sheet's width.
        for (int s = 0; s < kPlantStateCount; ++s) {
            plant->clips[s] = core::BuildClip(&plant->sprite, data->frameSize, data->firstFrame, s,
                                              data->frameCounts[s], data->frameRates[s], kClipLoops[s]);
        }
        plant->damageFrames[static_cast<int>(PlantState::ATTACK)] = data->attackDamageFrame;
    }
    // Without the file the clips stay empty (no sprite): nothing animates, and
    // a bite once started never ends and never hurts.

    module.plants.push_back(std::move(plant));
    return *module.plants.back();
}

void AddPlant(sf::Vector2f position, int containerId)
{
    try {
        AddPlantRecord(position, containerId, ReadPlantAnimData());
    } catch (const std::bad_alloc&) {
        // the list could not grow: nothing is added
    }
}

void ClearPlants() { module.plants.clear(); }

int GetPlantCount() { return static_cast<int>(module.plants.size()); }

Plant& GetPlant(int index) { return *module.plants[static_cast<std::size_t>(index)]; }

void UpdatePlant(Plant& plant, float dt, sf::Vector2f target)
{
    const sf::Vector2f p = plant.sprite.getPosition();
    const bool heroNear = std::fabs(p.x - target.x) < kPlantBiteRangeX && std::fabs(p.y - target.y) < kPlantBiteRangeY;
    const auto bite = [&] {
        if (heroNear) {
            EnterState(plant, PlantState::ATTACK, &plant.attackSound);
            ArmTell(plant.tell);
        }
    };

    switch (plant.state) {
    case PlantState::ATTACK: {
        core::AnimClip& clip = plant.clips[static_cast<int>(PlantState::ATTACK)];
        if (clip.isFinished) {
            core::RestartClip(clip);
            EnterState(plant, PlantState::CLOSE, &plant.closeSound);
        }
        break;
    }
    case PlantState::CLOSE: {
        core::AnimClip& clip = plant.clips[static_cast<int>(PlantState::CLOSE)];
        if (clip.isFinished) {
            core::RestartClip(clip);
            EnterState(plant, PlantState::IDLE, nullptr);
        }
        // A hero still near cuts the closing short; the CLOSE clip then
        // resumes where it stopped the next time the plant closes.
        bite();
        break;
    }
    case PlantState::IDLE:
        bite();
        break;
    }

    plant.hitBox.setPosition(plant.sprite.getPosition());
    core::AnimClip& clip = plant.clips[static_cast<int>(plant.state)];
    if (clip.sprite != nullptr)
        core::UpdateAnimation(clip, plant.sprite, dt);
    // its attack sound already starts with the rearing back
    UpdateTell(plant.tell, plant.state == PlantState::ATTACK ? 0.f : kTellAtOnce, kTellAtOnce, nullptr, dt);
    core::UpdateSoundArray(plant.attackSound, plant.sprite.getPosition());
    core::UpdateSoundArray(plant.closeSound, plant.sprite.getPosition());
}

void UpdatePlants(float dt, sf::Vector2f target)
{
    for (const std::unique_ptr<Plant>& plant : module.plants) {
        if (!IsInActivityRange(target, plant->sprite.getPosition()))
            continue;  // keeps its state and frame
        UpdatePlant(*plant, dt, target);
    }
}

void DrawPlants(sf::RenderTarget& target, bool showHitboxes)
{
    for (const std::unique_ptr<Plant>& plant : module.plants) {
        target.draw(plant->sprite);
        DrawTellGlint(target, plant->sprite, plant->tell);
        if (showHitboxes)
            target.draw(plant->hitBox);
    }
}

sf::FloatRect ComputePlantAttackBox(const Plant& plant, sf::RectangleShape& box)
{
    const sf::FloatRect b = plant.sprite.getGlobalBounds();
    box.setScale(1.f, 1.f);
    box.setSize({kPlantBiteWidthFactor * b.width, b.height / kPlantBiteHeightDivisor});
    box.setPosition(b.left + kPlantBiteLeftFactor * b.width, b.top + b.height / kPlantBiteTopDivisor);
    box.setOrigin(0.f, 0.f);
    return box.getGlobalBounds();
}

bool IsPlantAttackActive(const Plant& plant)
{
    const int s = static_cast<int>(plant.state);
    return plant.canHit && static_cast<int>(plant.clips[s].currentFrame) + 1 == plant.damageFrames[s];
}

}  // namespace enemies
