#include "widgets/EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD

    #include <ft2build.h>
    #include FT_FREETYPE_H
    #include FT_OUTLINE_H

    #include <utility>
    #include <vector>

namespace
{
FT_Library freeTypeLibrary()
{
    // Made once and never released: the faces of the static fonts are released at exit, in an
    // order this file does not choose.
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        return FT_Init_FreeType (&made) == 0 ? made : nullptr;
    }();
    return library;
}

/** Builds a path from a glyph's outline in font units, scaled to a height of 1 with y pointing
    down. */
class OutlineToPath
{
public:
    explicit OutlineToPath (float unitScale)
        : scale (unitScale)
    {
    }

    bool decompose (FT_Outline& outline)
    {
        FT_Outline_Funcs funcs{};
        funcs.move_to = moveTo;
        funcs.line_to = lineTo;
        funcs.conic_to = conicTo;
        funcs.cubic_to = cubicTo;
        const auto ok = FT_Outline_Decompose (&outline, &funcs, this) == 0;
        if (!path.isEmpty())
            path.closeSubPath();
        return ok;
    }

    juce::Path path;

private:
    float x (const FT_Vector* v) const { return scale * (float) v->x; }
    float y (const FT_Vector* v) const { return -scale * (float) v->y; }

    static OutlineToPath& self (void* user) { return *static_cast<OutlineToPath*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& s = self (user);
        if (!s.path.isEmpty())
            s.path.closeSubPath();
        s.path.startNewSubPath (s.x (to), s.y (to));
        return 0;
    }

    static int lineTo (const FT_Vector* to, void* user)
    {
        auto& s = self (user);
        s.path.lineTo (s.x (to), s.y (to));
        return 0;
    }

    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& s = self (user);
        s.path.quadraticTo (s.x (control), s.y (control), s.x (to), s.y (to));
        return 0;
    }

    static int cubicTo (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto& s = self (user);
        s.path.cubicTo (s.x (c1), s.y (c1), s.x (c2), s.y (c2), s.x (to), s.y (to));
        return 0;
    }

    float scale;
};

class FreeTypeFace final : public juce::CustomTypeface
{
public:
    FreeTypeFace (FT_Face openedFace)
        : face (openedFace)
        , unitsPerHeight ((float) (face->ascender - face->descender))
    {
        setCharacteristics (juce::String::fromUTF8 (face->family_name),
                            juce::String::fromUTF8 (face->style_name),
                            (float) face->ascender / unitsPerHeight, L' ');

        if (FT_HAS_KERNING (face))
            for (auto c = EmbeddedTypeface::firstKernedCharacter;
                 c <= EmbeddedTypeface::lastKernedCharacter; ++c)
                if (const auto index = FT_Get_Char_Index (face, (FT_ULong) c); index != 0)
                    kernedCharacters.emplace_back (c, index);
    }

    ~FreeTypeFace() override { FT_Done_Face (face); }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
        constexpr auto loadFlags =
            FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING;
        if (FT_Load_Glyph (face, glyphIndex, loadFlags) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        OutlineToPath outline (1.0f / unitsPerHeight);
        if (!outline.decompose (face->glyph->outline))
            return false;

        addGlyph (character, outline.path,
                  (float) face->glyph->metrics.horiAdvance / unitsPerHeight);

        for (const auto& [right, rightIndex] : kernedCharacters)
        {
            FT_Vector kerning{};
            if (FT_Get_Kerning (face, glyphIndex, rightIndex, FT_KERNING_UNSCALED, &kerning) == 0
                && kerning.x != 0)
                addKerningPair (character, right, (float) kerning.x / unitsPerHeight);
        }
        return true;
    }

private:
    FT_Face face;
    float unitsPerHeight;
    std::vector<std::pair<juce::juce_wchar, FT_UInt>> kernedCharacters;
};
} // namespace

juce::Typeface::Ptr EmbeddedTypeface::create (const void* data, size_t size)
{
    auto* library = freeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || data == nullptr || size == 0
        || FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0,
                               &face)
               != 0)
        return nullptr;

    if (face->ascender - face->descender <= 0)
    {
        FT_Done_Face (face);
        return nullptr;
    }
    return new FreeTypeFace (face);
}

#else

juce::Typeface::Ptr EmbeddedTypeface::create (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data, size);
}

#endif
