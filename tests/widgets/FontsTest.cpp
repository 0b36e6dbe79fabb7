#include "widgets/Fonts.h"
#include "widgets/EmbeddedTypeface.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
enum class Face
{
    regular,
    semibold,
    bold
};

// Returns a reference, not a copy, because the tests compare the addresses of base fonts. Regular
// is the default case, so a new face without a case of its own would be tested as regular.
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
    // Goes to the style lookups and also serves as a plain index into fontStyleHeights, so it must
    // stay inside that table.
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
        // Ends the test on a null typeface, because the next lines read through the pointer.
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
    // -1 and -5 are pulled up to style 0, bold at 28, while 10 and 1000 are pulled down to style
    // 9, regular at 9.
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

juce::String printableAscii()
{
    juce::String ascii;
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        ascii += juce::String::charToString (c);
    return ascii;
}

// Every character and every pair of characters measures as the framework's typeface measures
// it, kerning included, and every glyph has the framework's outline. Returns the number of pairs
// whose width is not the sum of their characters' (the kerned pairs).
int expectAsciiAsTheFramework (juce::Typeface& ours, juce::Typeface& framework)
{
    EXPECT_EQ (ours.getName(), framework.getName());
    EXPECT_EQ (ours.getStyle(), framework.getStyle());
    EXPECT_FLOAT_EQ (ours.getAscent(), framework.getAscent());

    const auto ascii = printableAscii();
    int kernedPairs = 0;
    for (int i = 0; i < ascii.length(); ++i)
    {
        const auto left = juce::String::charToString (ascii[i]);
        SCOPED_TRACE (left);

        juce::Path ourShape, frameworkShape;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        ours.getGlyphPositions (left, glyphs, offsets);
        EXPECT_EQ (glyphs.size(), 1);
        if (glyphs.size() != 1)
            return kernedPairs;
        ours.getOutlineForGlyph (glyphs[0], ourShape);
        framework.getOutlineForGlyph (glyphs[0], frameworkShape);
        EXPECT_TRUE (ourShape == frameworkShape); // point for point, so drawn alike to the pixel

        for (int j = 0; j < ascii.length(); ++j)
        {
            const auto right = juce::String::charToString (ascii[j]);
            const auto width = ours.getStringWidth (left + right);
            EXPECT_EQ (width, framework.getStringWidth (left + right)) << left + right;
            if (std::abs (width - ours.getStringWidth (left) - ours.getStringWidth (right))
                > 1.0e-6f)
                ++kernedPairs;
        }
    }
    return kernedPairs;
}

// What the editor shows is ASCII, which each compiled-in face, and a system font with kerning,
// shows as the framework's own reading of the same bytes does.
TEST (EmbeddedTypeface, MeasuresAndShapesAsciiAsTheFrameworkDoes)
{
    std::vector<EmbeddedFace> faces (std::begin (embeddedFaces), std::end (embeddedFaces));
    const auto& kerned = kernedSystemFont();
    if (kerned.getSize() > 0)
        faces.push_back (
            { "DejaVu Sans", static_cast<const char*> (kerned.getData()), (int) kerned.getSize() });

    for (const auto& face : faces)
    {
        SCOPED_TRACE (face.name);
        const auto ours = EmbeddedTypeface::create (face.data, (size_t) face.size);
        const auto framework =
            juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size);
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (framework, nullptr);
        const auto kernedPairs = expectAsciiAsTheFramework (*ours, *framework);
        if (face.data == kerned.getData())
        {
            EXPECT_GT (kernedPairs, 100); // the pairs above did exercise the kerning
        }
    }
}

// The default sans-serif font in each style is the framework's own choice of file, face and
// style, and shows text as the framework's typeface for it does.
TEST (EmbeddedTypeface, DefaultSansSerifIsTheFrameworksChoice)
{
    for (const char* style :
         { "Regular", "Bold", "Italic", "Bold Italic", "Book", "No Such Style" })
    {
        SCOPED_TRACE (style);
        const juce::Font font (juce::Font::getDefaultSansSerifFontName(), style, 14.0f);
        const auto framework = juce::Font::getDefaultTypefaceForFont (font);
        const auto ours = EmbeddedTypeface::createDefaultSansSerif (style);
        if (ours == nullptr)
            GTEST_SKIP() << "no scalable sans-serif font on this machine";
        ASSERT_NE (framework, nullptr);
        expectAsciiAsTheFramework (*ours, *framework);
        EXPECT_EQ (EmbeddedTypeface::createDefaultSansSerif (style), ours); // read once
    }
}

