#pragma once
// The Goddess, the flying boss of the last arena. She is built from layered
// sprites (body, wings and hair, a whip, a lightning beam, two spark orbs and
// a band of light between them) and leaves purple afterimages of her body and
// wings. At rest she drifts along a figure-eight around her home point (her
// spawn); the longer she rests the likelier she acts: a lightning strike (she
// glides over the hero, locks on and drops a beam), a whip (she glides to the
// hero's height and lashes, sometimes again mirrored), creating two orbs that
// drift to the far sides of the arena, and triggering them so that the band
// between them burns. Below 30 life she is faster in everything.
//
// Unlike the other kinds she is neither pushed out of walls nor held in her
// container, and she acts at any distance. Her death: the fallen picture
// (row 5 of the body sheet), every attack part goes out, she sinks onto her
// home height and stays there; her music stops.
//
// Positions are the body sprite's, the centre of the frame. The home point is
// also the height the beam stands on and the band rests on.

#include <SFML/Graphics.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "core/Timer.hpp"
#include "core/Tween.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Tell.hpp"
#include "player/Trail.hpp"

namespace enemies {

// DEAD is the registry's dead state; body row 5, the fallen picture.
enum class GoddessState : int { IDLE = 0, ATTACK_LIGHTNING = 1, ATTACK_CREATE_SPARK = 2, ATTACK_TRIGGER_SPARK = 3,
                                ATTACK_WHIP = 4, DEAD = 5 };
inline constexpr int kGoddessStateCount = 6;
inline constexpr int kGoddessAnimatedStates = 5;  // rows the AnimData file describes

inline constexpr int kGoddessStartLife = 60;
inline constexpr int kGoddessLowLife = 30;  // below this she is "at low life"
inline constexpr float kGoddessScale = 3.f;
inline constexpr float kGoddessWhipRise = 40.f;  // px the whip sprite sits above the body

// Hover: a figure-eight 1600 px wide and 400 px high through the home point.
inline constexpr float kGoddessHoverHalfWidth = 800.f;   // px
inline constexpr float kGoddessHoverHalfHeight = 200.f;  // px
inline constexpr float kGoddessHoverSpeed = 0.6f;        // rad/s
inline constexpr float kGoddessHoverSpeedLow = 1.f;      // rad/s at low life

// Glides (s) and their easings.
inline constexpr float kGoddessReturnTime = 1.3f;
inline constexpr float kGoddessReturnTimeLow = 0.5f;
inline constexpr float kGoddessLightningApproach = 2.f;
inline constexpr float kGoddessWhipApproach = 0.7f;
inline constexpr float kGoddessOrbDrift = 5.f;
inline constexpr float kGoddessWhipFollow = 0.5f;   // of her body height, px/s
inline constexpr float kGoddessWhipAim = 0.25f;     // of her body height above the hero's centre

// Orbs: born 200 px to each side and 300 px above her, they drift to the far
// sides of the arena, 100 px above the home height, turning 1 degree a frame.
inline constexpr float kGoddessOrbBirthSide = 200.f;
inline constexpr float kGoddessOrbBirthRise = 300.f;
inline constexpr float kGoddessOrbRestSide = 1228.8f;
inline constexpr float kGoddessOrbRestRise = 100.f;
inline constexpr float kGoddessOrbTurn = 1.f;  // degrees per frame
inline constexpr float kGoddessFiringTime = 2.5f;  // s the band burns
// The band's first moments are a warning: drawn faint, harmless. With the
// trigger's pose before it the hero has about half a second to leave.
inline constexpr float kGoddessBandWarmUp = 0.25f;      // s
inline constexpr sf::Uint8 kGoddessBandWarmUpAlpha = 90;  // of 255

// Decision: restlessness grows every idle frame; a draw below it (or more
// than 300 idle frames) makes her act. Random draws are 0..32767.
inline constexpr int kGoddessRandomMax = 32767;
inline constexpr int kGoddessDecisionRange = 100000;
inline constexpr int kGoddessDecisionRangeLow = 25000;
inline constexpr int kGoddessRestlessCap = 300;
inline constexpr int kGoddessAttackShare = 95;          // % whip or lightning while she has no orbs
inline constexpr int kGoddessAttackShareWithOrbs = 55;  // % once the orbs exist
inline constexpr int kGoddessWhipShare = 55;            // % of those that are a whip
inline constexpr int kGoddessWhipShareOrbsBusy = 50;    // % whip when the orbs are still drifting
inline constexpr int kGoddessWhipAgain = 40;            // % chance of a mirrored second lash
inline constexpr int kGoddessWhipAgainLow = 60;

// Contact damage to the hero.
// The band burns on contact like any blow; the hero's invulnerability after a
// hit spaces its touches (about 0.7 s apart), so it costs a tenth of a life
// bar a touch instead of one life a frame.
inline constexpr int kGoddessBandDamage = 10;
inline constexpr int kGoddessBeamDamage = 25;
inline constexpr int kGoddessWhipDamage = 30;

// A parried lash leaves her reeling where she lashed, at the hero's height:
// no second lash, no action, time for a few blows; then she glides home.
inline constexpr float kGoddessParryStagger = 1.5f;  // s

// Attack boxes (world px): the band and the whip strips, the beam's column.
inline const sf::Vector2f kGoddessBandBox{3000.f, 200.f};
inline const sf::Vector2f kGoddessWhipBox{3000.f, 400.f};
inline constexpr float kGoddessBeamWidth = 150.f;

// Afterimages of the body and the wings.
inline const sf::Color kGoddessTrailColour{119, 86, 162, 100};
inline constexpr float kGoddessTrailRate = 70.f;     // ghosts per second
inline constexpr float kGoddessTrailLifetime = 0.5f;  // s

// Her death: she sinks onto the home height; her defeat counts as over
// (the game's ending may begin) this long after she fell.
inline constexpr float kGoddessDeathFall = 1.5f;    // s
inline constexpr float kGoddessEndingDelay = 5.f;   // s

// The hit box from the body frame: (0.3 bw, 1.5 bh), origin (0.5, 0.2) of it.
inline constexpr float kGoddessHitBoxWidth = 0.3f;
inline constexpr float kGoddessHitBoxHeight = 1.5f;
inline constexpr float kGoddessHitBoxOriginY = 0.2f;

inline constexpr const char* kGoddessAnimDataPath = "Assets/Sprites/Enemies/Goddess/GoddessAnimData.txt";
inline constexpr const char* kGoddessMusicPath = "Assets/Sounds/MUSIC/Goddess_Music.wav";

// Test keys (numeric pad), tested every frame while held, and only while the
// console's debug mode (the hit-box view) is on: the shipped game ignores them.
inline constexpr int kGoddessKeyLightning = 76;    // "Num 1"
inline constexpr int kGoddessKeyCreateSpark = 82;  // "Num 7"
inline constexpr int kGoddessKeyTriggerSpark = 83; // "Num 8"
inline constexpr int kGoddessKeyWhip = 77;         // "Num 2"

// One single-clip sheet of the AnimData file.
struct GoddessSheetData {
    sf::Vector2i frameSize{0, 0};
    int frameCount = 0;
    int frameRate = 0;
};

// What the AnimData file says. Frame numbers are 1-based; 0 = never.
struct GoddessAnimData {
    sf::Vector2i bodyFrameSize{0, 0};
    std::array<int, kGoddessStateCount> bodyFrameCounts{};  // row 5 stays 0
    std::array<int, kGoddessStateCount> bodyFrameRates{};
    std::array<int, kGoddessStateCount> damageFrames{};     // 0 for IDLE and DEAD
    GoddessSheetData wings;
    GoddessSheetData whip;
    GoddessSheetData beam;
    GoddessSheetData orbs;
    GoddessSheetData band;  // "VERTICAL LASER": the horizontal band between the orbs
};

// The body's sprite is her body's layer; its hit box is unused (a shared
// shape measures hers).
struct Goddess {
    EnemyBody<GoddessState> body{kGoddessStartLife};
    sf::Sprite wings;
    sf::Sprite whip;
    sf::Sprite beam;
    std::array<sf::Sprite, 2> orbs;
    sf::Sprite verticalLaser;  // the band, never moved from the spawn point
    std::array<core::AnimClip, kGoddessStateCount> bodyClips{};
    core::AnimClip wingsClip{};
    core::AnimClip whipClip{};
    core::AnimClip beamClip{};
    std::array<core::AnimClip, 2> orbClips{};
    core::AnimClip verticalLaserClip{};
    sf::Vector2f homePosition{0.f, 0.f};   // centre of the hover, end of the glide home
    sf::Vector2f spawnPosition{0.f, 0.f};  // anchors the orbs, the beam's height, the band
    float hoverPhase = 0.f;  // radians; its sign is the direction of travel
    player::Trail bodyTrail;
    player::Trail wingsTrail;
    std::array<core::Tween, kGoddessStateCount> stateTweens{};
    core::Tween returnTween{};
    std::array<core::Tween, 2> orbTweens{};
    bool isReturning = false;
    bool wingsShown = false;  // the wings clip advanced this frame
    sf::Vector2f beamPosition{0.f, 0.f};
    bool orbsActive = false;  // created; stays set
    bool orbsReady = false;   // their drift has finished
    bool orbsFiring = false;  // the band burns
    core::Timer firingTimer{0.f, kGoddessFiringTime};
    bool beamActive = false;
    bool beamCanHit = false;  // the beam hurts once, at any time while it is drawn
    int restlessness = 0;
    float staggered = 0.f;     // s left reeling from a parried lash
    core::Tween deathTween{};  // the fall onto the home height
    core::Timer deathTimer{0.f, kGoddessEndingDelay};
    core::SoundArray music;
    core::SoundArray tellSound;  // her glints
    Tell tell;                   // each lash, each lightning lock and each band is announced
};

// Textures, AnimData and the two shared shapes; called by LoadEnemyAssets.
void LoadGoddessAssets();
void DestroyGoddessAssets();

// Reads the AnimData file into the module's data. Nothing is preset: values
// that cannot be read keep what they held. A missing file prints
// "File : (...) Can't be Open" and changes nothing.
bool LoadGoddessAnimData();
// The same from any path into `data` (tests).
bool ReadGoddessAnimData(const std::string& path, GoddessAnimData& data);
[[nodiscard]] const GoddessAnimData& GetGoddessAnimData();

// Adds a Goddess at her spawn and starts her music.
void AddGoddess(sf::Vector2f position, int containerId);
// The same from given data (tests); silent when loadMusic is false.
Goddess& AddGoddessFromData(sf::Vector2f position, int containerId, const GoddessAnimData& data,
                            bool loadMusic = true);

// One Goddess's frame (her list runs her at any distance from the hero) and
// its steps.
void UpdateEnemy(Goddess& goddess, float dt, sf::Vector2f target);
void DrawEnemy(sf::RenderTarget& target, const Goddess& goddess, bool showHitboxes);
void UpdateGoddessBrain(Goddess& goddess, float dt, sf::Vector2f target);
void UpdateGoddessLightning(Goddess& goddess, float dt, sf::Vector2f target);
void UpdateGoddessWhip(Goddess& goddess, float dt, sf::Vector2f target);
void ChooseGoddessAction(Goddess& goddess);
// Advances the state's body clip, and the wings unless the state is the
// lightning or the whip at or past its damage frame.
void UpdateGoddessClips(Goddess& goddess, GoddessState state, float dt);
// Entering a state: clip restarted, its tween zeroed, the blow may hurt again.
void EnterGoddessState(Goddess& goddess, GoddessState state);
// Back to IDLE after an action; the lightning and the whip glide home first.
void EndGoddessAction(Goddess& goddess);

// One step of a glide of `sprite` toward `target`; true once it has finished.
bool GlideGoddessPart(sf::Transformable& sprite, core::Tween& tween, sf::Vector2f target, float duration,
                      int easing, float dt);

[[nodiscard]] bool IsGoddessLowLife(const Goddess& goddess);
[[nodiscard]] bool IsGoddessDead(const Goddess& goddess);
// 1-based frame shown by the body clip of `state`.
[[nodiscard]] int GetGoddessFrameNumber(const Goddess& goddess, GoddessState state);
[[nodiscard]] int GetGoddessDamageFrame(GoddessState state);

// The registry's answers: she hurts by what burns or lashes, not by her
// state alone.
[[nodiscard]] sf::FloatRect GetHitBox(const Goddess& goddess);
[[nodiscard]] sf::FloatRect GetAttackBox(const Goddess& goddess);
[[nodiscard]] bool IsAttackActive(const Goddess& goddess);
[[nodiscard]] Blow BlowOf(const Goddess& goddess);
// After a contact: the beam, if it stands, or else the blow of her state
// hurts no more (the band keeps burning regardless).
void EndAttack(Goddess& goddess);
// The hero parried her: a lash leaves her reeling (kGoddessParryStagger).
void OnParried(Goddess& goddess);
// The runner's trace: "orbsActive", "orbsFiring" and "beamActive".
void AddTraceFields(const Goddess& goddess, nlohmann::json& entry);

// True while a Goddess's music plays (the biome music waits meanwhile).
[[nodiscard]] bool IsGoddessMusicPlaying();
// True once a Goddess has lain dead for kGoddessEndingDelay: the game ends.
[[nodiscard]] bool IsGoddessDefeatOver();

// Where her draws come from (0..32767). The game uses std::rand; tests script
// the draws. An empty function restores std::rand.
void SetGoddessRandomSource(std::function<int()> source);

}  // namespace enemies
