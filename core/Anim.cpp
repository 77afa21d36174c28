#include "core/Anim.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace core {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void UpdateAnimation(AnimClip& clip, float dt)
{
    if (clip.sprite == nullptr) {
        return;
    }
    UpdateAnimation(clip, *clip.sprite, dt);
}

void UpdateAnimation(AnimClip& clip, sf::Sprite& sprite, float dt)
{
    if (clip.isPaused) {
        return;
    }
    clip.frameTimer += dt;
    // A rate of 0 gives an infinite duration: the clip never advances.
    const float frameDuration = 1.f / static_cast<float>(clip.frameRate);
    unsigned steps = 0;
    while (clip.frameTimer > frameDuration) {
        if (steps == kMaxFrameStepsPerUpdate) {
            // Too many frames for one update (or a duration too small to
            // change the timer at all): cross the rest by division.
            const double remaining = std::floor(static_cast<double>(clip.frameTimer) / frameDuration);
            if (clip.isLooping && clip.frameCount > 0) {
                const double cycle = static_cast<double>(clip.frameCount);
                clip.currentFrame = static_cast<unsigned>(
                    std::fmod(static_cast<double>(clip.currentFrame) + std::fmod(remaining, cycle), cycle));
            } else {
                clip.currentFrame = clip.frameCount > 0 ? clip.frameCount - 1 : 0;
                clip.isFinished = true;
            }
            const double left = static_cast<double>(clip.frameTimer) - remaining * frameDuration;
            clip.frameTimer = static_cast<float>(std::clamp(left, 0.0, static_cast<double>(frameDuration)));
            break;
        }
        ++steps;
        clip.currentFrame += 1;
        clip.frameTimer -= frameDuration;
        if (clip.currentFrame >= clip.frameCount) {
            if (!clip.isLooping) {
                clip.currentFrame = clip.frameCount > 0 ? clip.frameCount - 1 : 0;
                clip.isFinished = true;
                break;
            }
            clip.currentFrame = 0;
        }
    }
    sprite.setTextureRect(CurrentFrameRect(clip));
}

void RestartClip(AnimClip& clip)
{
    clip.currentFrame = 0;
    clip.frameTimer = 0.f;
    clip.isFinished = false;
}

sf::IntRect CurrentFrameRect(const AnimClip& clip)
{
    // In 64 bits: a frame far along a wide row passes the int range.
    const long long width = clip.frameRect.width;
    long long left = clip.frameRect.left + static_cast<long long>(clip.currentFrame) * width;
    long long top = clip.frameRect.top;
    // The full texture width is subtracted, not the used part of the row, so a
    // sheet whose width is no multiple of the frame width shifts later rows.
    // The number of whole texture widths is computed, not stepped: a frame
    // wider than the sheet would take billions of steps.
    if (clip.textureSize.x != 0 && clip.textureSize.y != 0 && width > 0) {
        const long long textureWidth = clip.textureSize.x;
        const long long excess = left + width - textureWidth;
        if (excess > 0) {
            const long long rows = (excess + textureWidth - 1) / textureWidth;
            left -= rows * textureWidth;
            top += rows * clip.frameRect.height;
        }
    }
    const auto toInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return {toInt(left), toInt(top), clip.frameRect.width, clip.frameRect.height};
}

AnimClip BuildClip(sf::Sprite* sprite, sf::Vector2i frameSize, sf::Vector2i firstFrame, int row, int frameCount,
                   int frameRate, bool isLooping)
{
    AnimClip clip;
    clip.sprite = sprite;
    if (sprite != nullptr && sprite->getTexture() != nullptr) {
        clip.textureSize = sprite->getTexture()->getSize();
    }
    clip.frameCount = static_cast<unsigned>(frameCount < 0 ? 0 : frameCount);
    clip.frameRate = static_cast<unsigned>(frameRate < 0 ? 0 : frameRate);
    const long long top = firstFrame.y + static_cast<long long>(row) * frameSize.y;
    clip.frameRect = {firstFrame.x, static_cast<int>(std::clamp<long long>(top, INT_MIN, INT_MAX)), frameSize.x,
                      frameSize.y};
    clip.isLooping = isLooping;
    return clip;
}

AnimDataReader::AnimDataReader(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}

std::optional<AnimDataReader> AnimDataReader::Open(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return AnimDataReader(contents.str(), path);
}

std::optional<char> AnimDataReader::ReadChar()
{
    if (position_ >= text_.size()) {
        return std::nullopt;
    }
    return text_[position_++];
}

void AnimDataReader::SkipWhitespace()
{
    while (position_ < text_.size() && IsSpace(text_[position_])) {
        ++position_;
    }
}