// Font folders with nothing usable in them, or with broken font files, give no typeface (the
// framework then chooses) and crash nothing; a readable sans-serif font among them is chosen.
TEST (EmbeddedTypeface, DefaultSansSerifAmongBrokenAndMissingFonts)
{
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const juce::StringArray folders (folder.getFullPathName());

    EXPECT_EQ (EmbeddedTypeface::createDefaultSansSerif ("Regular", folders), nullptr);
    EXPECT_EQ (EmbeddedTypeface::createDefaultSansSerif ("Regular", { "/no/such/folder" }),
               nullptr);

    const auto& regular = embeddedFaces[0];
    folder.getChildFile ("garbage.ttf").replaceWithText ("not a font at all");
    folder.getChildFile ("empty.otf").create();
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile ("sub/cut.ttf").replaceWithData (regular.data, 1000);
    folder.getChildFile ("sub/font.txt").replaceWithData (regular.data, (size_t) regular.size);
    EXPECT_EQ (EmbeddedTypeface::createDefaultSansSerif ("Regular", folders), nullptr);

    folder.getChildFile ("sub/whole.ttf").replaceWithData (regular.data, (size_t) regular.size);
    const auto chosen = EmbeddedTypeface::createDefaultSansSerif ("Bold", folders);
    ASSERT_NE (chosen, nullptr);
    EXPECT_EQ (chosen->getName(), "Source Sans Pro");
    EXPECT_EQ (chosen->getStyle(), "Regular"); // the family's only style
    EXPECT_GT (chosen->getStringWidth ("Tarvell"), 0.0f);
    folder.deleteRecursively();
}

// The look hands out those typefaces for the default sans-serif font only.
TEST (EmbeddedTypeface, TheLookChangesOnlyTheDefaultSansSerifFont)
{
    QuickDefaultFontLookAndFeel look;
    const auto ours = EmbeddedTypeface::createDefaultSansSerif ("Bold");
    if (ours == nullptr)
        GTEST_SKIP() << "no scalable sans-serif font on this machine";
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold)), ours);

    const juce::Font mono (juce::Font::getDefaultMonospacedFontName(), 14.0f, 0);
    const auto framework = juce::Font::getDefaultTypefaceForFont (mono);
    const auto given = look.getTypefaceForFont (mono);
    ASSERT_NE (given, nullptr);
    EXPECT_EQ (given->getName(), framework->getName());
}

// Under a framework of another major version the reader steps aside: the compiled-in fonts are
// the framework's own typefaces, and the look leaves the default font to the framework.
TEST (EmbeddedTypeface, UnderAnotherFrameworkVersionTheFrameworkReadsTheFonts)
{
    using EmbeddedTypeface::followedFrameworkVersion;
    const auto typeName = [] (const juce::Typeface::Ptr& t)
    { return t == nullptr ? std::string ("none") : std::string (typeid (*t).name()); };

    const auto& regular = embeddedFaces[0];
    const auto size = (size_t) regular.size;
    const auto framework = juce::Typeface::createSystemTypefaceFor (regular.data, size);
    for (int version : { followedFrameworkVersion - 1, followedFrameworkVersion + 1 })
    {
        SCOPED_TRACE (version);
        EXPECT_EQ (typeName (EmbeddedTypeface::create (regular.data, size, version)),
                   typeName (framework));
        EXPECT_EQ (EmbeddedTypeface::createDefaultSansSerif ("Bold", version), nullptr);

        const juce::Font bold (14.0f, juce::Font::bold);
        QuickDefaultFontLookAndFeel look (version);
        juce::LookAndFeel_V4 frameworkLook;
        const auto given = look.getTypefaceForFont (bold);
        EXPECT_EQ (typeName (given), typeName (frameworkLook.getTypefaceForFont (bold)));
        if (const auto ours = EmbeddedTypeface::createDefaultSansSerif ("Bold"))
        {
            EXPECT_NE (given, ours);
        }
    }
    EXPECT_NE (typeName (EmbeddedTypeface::create (regular.data, size, followedFrameworkVersion)),
               typeName (framework));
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
