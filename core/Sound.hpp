#pragma once
// Sound pools: one loaded WAV plus the instances of it that are playing now,
// so that a sound can overlap itself. Every sound of the game, music
// included, goes through here; volumes come from ui::soundSettings.
//
// A pool may be moved (it lives in enemy records that sit in vectors): the
// buffer and every instance are heap objects, so the instances' pointers to
// the buffer stay valid.
#include <SFML/Audio.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace core {

// Indexes ui::SoundSettings in its stored order.
enum class SoundType : int { SOUND_MASTER = 0, SOUND_MUSIC = 1, SOUND_EFFECT = 2 };

inline constexpr float kSoundMinDistance = 250.f;     // OpenAL minimum distance of each instance
inline constexpr float kSpatialSilenceDistance = 1152.f;  // px: a spatial sound is silent from here on

struct SoundArray {
    std::unique_ptr<sf::SoundBuffer> buffer;             // null: the pool stays silent
    std::vector<std::unique_ptr<sf::Sound>> sounds;      // count() == sounds.size()
    float volume = 100.f;                                // base volume in percent
    bool loop = false;
    SoundType type = SoundType::SOUND_EFFECT;
    bool isSpatial = false;                              // fades with distance to the listener
    std::string name;                                    // e.g. "SFX/Player/Jump": for the sound log

    int count() const { return static_cast<int>(sounds.size()); }
};

// Loads the WAV into the pool and sets its fields. A file that cannot be read
// leaves the buffer null (SFML reports it on the error stream) and the pool
// silent. Returns whether the buffer loaded.
bool LoadSoundArray(SoundArray& pool, const std::string& path, float volume, bool loop, SoundType type,
                    bool isSpatial);

// Starts the sound. restartLast: keep one voice, replaying the newest
// instance from the start; otherwise every call adds an overlapping instance.
void CreateSoundArray(SoundArray& pool, bool restartLast);

// Once a frame: drops finished instances; spatial pools fade with the
// distance between the emitter (world pixels) and the listener.
void UpdateSoundArray(SoundArray& pool, sf::Vector2f emitter);

// Destroys one instance and closes the gap; a bad index does nothing.
void RemoveSoundFromArray(SoundArray& pool, int index);

// Stops and destroys every instance, last first.
void ClearSoundArray(SoundArray& pool);

// The sound log: the names of the pools started (or restarted) since the
// last ClearStartedSounds, oldest first. The frame loop clears it at the top
// of every frame, so after a frame it holds what that frame started; the
// runner writes it into its trace.
const std::vector<std::string>& GetStartedSounds();
void ClearStartedSounds();

}  // namespace core
