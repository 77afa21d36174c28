#pragma once
// Sound pools: one loaded WAV plus the instances of it that are playing now,
// so that a sound can overlap itself. Every sound of the game, music
// included, goes through here; volumes come from core::soundSettings. A new
// sound gets a SoundArray (LoadSoundArray), is started by CreateSoundArray
// and followed by UpdateSoundArray: never an sf::Sound of its own, or the
// volume settings would not reach it.
//
// A pool may be moved (it lives in enemy records that sit in vectors): the
// buffer and every instance are heap objects, so the instances' pointers to
// the buffer stay valid. Pools that load the same file share one decoded
// buffer (thirty Trash in a room hold one copy of their swing).
#include <SFML/Audio.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

// Every pool's base volume, percent: the files themselves are levelled
// alike, so the settings alone set how loud a sound plays.
inline constexpr float kFullVolume = 100.f;

// Indexes core::SoundSettings in its stored order.
enum class SoundType : int { SOUND_MASTER = 0, SOUND_MUSIC = 1, SOUND_EFFECT = 2 };

inline constexpr float kSoundMinDistance = 250.f;     // OpenAL minimum distance of each instance
inline constexpr float kSpatialSilenceDistance = 1152.f;  // px: a spatial sound is silent from here on

// One playing instance. Its volume is always
//     gain x master / 100 x channel / 100,
// where gain is the pool's base volume (times the distance fall-off once a
// spatial pool has been updated) and channel the setting of its type (MUSIC
// or SOUNDS; a SOUND_MASTER pool has master alone). Every live voice is on
// one list, so ApplySoundVolumes reaches them all when a setting changes.
//
// A voice plays either a buffer in memory (an sf::Sound) or a file streamed
// from the disk (an sf::Music: a music track is tens of megabytes once
// decoded, so it is read a second at a time while it plays). The methods
// below are the SFML ones of whichever it holds.
class Voice {
public:
    Voice(SoundType type, float gain, const sf::SoundBuffer& buffer);
    // `stream` has its file open already
    Voice(SoundType type, float gain, std::unique_ptr<sf::Music> stream);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Sets the gain (percent) and the volume that follows from it.
    void SetGain(float gain);
    [[nodiscard]] float Gain() const { return gain_; }
    [[nodiscard]] SoundType Type() const { return type_; }
    void ApplyVolume();
    [[nodiscard]] bool IsStreamed() const { return stream_ != nullptr; }

    // play() on a playing voice restarts it; on a paused one it resumes.
    void play() { Source().play(); }
    void pause() { Source().pause(); }
    void stop() { Source().stop(); }
    [[nodiscard]] sf::SoundSource::Status getStatus() const { return Source().getStatus(); }
    [[nodiscard]] float getVolume() const { return Source().getVolume(); }
    void setPitch(float pitch) { Source().setPitch(pitch); }
    [[nodiscard]] float getPitch() const { return Source().getPitch(); }
    void setMinDistance(float distance) { Source().setMinDistance(distance); }
    [[nodiscard]] float getMinDistance() const { return Source().getMinDistance(); }
    void setRelativeToListener(bool relative) { Source().setRelativeToListener(relative); }
    [[nodiscard]] bool isRelativeToListener() const { return Source().isRelativeToListener(); }
    void setPosition(float x, float y, float z) { Source().setPosition(x, y, z); }
    [[nodiscard]] sf::Vector3f getPosition() const { return Source().getPosition(); }
    void setLoop(bool loop);
    [[nodiscard]] bool getLoop() const;
    [[nodiscard]] sf::Time getPlayingOffset() const;
    // null for a streamed voice
    [[nodiscard]] const sf::SoundBuffer* getBuffer() const;

private:
    friend void ApplySoundVolumes();
    friend int LiveVoiceCount();
    friend void ForEachLiveVoice(const std::function<void(const Voice&)>& visit);
    void Link();
    [[nodiscard]] sf::SoundSource& Source();
    [[nodiscard]] const sf::SoundSource& Source() const;

    SoundType type_;
    float gain_;
    std::unique_ptr<sf::Sound> sound_;   // exactly one of these two is set
    std::unique_ptr<sf::Music> stream_;
    Voice* previous_ = nullptr;
    Voice* next_ = nullptr;
};

struct SoundArray {
    std::shared_ptr<sf::SoundBuffer> buffer;             // null and no streamPath: the pool stays silent
    std::string streamPath;                              // set: every instance streams this file instead
    std::vector<std::unique_ptr<Voice>> sounds;          // count() == sounds.size()
    float volume = kFullVolume;                          // base volume in percent
    bool loop = false;
    SoundType type = SoundType::SOUND_EFFECT;
    bool isSpatial = false;                              // fades with distance to the listener
    std::string name;                                    // e.g. "SFX/Player/Jump": for the sound log

    int count() const { return static_cast<int>(sounds.size()); }
};

// master x channel for a type, 0..1, from the settings in memory.
[[nodiscard]] float VolumeMix(SoundType type);

// Gives every playing voice, music included, the volume the settings in
// memory give it now. The frame loop calls it once a frame, so a change on
// the settings screen is heard at once, even while the world is frozen.
void ApplySoundVolumes();

// Number of live voices (every pool together), and a walk over them.
[[nodiscard]] int LiveVoiceCount();
void ForEachLiveVoice(const std::function<void(const Voice&)>& visit);

// Loads the WAV into the pool and sets its fields. A file that cannot be read
// leaves the buffer null (SFML reports it on the error stream) and the pool
// silent. Returns whether the buffer loaded. A SOUND_MUSIC pool is not
// decoded: the file is only checked and each instance streams it (streamPath).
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
