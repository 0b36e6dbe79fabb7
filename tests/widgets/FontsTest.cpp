#include "widgets/Fonts.h"
#include "widgets/EmbeddedTypeface.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
enum class Face
{
    regular,
    semibold,
    bold
};

const juce::Font& baseFontOf (Face face)
{
    switch (face)
    {
        case Face::semibold:
            return getSemiboldBaseFont();
        case Face::bold:
            return getBoldBaseFont();
        default:
            return getRegularBaseFont();
    }
}

const struct
{
    const char* name;
    juce::Font (*getter)();
    int style;
    Face face;
    float height;
} fontGetters[] = {
    { "getBoldFont28", getBoldFont28, 0, Face::bold, 28.0f },
    { "getSemiboldFont20", getSemiboldFont20, 1, Face::semibold, 20.0f },
    { "getSemiboldFont18", getSemiboldFont18, 2, Face::semibold, 18.0f },
    { "getSemiboldFont16", getSemiboldFont16, 3, Face::semibold, 16.0f },
    { "getRegularFont14", getRegularFont14, 4, Face::regular, 14.0f },
    { "getSemiboldFont14", getSemiboldFont14, 5, Face::semibold, 14.0f },
    { "getRegularFont15", getRegularFont15, 6, Face::regular, 15.0f },
    { "getRegularFont12", getRegularFont12, 7, Face::regular, 12.0f },
    { "getRegularFont10", getRegularFont10, 8, Face::regular, 10.0f },
    { "getRegularFont9", getRegularFont9, 9, Face::regular, 9.0f },
};

TEST (Fonts, EveryGetterIsItsTypefacesBaseFontAtItsHeight)
{
    for (const auto& c : fontGetters)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.getter();
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.getTypefacePtr().get(), baseFontOf (c.face).getTypefacePtr().get());

        const auto styleFont = getStyleFont (c.style);
        EXPECT_FLOAT_EQ (styleFont.getHeight(), c.height);
        EXPECT_EQ (styleFont.getTypefacePtr().get(), font.getTypefacePtr().get());
        EXPECT_EQ (&getStyleBaseFont (c.style), &baseFontOf (c.face));
        EXPECT_FLOAT_EQ (fontStyleHeights[c.style], c.height);
    }
}

TEST (Fonts, GettersShareOneTypefaceObjectPerFace)
{
    EXPECT_EQ (getRegularFont10().getTypefacePtr().get(),
               getRegularFont14().getTypefacePtr().get());
    EXPECT_EQ (getSemiboldFont16().getTypefacePtr().get(),
               getSemiboldFont18().getTypefacePtr().get());
    EXPECT_NE (getRegularFont14().getTypefacePtr().get(),
               getSemiboldFont14().getTypefacePtr().get());
    EXPECT_NE (getSemiboldFont14().getTypefacePtr().get(), getBoldFont28().getTypefacePtr().get());
    EXPECT_EQ (&getRegularBaseFont(), &getRegularBaseFont());
}

TEST (Fonts, TheEmbeddedFamilyIsSourceSansPro)
{
    const struct
    {
        Face face;
        const char* style;
    } faces[] = { { Face::regular, "Regular" },
                  { Face::semibold, "Semibold" },
                  { Face::bold, "Bold" } };

    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.style);
        const auto typeface = baseFontOf (f.face).getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Source Sans Pro");
        EXPECT_EQ (typeface->getStyle(), f.style);
        EXPECT_GT (baseFontOf (f.face).getStringWidthFloat ("Tarvell"), 0.0f);
    }

    // The name can only have come from the embedded bytes when no such system font exists.
    if (juce::Font::findAllTypefaceNames().contains ("Source Sans Pro"))
        GTEST_SKIP() << "Source Sans Pro is installed on this machine";
}

TEST (Fonts, AStyleOutsideTheTableIsClamped)
{
    EXPECT_EQ (&getStyleBaseFont (-1), &getBoldBaseFont());
    EXPECT_FLOAT_EQ (getStyleFont (-5).getHeight(), 28.0f);
    EXPECT_EQ (&getStyleBaseFont (10), &getRegularBaseFont());
    EXPECT_FLOAT_EQ (getStyleFont (1000).getHeight(), 9.0f);
}
} // namespace

