#include "enemies/Plant.hpp"

#include <cmath>
#include <memory>
#include <optional>

#include "core/Factories.hpp"
#include "enemies/Enemies.hpp"

namespace enemies {

namespace {

constexpr const char* kTexturePath = "Assets/Sprites/Enemies/Plant/PlantTrap.png";
constexpr const char* kAnimDataPath = "Assets/Sprites/Enemies/Plant/PlantAnimData.txt";
constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/Plant/";
constexpr std::array<const char*, kPlantStateCount> kClipLabel = {"IDLE", "ATTACK", "CLOSE"};
constexpr std::array<bool, kPlantStateCount> kClipLoops = {true, false, false};

const sf::Color kHitBoxFill(0, 0, 100, 100);

struct PlantModule {
    std::unique_ptr<sf::Texture> texture;
};

PlantModule module;

void EnterState(Plant& plant, PlantState state, core::SoundArray* sound)
{
    plant.body.state = state;
    plant.body.canHit = true;
    if (sound != nullptr)
        core::CreateSoundArray(*sound, true);
}

}  // namespace

void LoadPlantAssets()
{
    module.texture = core::LoadTexture(kTexturePath);
    ClearEnemyList<Plant>();
}

void DestroyPlantAssets()
{
    ClearEnemyList<Plant>();
    module.texture.reset();
}

std::optional<PlantAnimData> ReadPlantAnimData()
{
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(kAnimDataPath);
    if (!reader)
        return std::nullopt;
    PlantAnimData data;
    ReadSheetSize(*reader, data.frameSize, data.firstFrame);
    ReadClipRows(*reader, kClipLabel, data,
                 {{static_cast<int>(PlantState::ATTACK), " / Damage Frame : %d", {&data.attackDamageFrame}}});
    return data;
}

Plant& AddPlantRecord(sf::Vector2f position, int containerId, const std::optional<PlantAnimData>& data,
                      bool loadSounds)
{
    auto plant = std::make_unique<Plant>();
    EnemyBody<PlantState>& body = plant->body;
    // The rectangle shows until the first animation update; the anchor sits
    // 124.1 px down the frame, so the roots hang below the floor line.
    SetUpSheetSprite(body.sprite, module.texture.get(), {kPlantFrameWidth, kPlantFrameHeight}, {0.f, 0.f},
                     kPlantScale, position);
    body.sprite.setOrigin(kPlantOrigin);  // a fixed point of the frame, not a share of it
    if (loadSounds)
        LoadEnemySounds(kSoundFolder,
                        {{&plant->attackSound, "Plant_Attack.wav"}, {&plant->closeSound, "Plant_Close.wav"}},
                        false);
    body.hitBox.setSize({0.f, 0.f});
    body.hitBox.setScale(kPlantScale, kPlantScale);
    body.hitBox.setFillColor(kHitBoxFill);
    body.hitBox.setPosition(position);
    body.containerId = containerId;
    if (data) {
        // Rows below each other from the first frame; the clips wrap by the
        // sheet's width.
        BuildClips(plant->clips, &body.sprite, *data, kClipLoops);
        plant->damageFrames[static_cast<int>(PlantState::ATTACK)] = data->attackDamageFrame;
    }
    // Without the file the clips stay empty (no sprite): nothing animates, and
    // a bite once started never ends and never hurts.

    return KeepEnemy(std::move(plant));
}

void AddPlant(sf::Vector2f position, int containerId) { AddPlantRecord(position, containerId, ReadPlantAnimData()); }

void UpdateEnemy(Plant& plant, float dt, sf::Vector2f target)
{
    const sf::Vector2f p = plant.body.sprite.getPosition();
    const bool heroNear = std::fabs(p.x - target.x) < kPlantBiteRangeX && std::fabs(p.y - target.y) < kPlantBiteRangeY;
    const auto bite = [&] {
        if (heroNear) {
            EnterState(plant, PlantState::ATTACK, &plant.attackSound);
            ArmTell(plant.tell);
        }
    };

    switch (plant.body.state) {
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

    plant.body.hitBox.setPosition(plant.body.sprite.getPosition());
    core::AnimClip& clip = plant.clips[static_cast<int>(plant.body.state)];
    if (clip.sprite != nullptr)
        core::UpdateAnimation(clip, plant.body.sprite, dt);
    // its attack sound already starts with the rearing back
    UpdateTell(plant.tell, plant.body.state == PlantState::ATTACK ? 0.f : kTellAtOnce, kTellAtOnce, nullptr, dt);
    FollowSounds(plant.body.sprite.getPosition(), {&plant.attackSound, &plant.closeSound});
}

sf::FloatRect GetAttackBox(const Plant& plant, sf::RectangleShape& box)
{
    const sf::FloatRect b = plant.body.sprite.getGlobalBounds();
    box.setScale(1.f, 1.f);
    box.setSize({kPlantBiteWidthFactor * b.width, b.height / kPlantBiteHeightDivisor});
    box.setPosition(b.left + kPlantBiteLeftFactor * b.width, b.top + b.height / kPlantBiteTopDivisor);
    box.setOrigin(0.f, 0.f);
    return box.getGlobalBounds();
}

bool IsAttackActive(const Plant& plant)
{
    const int s = static_cast<int>(plant.body.state);
    return plant.body.canHit && static_cast<int>(plant.clips[s].currentFrame) + 1 == plant.damageFrames[s];
}

}  // namespace enemies
