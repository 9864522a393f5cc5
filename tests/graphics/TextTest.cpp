/*
 * Pins down how an editor turns a text style into a font, measures with it and draws.
 * FindOrCreateFont first looks in the process-wide IFontCache and calls the platform only on a
 * miss, and the result is remembered in the text's own mFontCache. Tests that count fonts or
 * inspect descriptions must call IFontCache::Release first, or a font from an earlier test answers
 * instead. Glyphs are 10 pixels wide and 14 high, which the expected rectangles rely on.
 */
#include "graphics/IFontCache.h"
#include "sdk/draw/LICE_Blit.h"
#include "tests/graphics/GraphicsTestSupport.h"

// Fonts of fixed metrics: what is tested here is the editor's side (cache
// keys, flags, placement), which holds on every build.

namespace
{
IText Style(int size = 11, int style = kFontRegular, int quality = kRenderDefault, const char* face = "Arial")
{
  IText t(size, kColourBlack, face, style, kJustifyCentre, 0, quality);
  return t;
}
} // namespace

TEST(TextTest, FontsAreSharedByKeyButNotAcrossRenderQualities)
{
  IFontCache::Release();
  EditorFixture f;
  IText plain = Style(), red = Style(), bold = Style(11, kFontBold), aliased = Style(11, kFontRegular, kRenderAliased);
  // The face name is compared with its case, so "arial" gets a font of its own beside "Arial".
  IText left = Style(), face = Style(11, kFontRegular, kRenderDefault, "arial"), big = Style(13);
  // Colour and justification are applied at draw time and are not part of the key, so these two
  // share the plain font.
  red.mTextColor = kColourRed;
  left.mJustify = kJustifyLeft;
  LICE_IFont* font = f.g->FindOrCreateFont(&plain);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(plain.mFontCache, font);
  EXPECT_EQ(f.g->FindOrCreateFont(&red), font);
  EXPECT_EQ(f.g->FindOrCreateFont(&left), font);
  for (IText* other : {&bold, &aliased, &face, &big})
    EXPECT_NE(f.g->FindOrCreateFont(other), font);
  // One font shared by plain, red and left, plus one each for bold, aliased, face and big.
  EXPECT_EQ(IFontCache::Count(), 5);

  EditorFixture second;
  IText again = Style(11, kFontRegular, kRenderAliased);
  EXPECT_EQ(second.g->FindOrCreateFont(&again), aliased.mFontCache) << "the cache is process-wide";
  // An empty list shows that the second editor was served from the cache and created nothing.
  EXPECT_TRUE(second.g->mFontDescs.empty());
}

TEST(TextTest, FontsAreMadeFromTheTextStyle)
{
  IFontCache::Release();
  struct Case
  {
    int style, quality, weight;
    bool italic;
    int fontQuality;
  };
  // The cache is emptied once, before the loop, so each case needs a key of its own; a repeated
  // one would be found there and leave mFontDescs empty. The unknown quality 9 gives the same font
  // quality as kRenderAliased.
  for (const Case& k : {Case{kFontRegular, kRenderDefault, 400, false, 0}, Case{kFontBold, kRenderAliased, 700, false, 3},
                        Case{kFontItalic, kRenderSmoothed, 400, true, 4}, Case{kFontRegular, kRenderSubpixel, 400, false, 5},
                        Case{kFontRegular, 9, 400, false, 3}})
  {
    EditorFixture f;
    IText t = Style(20, k.style, k.quality, "Liberation Sans");
    // The text angle is in degrees and the font description in tenths of a degree, so 90 becomes
    // 900.
    t.mAngle = 90;
    ASSERT_NE(f.g->FindOrCreateFont(&t), nullptr);
    ASSERT_EQ(f.g->mFontDescs.size(), 1u);
    const LICE_FontDesc& d = f.g->mFontDescs[0];
    EXPECT_EQ(d.height, 20) << "the size is the cell height";
    EXPECT_EQ(d.escapement, 900);
    EXPECT_EQ(d.orientation, 900);
    EXPECT_EQ(d.weight, k.weight);
    EXPECT_EQ(d.italic, k.italic);
    EXPECT_EQ(d.quality, k.fontQuality) << k.quality;
    EXPECT_STREQ(d.face, "Liberation Sans");
  }
}

