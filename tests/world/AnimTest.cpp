// Sprite-sheet clips and the AnimData pattern grammar.
#include <gtest/gtest.h>

#include "core/Anim.hpp"

namespace {

// Checks how elapsed time moves a clip from frame to frame, which texture rectangle a frame maps
// to, and how AnimData text is read. The clip cases build a clip on a sprite of their own, pass
// time to UpdateAnimation and read back the timer, frame and rectangle; the clip stores a bare
// pointer, so the sprite has to outlive it. The grammar cases share one reader position across
// calls, so the header is read first and the clip lines follow in the order of the text.
core::AnimClip ClipOn(sf::Sprite& sprite, unsigned frames, unsigned rate, bool looping)
{
    core::AnimClip clip;
    clip.sprite = &sprite;
    clip.frameCount = frames;
    clip.frameRate = rate;
    clip.frameRect = {0, 0, 10, 20};
    clip.isLooping = looping;
    return clip;
}

TEST(UpdateAnimation, SeveralFramesPassInOneLongCall)
{
    sf::Sprite sprite;
    core::AnimClip clip = ClipOn(sprite, 8, 10, true);
    // Rate 10 means 0.1 s per frame: 0.25 s pays for two frames, and the 0.05 s left over stays in
    // the timer for the next call.
    core::UpdateAnimation(clip, 0.25f);
    EXPECT_EQ(clip.currentFrame, 2u);
    EXPECT_NEAR(clip.frameTimer, 0.05f, 1e-5f);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(20, 0, 10, 20));
}

TEST(UpdateAnimation, TimerExactlyOnTheDurationDoesNotAdvance)
{
    sf::Sprite sprite;
    core::AnimClip clip = ClipOn(sprite, 4, 4, true);  // d = 0.25 exactly in binary
    // The timer has to exceed the duration, not just reach it. Rate 4 is used because 0.25 has no
    // rounding error that could tip the comparison.
    core::UpdateAnimation(clip, 0.25f);
    EXPECT_EQ(clip.currentFrame, 0u);
}

TEST(UpdateAnimation, NonLoopingClipStopsOnItsLastFrame)
{
    sf::Sprite sprite;
    core::AnimClip clip = ClipOn(sprite, 4, 10, false);
    // Twenty steps of 0.1 s make 2 s for a clip of 0.4 s, so a step that lands on the duration and
    // advances one call late cannot change the outcome.
    for (int i = 0; i < 20; ++i) {
        core::UpdateAnimation(clip, 0.1f);
    }
    EXPECT_EQ(clip.currentFrame, 3u);
    EXPECT_TRUE(clip.isFinished);
    core::UpdateAnimation(clip, 1.f);
    EXPECT_EQ(clip.currentFrame, 3u);
    EXPECT_EQ(sprite.getTextureRect().left, 30);
}

TEST(UpdateAnimation, LoopingClipWrapsToFrameZeroAndNeverFinishes)
{
    sf::Sprite sprite;
    core::AnimClip clip = ClipOn(sprite, 4, 10, true);
    clip.currentFrame = 3;
    // 0.11 s rather than 0.1 s, since a timer equal to the duration would stay on frame 3.
    core::UpdateAnimation(clip, 0.11f);
    EXPECT_EQ(clip.currentFrame, 0u);
    EXPECT_FALSE(clip.isFinished);
}

TEST(UpdateAnimation, NullSpriteOrPausedClipIsLeftUntouched)
{
    // ClipOn is left out here so that the sprite stays null. The timer must stay at zero too, or
    // the time would be stored up.
    core::AnimClip clip;
    clip.frameCount = 4;
    clip.frameRate = 10;
    core::UpdateAnimation(clip, 1.f);
    EXPECT_EQ(clip.frameTimer, 0.f);
    EXPECT_EQ(clip.currentFrame, 0u);

    sf::Sprite sprite;
    core::AnimClip paused = ClipOn(sprite, 4, 10, true);
    paused.isPaused = true;
    core::UpdateAnimation(paused, 1.f);
    EXPECT_EQ(paused.frameTimer, 0.f);
}

TEST(UpdateAnimation, RateZeroNeverAdvances)
{
    sf::Sprite sprite;
    core::AnimClip clip = ClipOn(sprite, 4, 0, true);
    // The frame duration 1 / rate has no finite value at rate zero, so even 100 s must leave the
    // frame alone.
    core::UpdateAnimation(clip, 100.f);
    EXPECT_EQ(clip.currentFrame, 0u);
}

TEST(UpdateAnimation, FramesPastTheTextureEdgeContinueOnTheNextRow)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.create(512, 1024));
    sf::Sprite sprite(texture);
    core::AnimClip clip = core::BuildClip(&sprite, {128, 64}, {0, 256}, 0, 8, 10, true);
    EXPECT_EQ(clip.textureSize, sf::Vector2u(512, 1024));
    clip.currentFrame = 5;
    // Frame 5 would start at 5 * 128 = 640, beyond the 512 px sheet: 640 - 512 = 128, one 64 px
    // row lower.
    EXPECT_EQ(core::CurrentFrameRect(clip), sf::IntRect(128, 256 + 64, 128, 64));
    // Without a texture size the wrap is off.
    clip.textureSize = {0, 0};
    EXPECT_EQ(core::CurrentFrameRect(clip).left, 640);
}

TEST(UpdateAnimation, WrapSubtractsTheWholeTextureWidth)
{
    // 500 px wide sheet, 128 px frames: frame 4 would end at 640 > 500, so it
    // starts at 512 - 500 = 12 on the next row (the row is shifted).
    core::AnimClip clip;
    clip.textureSize = {500, 500};
    clip.frameRect = {0, 0, 128, 50};
    clip.currentFrame = 4;
    EXPECT_EQ(core::CurrentFrameRect(clip), sf::IntRect(12, 50, 128, 50));
}

