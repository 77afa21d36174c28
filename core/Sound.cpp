#include "core/Sound.hpp"

#include "core/Settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <new>
#include <string_view>

namespace core {

namespace {

constexpr float kPercent = 100.f;
constexpr std::size_t kMaxLoggedSounds = 256;  // a frame never starts this many; bounds a log nobody clears
constexpr std::string_view kSoundsFolder = "Sounds/";
constexpr std::string_view kWavExtension = ".wav";

// The decoded files, shared by every pool that loads the same path while one
// of them still holds it. The file's size and time are kept with it: a file
// that changed or went since is read again (or found missing) as before.
struct CachedBuffer {
    std::weak_ptr<sf::SoundBuffer> buffer;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
};
std::map<std::string, CachedBuffer> bufferCache;

std::shared_ptr<sf::SoundBuffer> LoadSharedBuffer(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::filesystem::file_time_type written =
        error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
    const bool known = !error;
    CachedBuffer& entry = bufferCache[path];
    if (known && entry.size == size && entry.written == written) {
        if (std::shared_ptr<sf::SoundBuffer> shared = entry.buffer.lock()) return shared;
    }
    auto buffer = std::make_shared<sf::SoundBuffer>();
    if (!buffer->loadFromFile(path)) {
        bufferCache.erase(path);
        return nullptr;
    }
    entry = CachedBuffer{buffer, known ? size : 0, written};
    return buffer;
}

struct SoundLog {
    std::vector<std::string> started;
};

SoundLog soundLog;

void LogStarted(const SoundArray& pool) {
    if (soundLog.started.size() < kMaxLoggedSounds) soundLog.started.push_back(pool.name);
}

// "Assets/Sounds/SFX/Player/Jump.wav" -> "SFX/Player/Jump"
std::string SoundName(const std::string& path) {
    std::string name = path;
    const std::size_t folder = name.rfind(kSoundsFolder);
    if (folder != std::string::npos) name.erase(0, folder + kSoundsFolder.size());
    if (name.size() >= kWavExtension.size() && name.ends_with(kWavExtension))
        name.erase(name.size() - kWavExtension.size());
    return name;
}

// The live voices, newest first. A plain pointer (no destructor), so voices
// that outlive other statics at exit still unlink safely.
Voice* liveVoices = nullptr;

void ReplayNewest(SoundArray& pool) {
    if (pool.sounds.empty()) return;
    pool.sounds.back()->play();  // play() on a playing sound restarts it
    LogStarted(pool);
}

}  // namespace

Voice::Voice(SoundType type, float gain, const sf::SoundBuffer& buffer)
    : type_(type), gain_(gain), sound_(std::make_unique<sf::Sound>(buffer))
{
    Link();
}

Voice::Voice(SoundType type, float gain, std::unique_ptr<sf::Music> stream)
    : type_(type), gain_(gain), stream_(std::move(stream))
{
    Link();
}

void Voice::Link()
{
    next_ = liveVoices;
    if (next_ != nullptr) next_->previous_ = this;
    liveVoices = this;
    ApplyVolume();
}

Voice::~Voice()
{
    if (previous_ != nullptr) previous_->next_ = next_;
    else liveVoices = next_;
    if (next_ != nullptr) next_->previous_ = previous_;
}

sf::SoundSource& Voice::Source()
{
    if (stream_) return *stream_;
    return *sound_;
}

const sf::SoundSource& Voice::Source() const
{
    if (stream_) return *stream_;
    return *sound_;
}

void Voice::setLoop(bool loop)
{
    if (stream_) stream_->setLoop(loop);
    else sound_->setLoop(loop);
}

bool Voice::getLoop() const { return stream_ ? stream_->getLoop() : sound_->getLoop(); }

sf::Time Voice::getPlayingOffset() const
{
    return stream_ ? stream_->getPlayingOffset() : sound_->getPlayingOffset();
}

const sf::SoundBuffer* Voice::getBuffer() const { return stream_ ? nullptr : sound_->getBuffer(); }

void Voice::SetGain(float gain)
{
    gain_ = gain;
    ApplyVolume();
}

void Voice::ApplyVolume() { Source().setVolume(gain_ * VolumeMix(type_)); }

float VolumeMix(SoundType type)
{
    const auto setting = [](SoundType t) {
        return std::clamp(static_cast<float>(core::VolumeForType(static_cast<int>(t))), 0.f, kPercent) / kPercent;
    };
    const float master = setting(SoundType::SOUND_MASTER);
    return type == SoundType::SOUND_MASTER ? master : master * setting(type);
}

void ApplySoundVolumes()
{
    for (Voice* voice = liveVoices; voice != nullptr; voice = voice->next_) voice->ApplyVolume();
}

int LiveVoiceCount()
{
    int count = 0;
    for (const Voice* voice = liveVoices; voice != nullptr; voice = voice->next_) ++count;
    return count;
}

void ForEachLiveVoice(const std::function<void(const Voice&)>& visit)
{
    for (const Voice* voice = liveVoices; voice != nullptr; voice = voice->next_) visit(*voice);
}

bool LoadSoundArray(SoundArray& pool, const std::string& path, float volume, bool loop, SoundType type,
                    bool isSpatial) {
    ClearSoundArray(pool);
    pool.volume = volume;
    pool.loop = loop;
    pool.type = type;
    pool.isSpatial = isSpatial;
    pool.buffer.reset();
    pool.streamPath.clear();
    pool.name = SoundName(path);
    if (type == SoundType::SOUND_MUSIC) {
        // Only the header is read here; the instances stream the file.
        sf::InputSoundFile file;
        if (!file.openFromFile(path)) return false;
        pool.streamPath = path;
        return true;
    }
    pool.buffer = LoadSharedBuffer(path);
    return pool.buffer != nullptr;
}

void CreateSoundArray(SoundArray& pool, bool restartLast) {
    if (!pool.buffer && pool.streamPath.empty()) return;  // a missing sound file leaves its owner silent
    if (restartLast && pool.count() > 0) {
        ReplayNewest(pool);
        return;
    }
    try {
        pool.sounds.reserve(pool.sounds.size() + 1);
        std::unique_ptr<Voice> sound;
        if (pool.buffer) {
            sound = std::make_unique<Voice>(pool.type, pool.volume, *pool.buffer);
        } else {
            auto stream = std::make_unique<sf::Music>();
            if (!stream->openFromFile(pool.streamPath)) return;  // gone since the load: silent, as a missing file
            sound = std::make_unique<Voice>(pool.type, pool.volume, std::move(stream));
        }
        std::printf("type : %d", static_cast<int>(pool.type));
        sound->setLoop(pool.loop);
        sound->setMinDistance(kSoundMinDistance);
        // Every instance sits on the listener, so OpenAL never attenuates it
        // by distance; the only fade is the linear one of UpdateSoundArray.
        sound->setRelativeToListener(true);
        sound->setPosition(0.f, 0.f, 0.f);
        pool.sounds.push_back(std::move(sound));
        pool.sounds.back()->play();
        LogStarted(pool);
    } catch (const std::bad_alloc&) {
        std::fputs("realloc Error In CreateSoundArray() function of <Sound> module\n", stderr);
        ReplayNewest(pool);
    }
}

void UpdateSoundArray(SoundArray& pool, sf::Vector2f emitter) {
    for (int i = pool.count() - 1; i >= 0; --i) {
        Voice& sound = *pool.sounds[static_cast<std::size_t>(i)];
        if (sound.getStatus() != sf::Sound::Playing) {
            RemoveSoundFromArray(pool, i);
            continue;
        }
        if (pool.isSpatial) {
            const sf::Vector3f listener = sf::Listener::getPosition();
            const float dx = emitter.x - listener.x;
            const float dy = emitter.y - listener.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // the fall-off scales the base volume; the settings still apply on top
            sound.SetGain(std::max(0.f, (1.f - distance / kSpatialSilenceDistance) * pool.volume));
        }
    }
}

void RemoveSoundFromArray(SoundArray& pool, int index) {
    if (index < 0 || index >= pool.count()) return;
    pool.sounds.erase(pool.sounds.begin() + index);
    if (pool.sounds.empty()) pool.sounds.shrink_to_fit();
}

void ClearSoundArray(SoundArray& pool) {
    for (int i = pool.count() - 1; i >= 0; --i) RemoveSoundFromArray(pool, i);
}

const std::vector<std::string>& GetStartedSounds() { return soundLog.started; }

void ClearStartedSounds() { soundLog.started.clear(); }

}  // namespace core