namespace
{
struct EmbeddedFace
{
    const char* name;
    const char* data;
    int size;
};

const EmbeddedFace embeddedFaces[] = {
    { "Regular", BinaryData::SourceSansProRegular_ttf, BinaryData::SourceSansProRegular_ttfSize },
    { "Semibold", BinaryData::SourceSansProSemibold_ttf,
      BinaryData::SourceSansProSemibold_ttfSize },
    { "Bold", BinaryData::SourceSansProBold_ttf, BinaryData::SourceSansProBold_ttfSize },
};

// A system font with a kerning table (the embedded ones have none that FreeType reads), so that
// the kerning is compared too; empty when the machine has none.
const juce::MemoryBlock& kernedSystemFont()
{
    static const auto bytes = []
    {
        juce::MemoryBlock block;
        juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").loadFileAsData (block);
        return block;
    }();
    return bytes;
}

// What the editor shows is ASCII: every character and every pair of characters measures as the
// framework's own reading of the same bytes measures it, kerning included, and every glyph has
// the framework's outline.
TEST (EmbeddedTypeface, MeasuresAndShapesAsciiAsTheFrameworkDoes)
{
    std::vector<EmbeddedFace> faces (std::begin (embeddedFaces), std::end (embeddedFaces));
    const auto& kerned = kernedSystemFont();
    if (kerned.getSize() > 0)
        faces.push_back (
            { "DejaVu Sans", static_cast<const char*> (kerned.getData()), (int) kerned.getSize() });

    juce::String ascii;
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        ascii += juce::String::charToString (c);

    for (const auto& face : faces)
    {
        SCOPED_TRACE (face.name);
        const auto ours = EmbeddedTypeface::create (face.data, (size_t) face.size);
        const auto framework =
            juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size);
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (framework, nullptr);
        EXPECT_EQ (ours->getName(), framework->getName());
        EXPECT_EQ (ours->getStyle(), framework->getStyle());
        EXPECT_FLOAT_EQ (ours->getAscent(), framework->getAscent());

        int kernedPairs = 0;
        for (int i = 0; i < ascii.length(); ++i)
        {
            const auto left = juce::String::charToString (ascii[i]);
            SCOPED_TRACE (left);

            juce::Path ourShape, frameworkShape;
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            ours->getGlyphPositions (left, glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 1);
            ours->getOutlineForGlyph (glyphs[0], ourShape);
            framework->getOutlineForGlyph (glyphs[0], frameworkShape);
            const auto a = ourShape.getBounds(), b = frameworkShape.getBounds();
            EXPECT_NEAR (a.getX(), b.getX(), 1.0e-3f);
            EXPECT_NEAR (a.getY(), b.getY(), 1.0e-3f);
            EXPECT_NEAR (a.getRight(), b.getRight(), 1.0e-3f);
            EXPECT_NEAR (a.getBottom(), b.getBottom(), 1.0e-3f);

            for (int j = 0; j < ascii.length(); ++j)
            {
                const auto pair = left + juce::String::charToString (ascii[j]);
                const auto width = ours->getStringWidth (pair);
                EXPECT_NEAR (width, framework->getStringWidth (pair), 1.0e-6f) << pair;
                if (std::abs (width - ours->getStringWidth (left)
                              - ours->getStringWidth (juce::String::charToString (ascii[j])))
                    > 1.0e-6f)
                    ++kernedPairs;
            }
        }
        if (face.data == kerned.getData())
        {
            EXPECT_GT (kernedPairs, 100); // the pairs above did exercise the kerning
        }
    }
}

// Bytes that are no font or only the start of one: no typeface, or one that measures without
// reading past the bytes.
TEST (EmbeddedTypeface, BytesThatAreNoWholeFont)
{
    EXPECT_EQ (EmbeddedTypeface::create (nullptr, 0), nullptr);
    EXPECT_EQ (EmbeddedTypeface::create ("not a font", 10), nullptr);

    const auto& regular = embeddedFaces[0];
    for (int size : { 4, 12, 1000, regular.size / 2 })
    {
        SCOPED_TRACE (size);
        static std::vector<juce::MemoryBlock> kept; // a typeface reads its bytes for its life
        kept.emplace_back (regular.data, (size_t) size);
        if (const auto typeface = EmbeddedTypeface::create (kept.back().getData(), (size_t) size))
        {
            EXPECT_GE (typeface->getStringWidth ("Tarvell"), 0.0f);
        }
    }
}
} // namespace
