#include "core/Anim.hpp"

#include <cctype>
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
    while (clip.frameTimer > frameDuration) {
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
    sf::IntRect rect = clip.frameRect;
    rect.left = clip.frameRect.left + static_cast<int>(clip.currentFrame) * clip.frameRect.width;
    // The full texture width is subtracted, not the used part of the row, so a
    // sheet whose width is no multiple of the frame width shifts later rows.
    if (clip.textureSize.x != 0 && clip.textureSize.y != 0 && rect.width > 0) {
        const int textureWidth = static_cast<int>(clip.textureSize.x);
        while (rect.left + rect.width > textureWidth) {
            rect.left -= textureWidth;
            rect.top += clip.frameRect.height;
        }
    }
    return rect;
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
    clip.frameRect = {firstFrame.x, firstFrame.y + row * frameSize.y, frameSize.x, frameSize.y};
    clip.isLooping = isLooping;
    return clip;
}

AnimDataReader::AnimDataReader(std::string text) : text_(std::move(text)) {}

std::optional<AnimDataReader> AnimDataReader::Open(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return AnimDataReader(contents.str());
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

bool ReadSheetHeader(AnimDataReader& reader, SheetHeader& header, bool withFirstFramePosition)
{
    if (!reader.Match("size : (%d,%d)", {&header.frameSize.x, &header.frameSize.y})) {
        return false;
    }
    if (!withFirstFramePosition) {
        return true;
    }
    return reader.Match(" first Frame Position : (%d,%d)", {&header.firstFrame.x, &header.firstFrame.y});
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
    // Matched or not, the next pattern starts after white space; a mismatch
    // leaves the position on the offending character, so the rest stays unread.
    reader.SkipWhitespace();
    return matched;
}

}  // namespace core
