/*
 * Turns TrueType data into typefaces whose glyphs are read through FreeType when text first needs
 * them. Font bytes pass through readFont, and the default sans-serif font through a folder scan, a
 * sorted list of faces and a choice among them; both end in adoptFace, which hands the open face
 * to a FreeTypeFace. The FreeType library, the list of scanned faces and the typeface made for
 * each style are kept for the whole process. Where FreeType reading is not compiled in, functions
 * of the same names defer to the framework, so the public functions at the end are the same
 * everywhere.
 */
#include "widgets/EmbeddedTypeface.h"

// Only against the framework it follows: the reading below rests on the framework's glyph
// interface and on how it reads fonts, both of which a new major version may change.
#if (JUCE_LINUX || JUCE_BSD) && JUCE_MAJOR_VERSION == 7
static_assert (EmbeddedTypeface::followedFrameworkVersion == 7);

    #include <ft2build.h>
    #include FT_FREETYPE_H

    #include <algorithm>
    #include <map>
    #include <mutex>
    #include <tuple>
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
        // A failed start is kept as null and not tried again, so callers test for null before
        // opening a face.
        FT_Library made = nullptr;
        return FT_Init_FreeType (&made) == 0 ? made : nullptr;
    }();
    return library;
}

/** A glyph's outline in font units as a path scaled to a height of 1 with y pointing down, read
    point by point as the framework reads it: the on-curve points that two conic controls imply
    are taken halfway between them after scaling, so that text is the framework's to the pixel.
    False for an outline that is not well formed. */
bool outlineToPath (const FT_Outline& outline, float scale, juce::Path& path)
{
    // Font units have y pointing up and paths have it pointing down, hence the minus sign. With a
    // scale of 1/1000 the point (500, 700) becomes (0.5, -0.7).
    const auto point = [&] (int i)
    {
        return juce::Point<float> (scale * (float) outline.points[i].x,
                                   -scale * (float) outline.points[i].y);
    };
    const auto tag = [&] (int i) { return FT_CURVE_TAG (outline.tags[i]); };

    int start = 0;
    for (int c = 0; c < outline.n_contours; ++c)
    {
        // FreeType stores the index of each contour's last point, so a contour runs from the
        // previous end + 1. The check keeps every later point and tag read inside the outline, and
        // also refuses empty contours.
        const int end = outline.contours[c];
        if (end < start || end >= outline.n_points)
            return false;

        auto first = point (start);
        // A contour may begin on a control point. Its path then starts at the last point if that
        // is on the curve, else halfway between the last and first points, which is where the
        // final segment will arrive.
        if (tag (start) == FT_CURVE_TAG_CONIC)
            first = tag (end) == FT_CURVE_TAG_ON ? point (end) : (first + point (end)) * 0.5f;
        path.startNewSubPath (first);

        for (int p = start; p <= end; ++p)
        {
            const auto here = point (p);
            if (tag (p) == FT_CURVE_TAG_ON)
            {
                // The starting point was already set by startNewSubPath.
                if (p != start)
                    path.lineTo (here);
            }
            else if (tag (p) == FT_CURVE_TAG_CONIC)
            {
                // The last point's successor is the contour's first. Two conic controls at x = 0
                // and x = 100 imply an on-curve point at x = 50; a real on-curve point instead
                // ends this segment, and is skipped so that it does not add a line as well.
                const int next = p == end ? start : p + 1;
                auto to = point (next);
                if (tag (next) == FT_CURVE_TAG_CONIC)
                    to = (here + to) * 0.5f;
                else
                    ++p;
                path.quadraticTo (here, to);
            }
            else
            {
                // A cubic segment: two controls, then a point on the curve.
                const int second = p + 1, to = p == end - 1 ? start : p + 2;
                // The test of p comes first because the second control would otherwise lie beyond
                // the contour. A cubic whose two controls are the last points ends at the
                // contour's start.
                if (p >= end || tag (second) != FT_CURVE_TAG_CUBIC || tag (to) != FT_CURVE_TAG_ON)
                    return false;
                path.cubicTo (here, point (second), point (to));
                // Together with the loop's own increment this moves past both controls and the end
                // point.
                p += 2;
            }
        }
        path.closeSubPath();
        start = end + 1;
    }
    return true;
}

