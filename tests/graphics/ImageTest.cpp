/*
 * Checks how images are loaded, shared, cut into frames and drawn. A test registers a bitmap under
 * an id with AddImage, loads it through LoadFrameImage, which fills the shared cache, then draws
 * it and reads canvas pixels back. The source bitmaps are coloured so that a pixel tells which
 * frame or column it came from. Blits are limited to mClipRect, so a test has to set it before it
 * expects an image on the canvas.
 */
#include "graphics/IImageCache.h"
#include "sdk/draw/LICE_Blit.h"
#include "sdk/draw/LICE_Shapes.h"
#include "tests/graphics/GraphicsTestSupport.h"

// The image cache is process-wide: each test uses ids of its own.

TEST(ImageTest, AnIdIsDecodedOnceAndSharedByEveryEditor)
{
  EditorFixture first, second;
  first.g->AddImage(8101, *MakeStrip(4, 4, 1, false));
  // The same id with another size: the width of 4 checked at the end shows that the second editor
  // got the cached bitmap, not its own.
  second.g->AddImage(8101, *MakeStrip(8, 8, 1, false));
  IFrameImage a = first.g->LoadFrameImage(8101, "a.png", 1);
  // Once the id is cached the name no longer matters, while frame count and direction belong to
  // the returned image and may differ between users of one bitmap.
  IFrameImage b = first.g->LoadFrameImage(8101, "other.png", 3, true);
  IFrameImage c = second.g->LoadFrameImage(8101, "a.png", 1);
  EXPECT_EQ(a.mBitmap, b.mBitmap);
  EXPECT_EQ(a.mBitmap, c.mBitmap);
  EXPECT_EQ(first.g->ImageLoads() + second.g->ImageLoads(), 1);
  EXPECT_EQ(b.mFrameCount, 3);
  EXPECT_TRUE(b.mSideBySide);
  EXPECT_EQ(c.mWidth, 4);
}

TEST(ImageTest, MissingImageIsNotCachedAndDrawsNothing)
{
  EditorFixture f;
  // A failed load counts as a load but leaves no entry, so the same id can succeed once an image
  // is registered.
  IFrameImage missing = f.g->LoadFrameImage(8102, "nowhere.png", 2);
  EXPECT_EQ(missing.mBitmap, nullptr);
  EXPECT_EQ(IImageCache::Lookup(8102), nullptr);
  IRECT dest(0, 0, 10, 10);
  f.g->mClipRect = dest;
  EXPECT_TRUE(f.g->BlitImageFrame(&missing, &dest, 2, nullptr));
  f.g->AddImage(8102, *MakeStrip(2, 2, 1, false));
  EXPECT_NE(f.g->LoadFrameImage(8102, "nowhere.png").mBitmap, nullptr);
  EXPECT_EQ(f.g->ImageLoads(), 2);
}

TEST(ImageTest, FramesComeFromTheirOffsetInTheStrip)
{
  struct Case
  {
    int frameW, frameH, count;
    bool sideBySide;
    int frame;
  };
  int id = 8200;
  // Frame n starts n - 1 frames into the strip: frame 2 of the 85-high frames at y 85, frame 3 of
  // the 100-wide ones at x 200. Frame 9 of 4 is limited to the last.
  for (const Case& k : {Case{57, 85, 100, false, 1}, Case{57, 85, 100, false, 2}, Case{57, 85, 100, false, 100},
                        Case{100, 50, 4, true, 3}, Case{10, 10, 4, false, 9}})
  {
    EditorFixture f(120, 90);
    // A repeated id would bring back the strip cached for an earlier case.
    ++id;
    f.g->AddImage(id, *MakeStrip(k.frameW, k.frameH, k.count, k.sideBySide));
    IFrameImage image = f.g->LoadFrameImage(id, "strip.png", k.count, k.sideBySide);
    IRECT dest(0, 0, k.frameW, k.frameH);
    f.g->mClipRect = IRECT(0, 0, 120, 90);
    f.g->BlitImageFrame(&image, &dest, k.frame, nullptr);
    const int shown = std::min(k.frame, k.count);
    // Opposite corners are read because an offset wrong by one row or column would show a
    // neighbouring frame in one of them.
    EXPECT_EQ(PackColor(f.g->ReadPixel(0, 0)), FrameColour(shown)) << k.frame;
    EXPECT_EQ(PackColor(f.g->ReadPixel(k.frameW - 1, k.frameH - 1)), FrameColour(shown)) << k.frame;
  }
}

