/*
 * Checks the data built into the program, from the list of names down to the contents. One
 * expected list fixes the names and their order, and other tests walk it to pick out the pictures
 * and drawings by suffix. Lookups are tested for their results on known, unknown, empty and null
 * names. Pictures are decoded, drawings are parsed both as XML and as drawables, and the fonts are
 * compared by size and leading bytes.
 */
#include "widgets/Drawables.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <functional>

namespace
{
// The order is part of the check, because the generated lists are compared index by index. Later
// tests also rely on positions 0, 1 and 76. The last part of a name, after the final underscore,
// is its file type and decides which tests pick it up.
const char* const expectedResourceNames[] = { "parameters_xml",
                                              "waveform_triangle_svg",
                                              "arp_2_png",
                                              "waveform_digitalbell4_svg",
                                              "waveform_9_1_svg",
                                              "animate_6_png",
                                              "animate_7_png",
                                              "lcd_text_21px_levels_png",
                                              "waveform_1_9_svg",
                                              "arp_3_png",
                                              "arp_1_png",
                                              "animate_5_png",
                                              "check_mark_over_svg",
                                              "animate_4_png",
                                              "arp_4_png",
                                              "waveform_digitalbell2_svg",
                                              "kb_sml_png",
                                              "animate_1_png",
                                              "waveform_pulse_width_svg",
                                              "waveform_digitalbell3_svg",
                                              "arp_5_png",
                                              "arp_7_png",
                                              "waveform_digitalbell1_svg",
                                              "animate_3_png",
                                              "animate_2_png",
                                              "fx_gater_mode_png",
                                              "arp_6_png",
                                              "fx_routing_buttons_png",
                                              "waveform_8_2_svg",
                                              "button_filter_routing_png",
                                              "waveform_digitalpad_svg",
                                              "waveform_2_8_svg",
                                              "waveform_square_svg",
                                              "filter_shapes_png",
                                              "waveform_sine_svg",
                                              "settings_svg",
                                              "waveform_epiano_dull_svg",
                                              "filter_routing_bypass_svg",
                                              "waveform_organ1_svg",
                                              "fx_gater_lcd_png",
                                              "filter_routing_single_svg",
                                              "waveform_double_reed_svg",
                                              "waveform_organ2_svg",
                                              "wave_source_png",
                                              "waveform_bassfm_svg",
                                              "filter_routing_parallel2_svg",
                                              "kb_png",
                                              "waveform_epiano_bell_svg",
                                              "waveform_4_6_svg",
                                              "lfo_wave_type_png",
                                              "waveform_6_4_svg",
                                              "oscillator_background_svg",
                                              "waveform_clavinova_svg",
                                              "check_mark_svg",
                                              "waveform_string_machine2_svg",
                                              "filter_routing_parallel_svg",
                                              "waveform_retro_svg",
                                              "oscillator_page_levels_routing_svg",
                                              "waveform_bellfm1_svg",
                                              "button_gls_png",
                                              "waveform_string_machine1_svg",
                                              "waveform_basecamp_svg",
                                              "filter_routing_series_svg",
                                              "waveform_bellfm2_svg",
                                              "filter_routing_drum_svg",
                                              "filter_type_names_png",
                                              "waveform_5_5_svg",
                                              "waveform_hstuff_svg",
                                              "arp_8_png",
                                              "oscillator_background_swirls_svg",
                                              "waveform_evil_organ_svg",
                                              "waveform_sawtooth_svg",
                                              "animate_8_png",
                                              "button_png",
                                              "waveform_7_3_svg",
                                              "waveform_3_7_svg",
                                              "SourceSansProRegular_ttf",
                                              "SourceSansProBold_ttf",
                                              "SourceSansProSemibold_ttf" };

// Rebuilds the file name from the resource name. The last underscore becomes the dot, so
// "waveform_9_1_svg" gives "waveform_9_1.svg" with its inner underscores kept. The fonts need a
// case of their own because their file names have a hyphen that the resource name lacks:
// "SourceSansProBold_ttf" gives "SourceSansPro-Bold.ttf".
juce::String expectedOriginalFilename (const juce::String& resourceName)
{
    if (resourceName.startsWith ("SourceSansPro"))
        return "SourceSansPro-"
               + resourceName.fromFirstOccurrenceOf ("SourceSansPro", false, false)
                     .upToLastOccurrenceOf ("_", false, false)
               + ".ttf";
    return resourceName.upToLastOccurrenceOf ("_", false, false) + "."
           + resourceName.fromLastOccurrenceOf ("_", false, false);
}

TEST (Resources, TheListHoldsTheSeventyNineResourcesInOrder)
{
    constexpr int count = (int) std::size (expectedResourceNames);
    // Checked while compiling, so a name added to or dropped from the list above stops the build
    // until the number here is changed as well.
    static_assert (count == 79);
    // Ends the test on a mismatch, because the loop below indexes the generated lists up to this
    // count.
    ASSERT_EQ (BinaryData::namedResourceListSize, count);

    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE (expectedResourceNames[i]);
        EXPECT_STREQ (BinaryData::namedResourceList[i], expectedResourceNames[i]);
        EXPECT_EQ (juce::String (BinaryData::originalFilenames[i]),
                   expectedOriginalFilename (expectedResourceNames[i]));

        // Starts at -1 so that a lookup which leaves the size alone fails the check for more than
        // 0.
        int size = -1;
        EXPECT_NE (BinaryData::getNamedResource (BinaryData::namedResourceList[i], size), nullptr);
        EXPECT_GT (size, 0);
    }

