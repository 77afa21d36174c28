#pragma once
// One-shot effects that belong to no single character: jumps and landings,
// pickups, the world's machinery, the menus. They are loaded once when the
// application starts, live until it shuts down, and are started through the
// same sound pools (core/Sound) as every other effect, so the volume settings
// apply to them exactly as to the rest.
#include "core/Sound.hpp"

#include <string>

namespace core {

enum class Effect : int {
    JUMP = 0,
    LAND_HEAVY,
    COIN,
    CHEST_OPEN,
    ABILITY_FANFARE,
    POTION_DRINK,
    STATUE_SAVE,
    DOOR,
    GATE,
    ELEVATOR_START,
    ELEVATOR_STOP,
    LEVER,
    MENU_HOVER,
    MENU_CONFIRM,
    PAUSE_OPEN,
    PAUSE_CLOSE,
    SHOP_BUY,
    SHOP_REFUSED,
    BOSS_STING,
    HEARTBEAT,
    COUNT
};

// Loads every effect's WAV; `prefix` goes in front of "Assets/..." (the
// world's asset root). A missing file leaves that effect silent.
void LoadSoundBank(const std::string& prefix);
void CleanupSoundBank();

// Starts one instance. pitch: 1 plays the file as written; coins climb in a
// quick burst, so their caller passes a little more each time.
void PlayEffect(Effect effect, float pitch = 1.f);

// Once a frame: drops the instances that have finished.
void UpdateSoundBank();

// The file an effect plays, under Assets/Sounds/SFX/, without ".wav".
const char* EffectFileName(Effect effect);

// The effect's pool, for a look at its playing instances; null before the
// bank is loaded.
const SoundArray* GetEffectPool(Effect effect);

}  // namespace core
