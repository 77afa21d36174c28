/*
 * Keeps one sound pool per effect in a bank that exists only between load and cleanup; outside
 * that time playing and updating do nothing. An effect's number picks both its file and its pool,
 * so the file table and the enum must stay in the same order.
 */
#include "core/SoundBank.hpp"

#include "core/Sound.hpp"

#include <array>
#include <optional>

namespace core {

namespace {

constexpr float kEffectVolume = kFullVolume;
constexpr const char* kEffectFolder = "Assets/Sounds/SFX/";
constexpr std::size_t kEffectCount = static_cast<std::size_t>(Effect::COUNT);

// in the order of Effect
constexpr std::array<const char*, kEffectCount> kEffectFiles = {
    "Player/Jump",         "Player/Land_Heavy",      "Objects/Coin",
    "Objects/Chest_Open",  "Objects/Ability_Fanfare", "Player/Potion_Drink",    "Objects/Statue_Save",
    "Objects/Door",        "Objects/Gate",           "Objects/Elevator_Start", "Objects/Elevator_Stop",
    "Objects/Lever",       "UI/Menu_Hover",          "UI/Menu_Confirm",        "UI/Pause_Open",
    "UI/Pause_Close",      "UI/Shop_Buy",            "UI/Shop_Refused",        "Enemy/Boss_Sting",
    "HUD/Heartbeat",
};

struct SoundBank {
    std::array<SoundArray, kEffectCount> pools;
};

std::optional<SoundBank> bank;

}  // namespace

void LoadSoundBank(const std::string& prefix) {
    // A second load destroys the old bank here, and with it the voices still playing.
    bank.emplace();
    for (std::size_t i = 0; i < kEffectCount; ++i) {
        LoadSoundArray(bank->pools[i], prefix + kEffectFolder + kEffectFiles[i] + ".wav", kEffectVolume, false,
                       SoundType::SOUND_EFFECT, false);
    }
}

void CleanupSoundBank() {
    if (!bank) return;
    for (SoundArray& pool : bank->pools) ClearSoundArray(pool);
    bank.reset();
}

void PlayEffect(Effect effect, float pitch) {
    if (!bank || effect == Effect::COUNT) return;
    SoundArray& pool = bank->pools[static_cast<std::size_t>(effect)];
    // The new voice is recognised by the count: a pool without a file adds none, and back() on its
    // empty list would be undefined.
    const int before = pool.count();
    CreateSoundArray(pool, false);
    if (pool.count() > before) pool.sounds.back()->setPitch(pitch);
}

void UpdateSoundBank() {
    if (!bank) return;
    // These pools are not spatial, so the emitter position is never read.
    for (SoundArray& pool : bank->pools) UpdateSoundArray(pool, {0.f, 0.f});
}

const SoundArray* GetEffectPool(Effect effect) {
    if (!bank || effect == Effect::COUNT) return nullptr;
    return &bank->pools[static_cast<std::size_t>(effect)];
}

const char* EffectFileName(Effect effect) {
    const auto index = static_cast<std::size_t>(effect);
    // The unsigned cast turns a negative value into a huge one, so this single test rejects both
    // ends.
    return index < kEffectCount ? kEffectFiles[index] : "";
}

}  // namespace core