    // Two names written out in full, one for each branch of the helper, so that a mistake in the
    // helper cannot hide behind itself.
    EXPECT_STREQ (BinaryData::originalFilenames[0], "parameters.xml");
    EXPECT_STREQ (BinaryData::originalFilenames[76], "SourceSansPro-Regular.ttf");
}

TEST (Resources, LookupByNameGivesTheBytesOrNullWithSizeZero)
{
    int size = -1;
    // Compares addresses: the lookup must hand out the embedded array itself and not a copy, so
    // the caller has nothing to free.
    EXPECT_EQ (BinaryData::getNamedResource ("check_mark_svg", size), BinaryData::check_mark_svg);
    EXPECT_EQ (size, BinaryData::check_mark_svgSize);

    // The first entry is a file name, which must not work in place of the resource name. The
    // others are an unknown name, an empty one and no name at all.
    const char* const unknownNames[] = { "check_mark.svg", "no_such_resource", "", nullptr };
    for (auto* name : unknownNames)
    {
        SCOPED_TRACE (name == nullptr ? "null" : name);
        // Set again for each name; otherwise the 0 from the previous lookup would satisfy the
        // check.
        size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    // Only the name's hash is compared: "lC" hashes like "kb" (31 * 'l' + 'C' == 31 * 'k' + 'b').
    size = -1;
    // Both pairs of letters come to 3415: 31 * 108 + 67 and 31 * 107 + 98. The equal ending "_png"
    // then keeps the two hashes equal. A name that is not in the list can therefore still return
    // data, and a change to comparing the text would fail here.
    EXPECT_EQ (BinaryData::getNamedResource ("lC_png", size), BinaryData::kb_png);
    EXPECT_EQ (size, BinaryData::kb_pngSize);
}

TEST (Resources, OriginalFilenamesAreFoundOnlyByTheListsOwnNamePointers)
{
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (BinaryData::namedResourceList[1]),
                  "waveform_triangle.svg");

    char copy[64];
    // The copy has the same text at another address. The name is 21 characters long and fits the
    // buffer with its end mark.
    std::strcpy (copy, BinaryData::namedResourceList[1]);
    // The same text is not enough: the pointer must come from the list itself. A caller with a
    // name from elsewhere gets null and has to check for it.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (copy), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
}

