#pragma once
// What every enemy is made of whatever its kind, the one list each kind keeps
// its enemies in, and the steps that every kind's set-up repeats. A kind's
// record composes one EnemyBody and adds its brain's own fields; the
// registry (Enemies.cpp) reads the body and asks the kind's few questions
// through its table.

#include <SFML/Graphics.hpp>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Anim.hpp"
#include "core/Sound.hpp"

namespace enemies {

struct Tell;

// What a contact costs the hero, and whether a parry stops it.
struct Blow {
    int damage = 0;
    bool parryable = false;
};

template <class State>
struct EnemyBody {
    EnemyBody() = default;
    explicit EnemyBody(int startLife) : life(startLife) {}
    EnemyBody(const EnemyBody&) = delete;  // clips point at the sprite: records stay in place
    EnemyBody& operator=(const EnemyBody&) = delete;

    sf::Sprite sprite;  // its position is the enemy's; its colour carries the hit flash
    // The body's box where the kind keeps one per enemy (Frog, Trash, Plant);
    // the other kinds measure theirs with a shared shape.
    sf::RectangleShape hitBox;
    State state{};
    int life = 0;         // the kill happens below 1
    int containerId = 0;  // the room's "EnemiesContainer" that bounds it
    bool canHit = false;  // set as an attack starts, cleared once it has touched the hero
};

// The kind's state type, read off its record.
template <class Record>
using StateOf = decltype(std::declval<Record&>().body.state);

// Each kind's list, in spawn order. Records live on the heap and never move:
// their clips point at their sprites.
template <class Record>
inline std::vector<std::unique_ptr<Record>> enemyList;

template <class Record>
[[nodiscard]] int EnemyCount()
{
    return static_cast<int>(enemyList<Record>.size());
}

template <class Record>
[[nodiscard]] Record& EnemyAt(int index)
{
    return *enemyList<Record>[static_cast<std::size_t>(index)];
}

// Appends a filled record; the list is untouched when it cannot grow.
template <class Record>
Record& KeepEnemy(std::unique_ptr<Record> record)
{
    enemyList<Record>.push_back(std::move(record));
    return *enemyList<Record>.back();
}

template <class Record>
void ClearEnemyList()
{
    enemyList<Record>.clear();
}

// True while an enemy of the kind plays its theme (the bosses' `music`).
template <class Record>
[[nodiscard]] bool IsKindMusicPlaying()
{
    for (const std::unique_ptr<Record>& record : enemyList<Record>) {
        if (record->music.count() > 0)
            return true;
    }
    return false;
}

// ---- shared set-up steps ----

// The sprite rule of the enemy sheets: the frame rectangle at (0, 0), the
// whole sheet when the frame is (0, 0), the origin a share of the frame. A
// missing texture prints the sprite factory's message; the sprite then draws
// nothing but keeps the frame geometry, so the enemy still stands and fights
// where it was placed.
void SetUpSheetSprite(sf::Sprite& sprite, const sf::Texture* texture, sf::Vector2i frameSize,
                      sf::Vector2f originFactor, float scale, sf::Vector2f position);
inline const sf::Vector2f kFeetOrigin{0.5f, 1.f};  // bottom centre: positions are the feet

// A body box of `size` frame pixels standing on `position` (bottom centre).
void SetUpOwnHitBox(sf::RectangleShape& box, sf::Vector2f size, float scale, sf::Color fill, sf::Vector2f position);

// A body box shared by a kind's enemies and moved onto each when asked:
// `factors` times the frame size in world px, standing on its position.
[[nodiscard]] sf::RectangleShape MakeSharedBodyBox(sf::Vector2i frameSize, sf::Vector2f factors, sf::Color fill);

// The enemies' sound pools: volume 100, no loop, sound effects; each file's
// name is read in `folder` (a kind keeps its sounds in one).
struct SoundFile {
    core::SoundArray* pool;
    const char* name;
};
void LoadEnemySounds(std::string_view folder, std::initializer_list<SoundFile> files, bool spatial);
// Moves the pools' voices with their emitter.
void FollowSounds(sf::Vector2f emitter, std::initializer_list<core::SoundArray*> pools);

// One sheet's clips as its AnimData file describes them, a row per state.
template <std::size_t N>
struct SheetClips {
    sf::Vector2i frameSize{0, 0};
    sf::Vector2i firstFrame{0, 0};
    std::array<int, N> frameCounts{};
    std::array<int, N> frameRates{};
};

// Reads the "size" and first-frame lines into frameSize and firstFrame; the
// size keeps its value where the file stops matching.
void ReadSheetSize(core::AnimDataReader& reader, sf::Vector2i& frameSize, sf::Vector2i& firstFrame);

// A row that carries more numbers than its frame count and rate.
struct ClipRowExtra {
    int row;
    const char* pattern;
    std::initializer_list<int*> fields;
};
// Reads `count` clip rows labelled in state order; each row's count and rate
// start at 0.
void ReadClipRows(core::AnimDataReader& reader, const char* const* labels, int count, int* frameCounts,
                  int* frameRates, std::initializer_list<ClipRowExtra> extras = {});

template <std::size_t N>
void ReadClipRows(core::AnimDataReader& reader, const std::array<const char*, N>& labels, SheetClips<N>& sheet,
                  std::initializer_list<ClipRowExtra> extras = {})
{
    ReadClipRows(reader, labels.data(), static_cast<int>(N), sheet.frameCounts.data(), sheet.frameRates.data(),
                 extras);
}

// One clip per state, the rows below each other from the first frame; a null
// sprite makes the shared clips a kind copies onto each enemy.
template <std::size_t N>
void BuildClips(std::array<core::AnimClip, N>& clips, sf::Sprite* sprite, const SheetClips<N>& sheet,
                const std::array<bool, N>& loops)
{
    for (std::size_t s = 0; s < N; ++s) {
        clips[s] = core::BuildClip(sprite, sheet.frameSize, sheet.firstFrame, static_cast<int>(s),
                                   sheet.frameCounts[s], sheet.frameRates[s], loops[s]);
    }
}

// The shared clips copied onto one enemy's sprite; their textureSize stays as
// it was built, so clips built without a sprite never wrap to a next row.
template <std::size_t N>
void CopyClips(std::array<core::AnimClip, N>& clips, const std::array<core::AnimClip, N>& shared, sf::Sprite& sprite)
{
    for (std::size_t s = 0; s < N; ++s) {
        clips[s] = shared[s];
        clips[s].sprite = &sprite;
    }
}

// Whether a patrolling enemy has noticed the hero, kept in isAggro. A hero
// outside its container is never noticed (and forgotten); once noticed it
// stays noticed; else it must stand where the enemy faces, or the enemy must
// have been hurt (it knows where the blow came from).
bool NoticeHero(bool& isAggro, int containerId, sf::Vector2f target, bool facesHero, bool isHurt);

// The sprite, its glint when it has one, and its own box in the hit-box view:
// how an enemy that draws nothing else is drawn.
void DrawBody(sf::RenderTarget& target, const sf::Sprite& sprite, const Tell* tell, const sf::RectangleShape* hitBox);

}  // namespace enemies