// Owns its FreeType face from construction to destruction. The base class keeps the glyphs added
// to it and calls loadGlyphIfPossible for a character it does not have yet.
class FreeTypeFace final : public juce::CustomTypeface
{
public:
    FreeTypeFace (FT_Face openedFace, const juce::String& name, const juce::String& style)
        : face (openedFace)
        , unitsPerHeight ((float) (face->ascender - face->descender))
    {
        // Everything is measured against ascender minus descender, which adoptFace has checked to
        // be positive. An ascender of 800 and a descender of -200 give a height of 1000 and an
        // ascent of 0.8.
        setCharacteristics (name, style, (float) face->ascender / unitsPerHeight, L' ');

        // Glyph indices are looked up once here rather than for each loaded glyph. Index 0 means
        // that the font lacks the character, so it is left out.
        if (FT_HAS_KERNING (face))
            for (auto c = EmbeddedTypeface::firstKernedCharacter;
                 c <= EmbeddedTypeface::lastKernedCharacter; ++c)
                if (const auto index = FT_Get_Char_Index (face, (FT_ULong) c); index != 0)
                    kernedCharacters.emplace_back (c, index);
    }

    ~FreeTypeFace() override { FT_Done_Face (face); }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        // A character missing from the font gets index 0, which loads the font's missing-glyph
        // shape rather than failing.
        const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
        // Unscaled loading keeps outline and advance in font units, as the division by
        // unitsPerHeight expects.
        constexpr auto loadFlags =
            FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING;
        if (FT_Load_Glyph (face, glyphIndex, loadFlags) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        const auto scale = 1.0f / unitsPerHeight;
        juce::Path shape;
        if (!outlineToPath (face->glyph->outline, scale, shape))
            return false;

        // The glyph has to be added before its kerning pairs, since addKerningPair looks it up by
        // character. At 1000 units per height an advance of 600 is stored as 0.6.
        addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * scale);

        // The loaded character is the left one of each pair. A kerning of -50 units at a height of
        // 1000 is stored as -0.05; zero kerning needs no entry.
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
    // Declared before unitsPerHeight, because members are initialised in this order and the height
    // is computed from the face.
    FT_Face face;
    float unitsPerHeight;
    std::vector<std::pair<juce::juce_wchar, FT_UInt>> kernedCharacters;
};

// Takes the face over, as the framework does: its Unicode character map, else its first.
juce::Typeface::Ptr adoptFace (FT_Face face, const juce::String& name, const juce::String& style)
{
    if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap (face, face->charmaps[0]);

    // A height of zero or less cannot be divided by. The face is released here as well, so a
    // caller must not touch it after handing it over, whatever the result.
    if (face->ascender - face->descender <= 0)
    {
        FT_Done_Face (face);
        return nullptr;
    }
    return new FreeTypeFace (face, name, style);
}

// FreeType may leave the family or style name null; both helpers then give an empty string.
juce::String familyOf (FT_Face face)
{
    return juce::String::fromUTF8 (face->family_name != nullptr ? face->family_name : "");
}

juce::String styleOf (FT_Face face)
{
    return juce::String::fromUTF8 (face->style_name != nullptr ? face->style_name : "");
}

// The folders the framework searches: those of JUCE_FONT_PATH, else those the first readable
// fontconfig file lists.
juce::StringArray systemFontFolders()
{
    juce::StringArray folders;
    // Semicolons and commas both separate folders: "/a;/b,/c" gives three.
    folders.addTokens (juce::SystemStats::getEnvironmentVariable ("JUCE_FONT_PATH", {}), ";,", "");
    folders.removeEmptyStrings (true);

    if (folders.isEmpty())
    {
        for (const auto* path :
             { "/etc/fonts/fonts.conf", "/usr/share/fonts/fonts.conf",
               "/usr/local/etc/fonts/fonts.conf", "/usr/share/defaults/fonts/fonts.conf" })
        {
            const auto config = juce::parseXML (juce::File (path));
            if (config == nullptr)
                continue;

            for (const auto* dir : config->getChildWithTagNameIterator ("dir"))
            {
                auto folder = dir->getAllSubText().trim();
                if (folder.isEmpty())
                    continue;
                // Such an entry is relative to the user's data folder: "fonts" becomes
                // ~/.local/share/fonts when XDG_DATA_HOME is blank.
                if (dir->getStringAttribute ("prefix") == "xdg")
                {
                    auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
                    if (dataHome.trimStart().isEmpty())
                        dataHome = "~/.local/share";
                    folder = juce::File (dataHome).getChildFile (folder).getFullPathName();
                }
                folders.add (folder);
            }
            // Reached after the first file that parses, even if it lists no folder; the later
            // files are then not read.
            break;
        }
    }

    if (folders.isEmpty())
        folders.add ("/usr/X11R6/lib/X11/fonts");
    folders.removeDuplicates (false);
    return folders;
}