TEST (Resources, EveryPictureDecodesToItsSize)
{
    const struct
    {
        const char* name;
        int width, height;
    } pictures[] = {
        { "wave_source_png", 36, 2232 },
        { "filter_shapes_png", 95, 924 },
        { "filter_type_names_png", 48, 364 },
        { "lfo_wave_type_png", 83, 570 },
        { "fx_gater_mode_png", 95, 540 },
        { "lcd_text_21px_levels_png", 120, 21 },
        { "fx_gater_lcd_png", 282, 51 },
        { "animate_1_png", 86, 258 },
        { "animate_2_png", 86, 258 },
        { "animate_3_png", 86, 258 },
        { "animate_4_png", 86, 258 },
        { "animate_5_png", 86, 258 },
        { "animate_6_png", 86, 258 },
        { "animate_7_png", 86, 258 },
        { "animate_8_png", 86, 258 },
        { "arp_1_png", 56, 112 },
        { "arp_2_png", 56, 112 },
        { "arp_3_png", 56, 112 },
        { "arp_4_png", 56, 112 },
        { "arp_5_png", 56, 112 },
        { "arp_6_png", 56, 112 },
        { "arp_7_png", 56, 112 },
        { "arp_8_png", 56, 112 },
        { "fx_routing_buttons_png", 182, 560 },
        { "button_filter_routing_png", 1500, 67 },
        { "button_png", 27, 46 },
        { "kb_png", 40, 60 },
        { "button_gls_png", 27, 46 },
        { "kb_sml_png", 16, 23 },
    };

    int pngCount = 0;
    // Counts the pictures in the list of names, so a picture added there but not to the table of
    // sizes fails the test. With the present names both sides are 29.
    for (auto* name : expectedResourceNames)
        pngCount += juce::String (name).endsWith ("_png") ? 1 : 0;
    EXPECT_EQ (pngCount, (int) std::size (pictures));

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (p.name, size);
        // Ends the test if the name is unknown, before the null pointer reaches the decoder.
        ASSERT_NE (data, nullptr);
        // Data that cannot be decoded gives a null image, whose width and height are 0, so the
        // size checks below report it without a check of their own.
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

// Returns null both when the name is unknown and when the text is not well-formed XML, so one null
// check by the caller covers both. The caller owns the returned element.
std::unique_ptr<juce::XmlElement> svgXml (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    // The size is passed along so that the text ends where the resource ends.
    return data != nullptr ? juce::parseXML (juce::String::fromUTF8 (data, size)) : nullptr;
}

TEST (Resources, EveryDrawingParsesAtItsSize)
{
    int drawings = 0;
    for (auto* name : expectedResourceNames)
    {
        if (!juce::String (name).endsWith ("_svg"))
            continue;

        SCOPED_TRACE (name);
        ++drawings;
        const auto xml = svgXml (name);
        ASSERT_NE (xml, nullptr);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        // Parsing as XML does not show that a drawing can be made from it, so the drawable is
        // built as well.
        EXPECT_NE (createDrawableFromSvgData (data, size), nullptr);

        // A missing attribute reads as 0, which lies outside the ranges and sizes expected below.
        const auto width = xml->getIntAttribute ("width"), height = xml->getIntAttribute ("height");
        const juce::String n (name);
        if (n.startsWith ("waveform_"))
        {
            // The waveform icons vary in size, so a range is checked here and not one exact value.
            EXPECT_TRUE (width >= 29 && width <= 34) << width;
            EXPECT_TRUE (height >= 17 && height <= 29) << height;
        }
        else if (n.startsWith ("filter_routing_"))
        {
            // The bypass drawing is one pixel narrower than the other filter routings.
            EXPECT_EQ (width, n == "filter_routing_bypass_svg" ? 267 : 268);
            EXPECT_EQ (height, 272);
        }
    }
    // Guards against a loop that skips drawings unnoticed. The 46 are made up of 34 waveforms, 6
    // filter routings and the 6 drawings in the table below, so each drawing in the list has its
    // size checked in one of the two places.
    EXPECT_EQ (drawings, 46);

    const struct
    {
        const char* name;
        int width, height;
    } sizes[] = { { "settings_svg", 24, 24 },
                  { "oscillator_page_levels_routing_svg", 137, 92 },
                  { "oscillator_background_swirls_svg", 365, 194 },
                  { "oscillator_background_svg", 460, 358 },
                  { "check_mark_svg", 22, 22 },
                  { "check_mark_over_svg", 22, 22 } };
    for (const auto& s : sizes)
    {
        SCOPED_TRACE (s.name);
        const auto xml = svgXml (s.name);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("width"), s.width);
        EXPECT_EQ (xml->getIntAttribute ("height"), s.height);
    }
}

// The settings button restyles the gear by setting its root's stroke; a stroke below the root
// would keep its own colour.
TEST (Resources, TheGearIconStrokesOnlyThroughItsRoot)
{
    const auto xml = svgXml ("settings_svg");
    ASSERT_NE (xml, nullptr);
    // The colour is left to whoever draws the icon, and the root is the one place where it is set.
    EXPECT_EQ (xml->getStringAttribute ("stroke"), "currentColor");

    int elements = 0;
    // A named std::function, because the lambda calls itself to reach the deeper levels. It
    // captures by reference, so it must not outlive this test.
    std::function<void (const juce::XmlElement&)> checkBelowRoot =
        [&] (const juce::XmlElement& parent)
    {
        for (auto* e : parent.getChildIterator())
        {
            ++elements;
            // The root passed in first is not checked itself, only the elements below it, since
            // the root is where the stroke belongs.
            EXPECT_FALSE (e->hasAttribute ("stroke")) << e->getTagName();
            checkBelowRoot (*e);
        }
    };
    checkBelowRoot (*xml);
    // Without this, a file with an empty root would pass, since there would be no element to
    // check.
    EXPECT_GT (elements, 0);
}

TEST (Resources, TheTypefacesAreTheUnmodifiedSourceSansProFiles)
{
    const struct
    {
        const char* name;
        // The exact length in bytes; replacing a font with another release or a reduced set of
        // characters would most likely change it, and this number has to follow.
        int size;
    } typefaces[] = { { "SourceSansProRegular_ttf", 290156 },
                      { "SourceSansProSemibold_ttf", 289916 },
                      { "SourceSansProBold_ttf", 288712 } };
    for (const auto& t : typefaces)
    {
        SCOPED_TRACE (t.name);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (t.name, size);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (size, t.size);
        // Compared with memcmp because the first byte is zero, where a string comparison would
        // already stop. The null check above has to come first, as this reads through the pointer.
        EXPECT_EQ (std::memcmp (data, "\0\1\0\0", 4), 0); // a TrueType outline font
    }
}
} // namespace