TEST(ImageTest, BlitsAreClippedToTheRedrawRectangle)
{
  EditorFixture f(40, 40);
  LICE_MemBitmap gradient(20, 20);
  // Column x has red 10 * x, so a red value read back names its source column.
  for (int x = 0; x < 20; ++x)
    LICE_FillRect(&gradient, x, 0, 1, 20, LICE_RGBA(x * 10, 0, 0, 255), 1.0f, 0);
  f.g->AddImage(8301, gradient);
  IFrameImage image = f.g->LoadFrameImage(8301, "g.png");
  IRECT dest(10, 10, 20, 20);
  f.g->mClipRect = IRECT(15, 0, 100, 100);
  f.g->BlitImage(&image, &dest, 2, 0, nullptr);
  EXPECT_EQ(f.g->ReadPixel(14, 10).mAlpha, 0) << "left of the clip stays untouched";
  // Clipping must not shift the source: x 15 is 5 into the destination, plus source offset 2 is
  // column 7, red 70.
  EXPECT_EQ(f.g->ReadPixel(15, 10).mRed, (2 + 5) * 10);
  EXPECT_EQ(f.g->ReadPixel(19, 19).mRed, (2 + 9) * 10);
  EXPECT_EQ(f.g->ReadPixel(20, 10).mAlpha, 0);

  f.g->mClipRect = IRECT();
  IRECT elsewhere(0, 25, 10, 35);
  f.g->BlitImage(&image, &elsewhere, 0, 0, nullptr);
  EXPECT_EQ(f.g->ReadPixel(5, 30).mAlpha, 0) << "an empty clip draws nothing";
}

TEST(ImageTest, BlendModesMapToTheirWords)
{
  LICE_MemBitmap half(1, 1);
  LICE_Clear(&half, LICE_RGBA(200, 100, 0, 128));
  struct Case
  {
    IChannelBlend* blend;
    int red;
  };
  IChannelBlend over(kBlendOver), replace(kBlendReplace), add(kBlendAdditive), odd(7), quarter(kBlendReplace, 0.25f);
  // Red 200 at about half alpha over red 100 gives 150; replacing ignores that alpha and gives
  // 200; adding gives 100 + 100. Replacing at weight 0.25 gives 75 + 50 = 125. A missing blend and
  // the unknown mode 7 both act as over.
  for (const Case& k : {Case{nullptr, 150}, Case{&over, 150}, Case{&odd, 150}, Case{&replace, 200},
                        Case{&add, 200}, Case{&quarter, 125}})
  {
    EditorFixture f(4, 4);
    LICE_Clear(f.g->Canvas(), LICE_RGBA(100, 0, 0, 255));
    f.g->AddImage(8401, half);
    IFrameImage image = f.g->LoadFrameImage(8401, "h.png");
    IRECT dest(0, 0, 1, 1);
    f.g->mClipRect = dest;
    f.g->BlitImage(&image, &dest, 0, 0, k.blend);
    EXPECT_NEAR(f.g->ReadPixel(0, 0).mRed, k.red, 1) << (k.blend ? k.blend->mMode : -1);
  }
}

