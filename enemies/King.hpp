#pragma once
// The King, the first boss: he rests, stomps toward the hero in two strides a
// walk cycle, and chains three blows: a sword strike at a random tempo, a
// dash that crosses the arena during a single frame of its clip, and a leap
// that rises 150 px, glides over the hero and drops onto him. Each blow makes
// another one less likely until he rests again. His music plays from his
// creation to his death and replaces the biome music meanwhile.
//
// Facing: the sheet is drawn facing LEFT, so scale.x = +3 faces left and -3
// faces right. Positions are the sprite's, the middle of the feet. He has no
// gravity; his height changes only in the leap and when he sinks after dying.

#include <SFML/Graphics.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "core/Timer.hpp"
#include "core/Tween.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Tell.hpp"

namespace enemies {

enum class KingState : int { IDLE = 0, WALK = 1, ATTACK = 2, DASH_ATTACK = 3, JUMP_ATTACK = 4, DEAD = 5 };
inline constexpr int kKingStateCount = 6;

inline constexpr int kKingStartLife = 30;
inline constexpr float kKingScale = 3.f;
inline constexpr float kKingIntroWait = 4.f;     // s in IDLE after his creation, once
inline constexpr float kKingRestTime = 0.8f;     // s, the shortest rest in IDLE
inline constexpr float kKingWalkSpeed = 500.f;   // px/s during a stride
inline constexpr float kKingDashSpeed = 8000.f;  // px/s while the dash frame shows
inline constexpr float kKingSinkSpeed = 500.f;   // px/s back to the spawn height after death
inline constexpr float kKingJumpHeight = 150.f;  // px
inline constexpr float kKingGlideTime = 0.3f;    // s per glide, up or down
inline constexpr float kKingFallDelay = 0.1f;    // s hung on the fall frame
inline constexpr float kKingFarDistance = 2500.f;  // px: from here on a walk turns into a leap
// His first phase, while more than half his life is left: the sword keeps
// one tempo, so a hero who has just learnt the parry on the Trash meets the
// same rhythm (a glint 0.3 s before the blow).
inline constexpr int kKingSecondPhaseLife = kKingStartLife / 2;
// What his blows cost the hero; the sword and the dash can be parried, the
// leap cannot.
inline constexpr int kKingAttackDamage = 25;
inline constexpr int kKingDashAttackDamage = 35;
inline constexpr int kKingJumpAttackDamage = 40;

// Body, unscaled world px, from the frame size: (0.5 fw, 1.4 fh), bottom centre.
inline constexpr float kKingHitBoxWidth = 0.5f;
inline constexpr float kKingHitBoxHeight = 1.4f;
inline constexpr float kKingProbeHeight = 1.5f;  // of fh

inline constexpr const char* kKingTexturePath = "Assets/Sprites/Enemies/Boss/King.png";
inline constexpr const char* kKingAnimDataPath = "Assets/Sprites/Enemies/Boss/KingAnimData.txt";
inline constexpr const char* kKingMusicPath = "Assets/Sounds/MUSIC/King_Music.wav";

// What the AnimData file says. All frame numbers are 1-based; 0 = none.
struct KingAnimData : SheetClips<kKingStateCount> {
    int attackDamageFrame = 0;
    int dashFrame = 0;
    int jumpFrame = 0;
    int fallFrame = 0;
    int jumpDamageFrame = 0;
};

struct King {
    EnemyBody<KingState> body{kKingStartLife};
    std::array<core::AnimClip, kKingStateCount> clips{};
    sf::Vector2f jumpTarget{0.f, 0.f};
    sf::Vector2f spawnPosition{0.f, 0.f};
    core::Tween jumpTween{};
    core::Timer fallDelay{0.f, kKingFallDelay};
    int comboCount = 0;  // blows chained since the last rest
    core::Timer idleTimer{0.f, kKingRestTime};
    int walkRoll = 0;    // 0..99, drawn at the start of every walk
    bool hasAttacked = false;  // the opening sword blow has been chosen
    core::Timer introTimer{0.f, kKingIntroWait};
    bool footstepArmed = false;
    bool landingSoundArmed = true;
    bool attackSoundArmed = true;
    bool dashSoundArmed = true;  // the dash sounds once as the dash frame starts
    core::SoundArray walkSound;
    core::SoundArray attackSound;
    core::SoundArray dashAttackSound;
    core::SoundArray jumpAttackSound;
    core::SoundArray deathSound;
    core::SoundArray tellSound;  // the glint's sound, before each blow
    core::SoundArray music;
    Tell tell;
};

// The shared sheet, AnimData and shapes; called by LoadEnemyAssets.
void LoadKingAssets();
void DestroyKingAssets();

// Reads an AnimData file into `data`. Frame counts and rates are preset to 0
// per row; the size and the extra fields keep the values `data` already holds
// where the file stops matching. False (data untouched) when it cannot be
// opened; that is silent.
bool ReadKingAnimData(const std::string& path, KingAnimData& data);
// The data LoadKingAssets read (what AddKingEnemy builds from).
[[nodiscard]] const KingAnimData& GetKingAnimData();

// Adds a King at a spawn (feet point) and starts his music.
void AddKingEnemy(sf::Vector2f position, int containerId);
// The same from given data (tests); without sound files when loadSounds is false.
King& AddKingFromData(sf::Vector2f position, int containerId, const KingAnimData& data, bool loadSounds = true);

// One King's frame as his list runs it inside the activity range.
void UpdateEnemy(King& king, float dt, sf::Vector2f target);
void DrawEnemy(sf::RenderTarget& target, const King& king, bool showHitboxes);
// The body, the blow and the probe, where they were last placed.
void DrawSharedShapes(sf::RenderTarget& target, std::type_identity<King>);
void UpdateKingBrain(King& king, float dt, sf::Vector2f target);
void ChooseKingAction(King& king, sf::Vector2f target);
void UpdateKingJumpAttack(King& king, float dt, sf::Vector2f target);
void FaceKingToTarget(King& king, sf::Vector2f target);
// More than half his life left: one sword tempo.
[[nodiscard]] bool IsKingInFirstPhase(const King& king);
// The blow's announcement, once a frame: the sword glints kParryCueLead
// before it lands, the dash and the leap as their wind-up begins.
void UpdateKingTell(King& king, float dt);
// Entering a state: the clip restarts and the blow may hurt again.
void EnterKingState(King& king, KingState state);

// The body: (0.5 fw, 1.4 fh) standing on the sprite position.
[[nodiscard]] sf::FloatRect GetHitBox(const King& king);
// The one-pixel strip on the body's bottom line at its front edge, 1.5 fh tall.
[[nodiscard]] sf::FloatRect GetKingProbe(const King& king);
// The blow of the current state from the sprite's bounds; empty when resting.
[[nodiscard]] sf::FloatRect GetAttackBox(const King& king);
// canHit and the current frame + 1 equal to the state's damage frame.
[[nodiscard]] bool IsAttackActive(const King& king);
[[nodiscard]] Blow BlowOf(KingState state);
// 1-based frame number shown by the current state's clip.
[[nodiscard]] int GetKingFrameNumber(const King& king);
[[nodiscard]] int GetKingDamageFrame(KingState state);

// True while a King's music plays (the biome music waits meanwhile).
[[nodiscard]] bool IsKingMusicPlaying();

// Where the King's rolls come from: random() % 100 and friends. The game uses
// std::rand; tests script the rolls. An empty function restores std::rand.
void SetKingRandomSource(std::function<int()> source);

}  // namespace enemies
