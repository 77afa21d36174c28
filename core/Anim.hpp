#pragma once
#include <SFML/Graphics.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// What an AnimData file may ask for. Beyond these a value is refused with a
// line naming the file: a rate of 1e9 frames per second used to freeze the
// step, and sizes near the int range overflowed the frame arithmetic.
inline constexpr int kMaxFrameRate = 240;     // frames per second (the game runs at 60)
inline constexpr int kMaxFrameCount = 1024;   // frames per clip
inline constexpr int kMaxSheetSide = 8192;    // px: frame sizes and first-frame positions (a GL texture's limit)
// An update that would cross more frames than this (a long pause, a huge dt)
// skips the rest in one division instead of one step per frame.
inline constexpr unsigned kMaxFrameStepsPerUpdate = 64;

// One animation of one sprite sheet, and where it stands.
// The clip never owns its sprite; `sprite` may stay null in a template table
// that instances copy and complete (or pass their sprite to UpdateAnimation).
struct AnimClip {
    sf::Sprite* sprite = nullptr;
    sf::Vector2u textureSize{0u, 0u};  // (0,0) turns the row wrap off
    unsigned frameCount = 0;           // "NbFrame"
    unsigned frameRate = 0;            // "FrameRate", frames per second; 0 never advances
    sf::IntRect frameRect{};           // sheet rectangle of frame 0
    bool isLooping = false;
    unsigned currentFrame = 0;
    float frameTimer = 0.f;            // s accumulated toward the next frame
    bool isFinished = false;           // a non-looping clip reached its last frame
    bool isPaused = false;
};

// Advances `clip` by dt seconds and writes the frame's texture rectangle into
// the clip's own sprite (nothing at all happens while that is null).
void UpdateAnimation(AnimClip& clip, float dt);
// Same, for a clip whose sprite is kept by the owner (clips stored in vectors
// must not point into other vectors that may grow).
void UpdateAnimation(AnimClip& clip, sf::Sprite& sprite, float dt);

// Entering a state restarts its clip: frame 0, timer 0, not finished.
void RestartClip(AnimClip& clip);

// The texture rectangle `clip` shows now, with the row wrap applied.
[[nodiscard]] sf::IntRect CurrentFrameRect(const AnimClip& clip);

// Builds clip number `row` of a sheet: frame 0 lies `row` frame heights below
// the sheet's first frame. textureSize comes from `sprite`'s texture when both
// exist, else stays (0,0).
[[nodiscard]] AnimClip BuildClip(sf::Sprite* sprite, sf::Vector2i frameSize, sf::Vector2i firstFrame,
                                 int row, int frameCount, int frameRate, bool isLooping);

// ---- AnimData files ---------------------------------------------------------
// The files are not tokenised: fixed patterns are applied one after another,
// each continuing where the previous one stopped. In a pattern:
//  - a run of white space matches any amount of white space, none included;
//  - "%d" skips white space and reads an optionally signed decimal integer;
//  - any other character must equal the next file character exactly.
// At the first mismatch the pattern stops, the position stays on the offending
// character and the fields not yet read keep their preset values, so one wrong
// label leaves that clip and every later one unread. Nothing is reported.
class AnimDataReader {
public:
    explicit AnimDataReader(std::string text, std::string name = "AnimData");

    // The whole file, or nothing when it cannot be opened.
    [[nodiscard]] static std::optional<AnimDataReader> Open(const std::string& path);

    // Applies `pattern`; the n-th "%d" writes fields[n]. True when the whole
    // pattern matched.
    bool Match(std::string_view pattern, std::initializer_list<int*> fields = {});
    void SkipWhitespace();
    [[nodiscard]] bool AtEnd() const { return position_ >= text_.size(); }
    [[nodiscard]] std::size_t Position() const { return position_; }
    // One raw character (white space included), or nothing at the end.
    std::optional<char> ReadChar();
    // The file's path (or the name given), for error lines.
    [[nodiscard]] const std::string& Name() const { return name_; }

private:
    std::string text_;
    std::string name_;
    std::size_t position_ = 0;
};

// "size : (%d,%d)" then, when asked, "first Frame Position : (%d,%d)".
// The values keep their presets where the file stops matching. A size outside
// 0..kMaxSheetSide or a position outside +-kMaxSheetSide is refused: one line naming the file is
// printed, the pair becomes (0,0) and the result is false.
struct SheetHeader {
    sf::Vector2i frameSize{0, 0};
    sf::Vector2i firstFrame{0, 0};
};
bool ReadSheetHeader(AnimDataReader& reader, SheetHeader& header, bool withFirstFramePosition = true);

// The same limits for readers that match their own patterns: a value out of
// range is refused with the file's line and replaced (pair by (0,0), rate and
// count by 0). True when everything was in range.
bool CheckSheetHeader(const AnimDataReader& reader, SheetHeader& header);
bool CheckClipValues(const AnimDataReader& reader, std::string_view label, int& frameCount, int& frameRate);

// One clip line: label, " | NbFrame : %d / FrameRate : %d", then `extraPattern`
// (for example " / DAMAGE FRAME : %d") whose fields are `extraFields`; then
// white space is skipped. frameCount and frameRate keep their presets where the
// line stops matching (readers preset them to 0). A rate outside
// 0..kMaxFrameRate or a count outside 0..kMaxFrameCount is refused: one line
// naming the file and the clip, the value becomes 0 (a still clip) and the
// result is false.
bool ReadClipLine(AnimDataReader& reader, std::string_view label, int& frameCount, int& frameRate,
                  std::string_view extraPattern = {}, std::initializer_list<int*> extraFields = {});

}  // namespace core