TEST(BuildClip, RowIsBelowTheFirstFrame)
{
    // A null sprite is accepted and gives a texture size of zero. Row 3 of 30 px frames starts at
    // 7 + 90 = 97.
    const core::AnimClip clip = core::BuildClip(nullptr, {40, 30}, {5, 7}, 3, 6, 12, false);
    EXPECT_EQ(clip.frameRect, sf::IntRect(5, 7 + 3 * 30, 40, 30));
    EXPECT_EQ(clip.frameCount, 6u);
    EXPECT_EQ(clip.frameRate, 12u);
    EXPECT_EQ(clip.textureSize, sf::Vector2u(0, 0));
}

// ---- grammar ----------------------------------------------------------------

TEST(AnimDataGrammar, WhiteSpaceIsFreeBetweenAndInsidePieces)
{
    // Blanks missing or doubled, line breaks anywhere, CRLF ends.
    const char* text =
        "size:(  64,\r\n 32)\r\n\r\nfirst Frame Position:(0,-8)\r\n\r\n"
        "IDLE|NbFrame:4/FrameRate:8\r\n"
        "LIGHT    ATTACK_1   |   NbFrame : 6 / FrameRate : 12 / DAMAGE FRAME : 3\n";
    core::AnimDataReader reader(text);
    core::SheetHeader header;
    ASSERT_TRUE(core::ReadSheetHeader(reader, header));
    EXPECT_EQ(header.frameSize, sf::Vector2i(64, 32));
    EXPECT_EQ(header.firstFrame, sf::Vector2i(0, -8));
    int frames = 0;
    int rate = 0;
    EXPECT_TRUE(core::ReadClipLine(reader, "IDLE", frames, rate));
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(rate, 8);
    int damage = 0;
    // One blank in the label matches the four in the text. The extra pattern carries on after the
    // rate, and its value goes to the pointer in the list.
    EXPECT_TRUE(core::ReadClipLine(reader, "LIGHT ATTACK_1", frames, rate, " / DAMAGE FRAME : %d", {&damage}));
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(rate, 12);
    EXPECT_EQ(damage, 3);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(AnimDataGrammar, AMisspeltLabelStopsThatClipAndEveryLaterOne)
{
    const char* text =
        "size : (10,10)\nfirst Frame Position : (0,0)\n\n"
        "IDLE | NbFrame : 4 / FrameRate : 8\n"
        "WALK | NbFrame : 5 / FrameRate : 9\n"
        "JMUP | NbFrame : 6 / FrameRate : 10\n"
        "FALL | NbFrame : 7 / FrameRate : 11\n";
    core::AnimDataReader reader(text);
    core::SheetHeader header;
    core::ReadSheetHeader(reader, header);
    const char* labels[] = {"IDLE", "WALK", "JUMP", "FALL"};
    int frames[4] = {};
    int rates[4] = {};
    bool matched[4] = {};
    for (int i = 0; i < 4; ++i) {
        matched[i] = core::ReadClipLine(reader, labels[i], frames[i], rates[i]);
    }
    EXPECT_TRUE(matched[0]);
    EXPECT_TRUE(matched[1]);
    EXPECT_FALSE(matched[2]);
    EXPECT_FALSE(matched[3]);
    EXPECT_EQ(frames[1], 5);
    EXPECT_EQ(frames[2], 0);
    EXPECT_EQ(rates[2], 0);
    EXPECT_EQ(frames[3], 0);  // "FALL" is never reached: the position stays on "JMUP"
}

TEST(AnimDataGrammar, FieldsAfterAMismatchKeepTheirPresets)
{
    core::AnimDataReader reader("size : (12,x)");
    core::SheetHeader header;
    // Presets that do not occur in the text show which fields were written: 12 is stored before
    // the mismatch on x, the rest is not.
    header.frameSize = {-1, -1};
    header.firstFrame = {-5, -5};
    EXPECT_FALSE(core::ReadSheetHeader(reader, header));
    EXPECT_EQ(header.frameSize.x, 12);
    EXPECT_EQ(header.frameSize.y, -1);
    EXPECT_EQ(header.firstFrame, sf::Vector2i(-5, -5));
    // The position stays on the offending character.
    EXPECT_EQ(reader.ReadChar(), 'x');
}

TEST(AnimDataGrammar, LiteralsAreCaseSensitive)
{
    core::AnimDataReader reader("Size : (1,2)");
    core::SheetHeader header;
    EXPECT_FALSE(core::ReadSheetHeader(reader, header));
    EXPECT_EQ(header.frameSize, sf::Vector2i(0, 0));
}

TEST(AnimDataGrammar, TruncatedFileLeavesTheRestUnread)
{
    core::AnimDataReader reader("size : (8,8)\nfirst Frame Position : (1,1)\nIDLE | NbFrame : 3 / Frame");
    core::SheetHeader header;
    EXPECT_TRUE(core::ReadSheetHeader(reader, header));
    int frames = 0;
    int rate = 0;
    // The text breaks off inside FrameRate, after the count was stored, so a false result does not
    // mean that the outputs are unchanged.
    EXPECT_FALSE(core::ReadClipLine(reader, "IDLE", frames, rate));
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(rate, 0);
}

TEST(AnimDataGrammar, MissingFileGivesNoReader)
{
    EXPECT_FALSE(core::AnimDataReader::Open("Assets/Sprites/no-such-AnimData.txt").has_value());
}

}  // namespace