// What the scan remembers of a face. The face itself is closed again, and file and index are
// enough to reopen it.
struct SystemFace
{
    juce::File file;
    int index = 0;
    juce::String family, style;
    bool sansSerif = false, monospaced = false;

    // Regular styles before the others within a family, as the framework orders them.
    auto order() const
    {
        const auto normalcy = style == "Regular"                    ? 0
                              : style == "Roman"                    ? 1
                              : style == "Book"                     ? 2
                              : style.containsIgnoreCase ("Bold")   ? 3
                              : style.containsIgnoreCase ("Italic") ? 4
                                                                    : 5;
        // The file comes last as a tie-breaker, so that equal faces do not depend on the order in
        // which folders are listed.
        return std::make_tuple (family, normalcy, style, sansSerif, monospaced, index, file);
    }
};

std::vector<SystemFace> scanFolders (const juce::StringArray& folders)
{
    std::vector<SystemFace> faces;
    auto* library = freeTypeLibrary();
    if (library == nullptr)
        return faces;

    for (const auto& folder : folders)
    {
        // Relative folders are resolved against the working directory, absolute ones stay as they
        // are, and subfolders are included.
        for (const auto& entry : juce::RangedDirectoryIterator (
                 juce::File::getCurrentWorkingDirectory().getChildFile (folder), true))
        {
            const auto file = entry.getFile();
            if (!file.hasFileExtension ("ttf;pfb;pcf;otf"))
                continue;

            // One face is assumed until the first has been opened and tells the real number. If
            // the first cannot be opened the file is given up; a later failure skips only that
            // face.
            FT_Long count = 1;
            for (FT_Long index = 0; index < count; ++index)
            {
                FT_Face face = nullptr;
                if (FT_New_Face (library, file.getFullPathName().toRawUTF8(), index, &face) != 0)
                {
                    if (index == 0)
                        break;
                    continue;
                }
                // A collection's count comes from the file: a broken one is not tried a
                // billion times over.
                if (index == 0)
                    count = std::min<FT_Long> (face->num_faces, 256);
                // Bitmap-only faces have no outlines to load.
                if ((face->face_flags & FT_FACE_FLAG_SCALABLE) != 0)
                {
                    SystemFace known{ file, (int) index, familyOf (face), styleOf (face) };
                    // Judged by the family name alone, so "DejaVu Sans Mono" counts as sans-serif
                    // too.
                    for (const auto* sans : { "Sans", "Verdana", "Arial", "Ubuntu" })
                        known.sansSerif = known.sansSerif || known.family.containsIgnoreCase (sans);
                    known.monospaced = (face->face_flags & FT_FACE_FLAG_FIXED_WIDTH) != 0;
                    faces.push_back (std::move (known));
                }
                FT_Done_Face (face);
            }
        }
    }

    // matchFace and the style choice take the first entry that fits, so this order decides which
    // face wins.
    std::sort (faces.begin(), faces.end(),
               [] (const SystemFace& a, const SystemFace& b) { return a.order() < b.order(); });
    return faces;
}

// Looks for an exact name, then a beginning, then any part, each time in order of preference. With
// only "DejaVu Sans Mono" and "Noto Sans" present, the second pass picks the former.
juce::String pickDefaultSansFamily (const std::vector<SystemFace>& faces)
{
    juce::StringArray names;
    for (const auto& face : faces)
        if (face.sansSerif)
            names.addIfNotAlreadyThere (face.family);

    static constexpr const char* preferred[] = { "Verdana",     "Bitstream Vera Sans",
                                                 "Luxi Sans",   "Liberation Sans",
                                                 "DejaVu Sans", "Sans" };
    for (const auto* choice : preferred)
        if (names.contains (choice, true))
            return choice;
    for (const auto* choice : preferred)
        for (const auto& name : names)
            if (name.startsWithIgnoreCase (choice))
                return name;
    for (const auto* choice : preferred)
        for (const auto& name : names)
            if (name.containsIgnoreCase (choice))
                return name;
    // None of the preferred names occurs, as with only Arial and Ubuntu installed: the first in
    // sorted order, Arial, is taken.
    return names[0];
}