TEST(ImageTest, ScaledAndCroppedImagesAreUnnamedCacheEntries)
{
  EditorFixture f;
  f.g->AddImage(8501, *MakeStrip(10, 10, 4, true));
  IFrameImage strip = f.g->LoadFrameImage(8501, "s.png", 4, true);
  // Counts are compared with this one because entries of other tests may still be in the cache.
  const int before = IImageCache::Count();
  IFrameImage scaled = f.g->MakeScaledImage(&strip, 20, 5);
  EXPECT_EQ(scaled.mWidth, 20);
  EXPECT_EQ(scaled.mFrameCount, 4);
  // Scaling keeps the frame count but stacks the frames vertically, whatever the source direction
  // was.
  EXPECT_FALSE(scaled.mSideBySide);
  IRECT area(20, 0, 30, 10);
  IFrameImage cropped = f.g->MakeCroppedImage(&strip, &area);
  EXPECT_EQ(LICE_GetPixel(cropped.mBitmap, 0, 0), FrameColour(3));
  EXPECT_EQ(IImageCache::Count(), before + 2);

  f.g->EvictImage(&scaled);
  EXPECT_EQ(IImageCache::Count(), before + 1);
  // A bitmap on the stack that the cache does not hold: evicting it must remove no entry.
  IFrameImage stranger;
  LICE_MemBitmap notCached(1, 1);
  stranger.mBitmap = &notCached;
  f.g->EvictImage(&stranger);
  EXPECT_EQ(IImageCache::Count(), before + 1);
}

TEST(ImageTest, FractionLinesStayInsideTheirRectangle)
{
  EditorFixture f(40, 40);
  IRECT r(10, 10, 20, 30);
  struct Case
  {
    float fraction;
    bool vertical;
    int x, y;
  };
  // Fractions are limited to 0 to 1, so 1.5 lands on the right edge, x 20, and -0.2 on the left.
  // Horizontal lines count from the bottom: 0 is y 30 and 0.5 is y 20.
  for (const Case& k : {Case{1.5f, true, 20, 15}, Case{-0.2f, true, 10, 15}, Case{0.0f, false, 15, 30},
                        Case{0.5f, false, 15, 20}})
  {
    LICE_Clear(f.g->Canvas(), 0);
    if (k.vertical)
      f.g->StrokeVerticalAt(&kColourWhite, &r, k.fraction);
    else
      f.g->StrokeHorizontalAt(&kColourWhite, &r, k.fraction);
    EXPECT_EQ(f.g->ReadPixel(k.x, k.y), kColourWhite) << k.fraction;
  }
}

TEST(ImageTest, CharStripTextPlacesOneCellPerCharacter)
{
  EditorFixture f(100, 40);
  // Frames for ' ' (1) up to 'B' (35).
  f.g->AddImage(8601, *MakeStrip(10, 12, 40, false));
  IFrameImage chars = f.g->LoadFrameImage(8601, "chars.png", 40);
  IRECT rect(0, 0, 100, 20);
  IText left(12, kColourBlack, "Arial", kFontRegular, kJustifyLeft);
  f.g->mClipRect = IRECT(0, 0, 100, 40);
  LICE_Clear(f.g->Canvas(), 0);
  // Cells are 10 wide with a gap of 2, so the second character starts at x 12.
  f.g->DrawCharStripText(&chars, &rect, &left, nullptr, "AB", false, false, 10, 12, 2);
  EXPECT_EQ(PackColor(f.g->ReadPixel(0, 0)), FrameColour(34));
  EXPECT_EQ(PackColor(f.g->ReadPixel(12, 0)), FrameColour(35));
  EXPECT_EQ(f.g->ReadPixel(10, 0).mAlpha, 0) << "the gap";

  LICE_Clear(f.g->Canvas(), 0);
  IText centre;
  f.g->DrawCharStripText(&chars, &rect, &centre, nullptr, "AB", true, false, 10, 12, 2);
  // Cells 12 high centred in 20 rows start at y 4, which is why row 3 must stay clear.
  EXPECT_EQ(PackColor(f.g->ReadPixel(40, 4)), FrameColour(34));
  EXPECT_EQ(PackColor(f.g->ReadPixel(52, 4)), FrameColour(35));
  EXPECT_EQ(f.g->ReadPixel(40, 3).mAlpha, 0);
}