TEST(TextTest, MeasuringFitsTheBoxByJustification)
{
  EditorFixture f;
  struct Case
  {
    const char* str;
    int justify;
    IRECT in, out;
  };
  // "abc" is 30 wide and 14 high: centred in 100 it spans 35 to 65, right-justified 70 to 100. The
  // box is always placed from the top, and an unknown justification such as 5 counts as right. An
  // empty text succeeds and leaves the rectangle as it was.
  for (const Case& k : {Case{"abc", kJustifyCentre, IRECT(0, 0, 100, 20), IRECT(35, 0, 65, 14)},
                        Case{"abc", kJustifyRight, IRECT(0, 0, 100, 20), IRECT(70, 0, 100, 14)},
                        Case{"abc", 5, IRECT(0, 0, 100, 20), IRECT(70, 0, 100, 14)},
                        Case{"abc", kJustifyLeft, IRECT(10, 5, 100, 20), IRECT(10, 5, 40, 19)},
                        Case{"", kJustifyLeft, IRECT(10, 5, 100, 20), IRECT(10, 5, 100, 20)}})
  {
    IText t = Style();
    t.mJustify = k.justify;
    IRECT r = k.in;
    EXPECT_TRUE(f.g->MeasureTextBox(&t, k.str, &r));
    EXPECT_EQ(r, k.out) << k.str << " " << k.justify;
  }
}

TEST(TextTest, DrawingSetsColourAndFlags)
{
  EditorFixture f(100, 20);
  IText t = Style();
  IRECT r(0, 0, 100, 20);
  f.g->mClipRect = r;
  struct Case
  {
    int justify, alpha;
    unsigned flags;
  };
  // Justification changes the lowest bits of the flags. The translucent third case is the only one
  // to carry 0x40000000.
  for (const Case& k : {Case{kJustifyLeft, 255, 0x124}, Case{kJustifyCentre, 255, 0x125},
                        Case{kJustifyRight, 128, 0x40000126}})
  {
    t.mJustify = k.justify;
    t.mTextColor = IColor(k.alpha, 0, 255, 0);
    EXPECT_TRUE(f.g->RenderText(&t, "ab", &r));
    // The text still points at the font it was drawn with, so the flags of the last draw can be
    // read from there.
    auto* font = static_cast<FixedFont*>(t.mFontCache);
    EXPECT_EQ(font->mLastFlags, k.flags);
    EXPECT_EQ(font->GetTextColor(), PackColor(t.mTextColor));
  }
  t.mJustify = kJustifyCentre;
  t.mTextColor = kColourGreen;
  // Cleared to transparent so that alpha tells ink from background. Two glyphs make 20 pixels, so
  // the ink covers columns 40 to 59 and rows 3 to 16.
  LICE_Clear(f.g->Canvas(), 0);
  f.g->RenderText(&t, "ab", &r);
  EXPECT_EQ(f.g->ReadPixel(40, 3), kColourGreen);
  EXPECT_EQ(f.g->ReadPixel(59, 16), kColourGreen);
  EXPECT_EQ(f.g->ReadPixel(39, 10).mAlpha, 0);
  EXPECT_EQ(f.g->ReadPixel(60, 10).mAlpha, 0);
}

TEST(TextTest, ADrawnTextKeepsItsFontUntilCleared)
{
  IFontCache::Release();
  EditorFixture f(100, 20);
  IText t = Style();
  IRECT r(0, 0, 100, 20);
  f.g->RenderText(&t, "a", &r);
  LICE_IFont* first = t.mFontCache;
  // A text that already has a font skips the lookup, so the new size has no effect yet.
  t.mPointSize = 20;
  f.g->RenderText(&t, "a", &r);
  EXPECT_EQ(t.mFontCache, first);
  // Code that changes a style after drawing has to clear this pointer, or the old font stays in
  // use.
  t.mFontCache = nullptr;
  f.g->RenderText(&t, "a", &r);
  EXPECT_NE(t.mFontCache, first);
}

namespace
{
// Fails each font request, as a platform without a usable font would.
class NoFontEditor : public IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;
  LICE_IFont* CreatePlatformFont(const LICE_FontDesc&) override { return nullptr; }
};
} // namespace

TEST(TextTest, WithoutAFontNothingIsDrawnAndTheNextDrawTriesAgain)
{
  IFontCache::Release();
  GraphicsPlug plug;
  NoFontEditor g(&plug, 10, 10);
  IText t = Style();
  IRECT r(0, 0, 10, 10);
  EXPECT_FALSE(g.RenderText(&t, "a", &r));
  // Left null, so that a later draw looks for a font again instead of remembering the failure.
  EXPECT_EQ(t.mFontCache, nullptr);
  // An empty or null text succeeds because it needs no font.
  EXPECT_TRUE(g.RenderText(&t, "", &r));
  EXPECT_TRUE(g.RenderText(&t, nullptr, &r));
  EXPECT_EQ(IFontCache::Count(), 0);
}