// The family must match exactly, the style regardless of case, and an empty style accepts the
// family's first face. The result points into `faces` and lasts only as long as that vector is
// unchanged.
const SystemFace* matchFace (const std::vector<SystemFace>& faces, const juce::String& family,
                             const juce::String& style)
{
    for (const auto& face : faces)
        if (face.family == family && (style.isEmpty() || face.style.equalsIgnoreCase (style)))
            return &face;
    return nullptr;
}

juce::Typeface::Ptr chooseDefaultSansSerif (const juce::String& style,
                                            const std::vector<SystemFace>& faces)
{
    const auto family = pickDefaultSansFamily (faces);

    juce::StringArray styles;
    for (const auto& face : faces)
        if (face.family == family)
            styles.addIfNotAlreadyThere (face.style);
    // A style the family lacks is replaced by its first, which the sorting makes the most regular:
    // asking for "Condensed" of a family with Regular and Bold gives Regular.
    const auto chosenStyle = styles.contains (style) ? style : styles[0];

    const auto* chosen = matchFace (faces, family, chosenStyle);
    if (chosen == nullptr)
        chosen = matchFace (faces, family, "Regular");
    if (chosen == nullptr)
        chosen = matchFace (faces, family, {});

    // Without a FreeType library the scan returns no faces, so the null test on `chosen` ends the
    // condition before the library is used.
    FT_Face face = nullptr;
    if (chosen == nullptr
        || FT_New_Face (freeTypeLibrary(), chosen->file.getFullPathName().toRawUTF8(),
                        chosen->index, &face)
               != 0)
        return nullptr;
    return adoptFace (face, family, chosenStyle);
}
} // namespace

namespace
{
// FreeType reads from these bytes for as long as the face is open and does not copy them.
juce::Typeface::Ptr readFont (const void* data, size_t size)
{
    auto* library = freeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || data == nullptr || size == 0
        || FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0,
                               &face)
               != 0)
        return nullptr;
    return adoptFace (face, familyOf (face), styleOf (face));
}

juce::Typeface::Ptr readDefaultSansSerif (const juce::String& style)
{
    // The folders are searched once; each style is read once and shared.
    static const auto faces = scanFolders (systemFontFolders());
    static std::map<juce::String, juce::Typeface::Ptr> made;
    static std::mutex lock;
    // Held while the font is read, so two threads asking for one style share a single typeface. A
    // null result is not remembered as final: the next call for that style tries again.
    const std::scoped_lock hold (lock);
    auto& typeface = made[style];
    if (typeface == nullptr)
        typeface = chooseDefaultSansSerif (style, faces);
    return typeface;
}

// Nothing is cached here; each call scans the given folders and opens the face anew.
juce::Typeface::Ptr readDefaultSansSerif (const juce::String& style,
                                          const juce::StringArray& folders)
{
    return chooseDefaultSansSerif (style, scanFolders (folders));
}
} // namespace

#else

namespace
{
juce::Typeface::Ptr readFont (const void* data, size_t size)
{
    return juce::Typeface::createSystemTypefaceFor (data, size);
}

// Null tells the look-and-feel to let the framework choose.
juce::Typeface::Ptr readDefaultSansSerif (const juce::String&)
{
    return nullptr;
}

juce::Typeface::Ptr readDefaultSansSerif (const juce::String&, const juce::StringArray&)
{
    return nullptr;
}
} // namespace

#endif

juce::Typeface::Ptr EmbeddedTypeface::create (const void* data, size_t size, int frameworkVersion)
{
    if (data == nullptr || size == 0)
        return nullptr;
    // The version is an argument, so this path can also be taken in a build that has the FreeType
    // reader.
    if (frameworkVersion != followedFrameworkVersion)
        return juce::Typeface::createSystemTypefaceFor (data, size);
    return readFont (data, size);
}

juce::Typeface::Ptr EmbeddedTypeface::createDefaultSansSerif (const juce::String& style,
                                                              int frameworkVersion)
{
    if (frameworkVersion != followedFrameworkVersion)
        return nullptr;
    return readDefaultSansSerif (style);
}

juce::Typeface::Ptr EmbeddedTypeface::createDefaultSansSerif (const juce::String& style,
                                                              const juce::StringArray& folders,
                                                              int frameworkVersion)
{
    if (frameworkVersion != followedFrameworkVersion)
        return nullptr;
    return readDefaultSansSerif (style, folders);
}

juce::Typeface::Ptr QuickDefaultFontLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only the generic sans-serif name is handled here. Fonts with another name, and a null
    // result, go on to the base class.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        if (auto typeface =
                EmbeddedTypeface::createDefaultSansSerif (font.getTypefaceStyle(), framework))
            return typeface;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