bool AnimDataReader::Match(std::string_view pattern, std::initializer_list<int*> fields)
{
    auto field = fields.begin();
    std::size_t p = 0;
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (IsSpace(c)) {
            while (p < pattern.size() && IsSpace(pattern[p])) {
                ++p;
            }
            SkipWhitespace();
            continue;
        }
        if (c == '%' && p + 1 < pattern.size() && pattern[p + 1] == 'd') {
            SkipWhitespace();
            std::size_t q = position_;
            bool negative = false;
            if (q < text_.size() && (text_[q] == '-' || text_[q] == '+')) {
                negative = text_[q] == '-';
                ++q;
            }
            if (q >= text_.size() || !IsDigit(text_[q])) {
                return false;  // the sign is not taken: the position stays on it
            }
            long long value = 0;
            while (q < text_.size() && IsDigit(text_[q])) {
                // Absurdly long numbers saturate instead of overflowing.
                if (value < 1'000'000'000LL) {
                    value = value * 10 + (text_[q] - '0');
                }
                ++q;
            }
            position_ = q;
            // saturate at the int range (a wrapped 99999999999 used to come
            // out as a plausible-looking 1.2e9)
            value = std::min<long long>(value, INT_MAX);
            if (negative) {
                value = -value;
            }
            if (field != fields.end()) {
                if (*field != nullptr) {
                    **field = static_cast<int>(value);
                }
                ++field;
            }
            p += 2;
            continue;
        }
        if (position_ >= text_.size() || text_[position_] != c) {
            return false;
        }
        ++position_;
        ++p;
    }
    return true;
}

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Sizes are 0..kMaxSheetSide; positions may also lie that far to the left or
// above (a sheet drawn with a margin).
bool CheckSheetPair(const AnimDataReader& reader, const char* what, int low, sf::Vector2i& pair)
{
    if (InRange(pair.x, low, kMaxSheetSide) && InRange(pair.y, low, kMaxSheetSide)) {
        return true;
    }
    std::printf("%s: %s (%d,%d) is outside %d..%d; refused\n", reader.Name().c_str(), what, pair.x, pair.y, low,
                kMaxSheetSide);
    pair = {0, 0};
    return false;
}

}  // namespace

bool CheckSheetHeader(const AnimDataReader& reader, SheetHeader& header)
{
    const bool size = CheckSheetPair(reader, "frame size", 0, header.frameSize);
    const bool position = CheckSheetPair(reader, "first frame position", -kMaxSheetSide, header.firstFrame);
    return size && position;
}

bool CheckClipValues(const AnimDataReader& reader, std::string_view label, int& frameCount, int& frameRate)
{
    bool ok = true;
    if (!InRange(frameRate, 0, kMaxFrameRate)) {
        std::printf("%s: %.*s frame rate %d is outside 0..%d; the clip stays still\n", reader.Name().c_str(),
                    static_cast<int>(label.size()), label.data(), frameRate, kMaxFrameRate);
        frameRate = 0;
        ok = false;
    }
    if (!InRange(frameCount, 0, kMaxFrameCount)) {
        std::printf("%s: %.*s frame count %d is outside 0..%d; the clip stays still\n", reader.Name().c_str(),
                    static_cast<int>(label.size()), label.data(), frameCount, kMaxFrameCount);
        frameCount = 0;
        ok = false;
    }
    return ok;
}

bool ReadSheetHeader(AnimDataReader& reader, SheetHeader& header, bool withFirstFramePosition)
{
    // Only what the file gave is checked (a caller's preset such as -1 for
    // "not read" stays), whether or not the pattern matched to its end: a
    // number read before a later mismatch is already in the header.
    const auto readAndCheck = [&reader](std::string_view pattern, const char* what, int low, sf::Vector2i& pair) {
        const sf::Vector2i preset = pair;
        const bool matched = reader.Match(pattern, {&pair.x, &pair.y});
        if (pair == preset) {
            return matched;
        }
        sf::Vector2i read{pair.x != preset.x ? pair.x : low, pair.y != preset.y ? pair.y : low};
        if (!CheckSheetPair(reader, what, low, read)) {
            pair = read;  // refused: (0,0)
            return false;
        }
        return matched;
    };
    if (!readAndCheck("size : (%d,%d)", "frame size", 0, header.frameSize)) {
        return false;
    }
    if (!withFirstFramePosition) {
        return true;
    }
    return readAndCheck(" first Frame Position : (%d,%d)", "first frame position", -kMaxSheetSide, header.firstFrame);
}

bool ReadClipLine(AnimDataReader& reader, std::string_view label, int& frameCount, int& frameRate,
                  std::string_view extraPattern, std::initializer_list<int*> extraFields)
{
    reader.SkipWhitespace();
    std::string pattern(label);
    pattern += " | NbFrame : %d / FrameRate : %d";
    bool matched = reader.Match(pattern, {&frameCount, &frameRate});
    if (matched && !extraPattern.empty()) {
        matched = reader.Match(extraPattern, extraFields);
    }
    // Checked after the whole line is read, so a refused value still leaves
    // the reader at the next line.
    matched = CheckClipValues(reader, label, frameCount, frameRate) && matched;
    // Matched or not, the next pattern starts after white space; a mismatch
    // leaves the position on the offending character, so the rest stays unread.
    reader.SkipWhitespace();
    return matched;
}

}  // namespace core
