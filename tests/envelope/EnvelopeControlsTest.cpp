/*
 * Checks the EnvelopeControls panel on its own, without a project tree: what it reports, what it
 * shows, its starting state, its layout and its painting. User changes must reach exactly the
 * matching callback with a converted value, while the panel's setters must update the display
 * silently. Slopes and sustain rate appear twice, on a bar and as a curve in the graphic, so
 * several tests follow both. RecordingPanel collects the callbacks for the tests that are about
 * reporting; the others build a bare panel.
 */
#include "controls/EnvelopeControls.h"
#include "EnvelopeTestSupport.h"
#include "MessagePump.h"
#include "controls/NameTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
/** A panel whose thirteen callbacks each record their calls under their own name. */
struct RecordingPanel
{
    // The callbacks capture this, so a RecordingPanel has to stay where it was built. The inner
    // lambdas copy the name pointer, which stays valid because it points to a string literal.
    explicit RecordingPanel (int envelopeIndex)
        : panel ("Env", envelopeIndex)
    {
        panel.setBounds (0, 0, 474, 156);
        const auto recordFloat = [this] (const char* name)
        { return [this, name] (float v) { calls[name].push_back (v); }; };
        // Integers are stored as floats so that one map can hold the calls of every callback.
        const auto recordInt = [this] (const char* name)
        { return [this, name] (int v) { calls[name].push_back ((float) v); }; };
        panel.onShapeChange = [this] (const EnvelopeShape& s)
        {
            // The log keeps only the release of each shape, enough to count the calls; lastShape
            // holds all the fields of the latest one.
            calls["shape"].push_back (s.release);
            lastShape = s;
        };
        panel.onAttackSlopeChange = recordFloat ("attackSlope");
        panel.onDecaySlopeChange = recordFloat ("decaySlope");
        panel.onSustainRateChange = recordFloat ("sustainRate");
        panel.onAttackTrackChange = recordFloat ("attackTrack");
        panel.onDecayTrackChange = recordFloat ("decayTrack");
        panel.onSustainTimeChange = recordFloat ("sustainTime");
        panel.onVelocityChange = recordFloat ("velocity");
        panel.onRepeatsChange = recordFloat ("repeats");
        panel.onLevelTrackChange = recordFloat ("levelTrack");
        panel.onTriggerModeChange = recordInt ("triggerMode");
        panel.onTouchTriggerChange = recordInt ("touchTrigger");
        panel.onTrackNoteChange = recordInt ("trackNote");
    }

    /** The only callback called so far and its values; fails when another was called. */
    std::vector<float> onlyCallsOf (const std::string& name) const
    {
        // A call from another callback is a non-fatal failure, so each stray name is reported. A
        // callback that never ran gives an empty vector, and callers check the size before they
        // read a value.
        for (const auto& [key, values] : calls)
            if (key != name)
                ADD_FAILURE() << key << " was called";
        const auto it = calls.find (name);
        return it == calls.end() ? std::vector<float>{} : it->second;
    }

    EnvelopeControls panel;
    // An entry appears the first time its callback runs, so an empty map means that nothing was
    // reported. Reading with [] in a test also creates an entry, which is why absence is tested
    // with count or empty.
    std::map<std::string, std::vector<float>> calls;
    EnvelopeShape lastShape;
};
} // namespace

TEST (EnvelopeControls, EachBarReportsOnlyThroughItsOwnCallback)
{
    struct Case
    {
        EnvelopeControls::Bar bar;
        // In the bar's own units: -1 to 1 for the sustain rate and the two track bars, 0 to 1 for
        // the others. The reported value is 0 to 1 for all of them.
        float userValue;
        const char* callback;
        float reported;
        int graphicField; // -1: the bar does not touch the graphic
        float graphicValue;
    };
    // For the sustain rate, -0.5 is reported as (-0.5 + 1) / 2 = 0.25, and the graphic's tilt
    // becomes 1 - 0.25 = 0.75. A slope is reported unchanged and its curve is one minus it, so 0.3
    // gives 0.7. Fields 1, 3 and 5 are the attack curve, decay curve and sustain tilt.
    const Case cases[] = {
        { EnvelopeControls::attackSlopeBar, 0.3f, "attackSlope", 0.3f, 1, 0.7f },
        { EnvelopeControls::decaySlopeBar, 0.8f, "decaySlope", 0.8f, 3, 0.2f },
        { EnvelopeControls::sustainRateBar, -0.5f, "sustainRate", 0.25f, 5, 0.75f },
        { EnvelopeControls::sustainRateBar, 1.0f, "sustainRate", 1.0f, 5, 0.0f },
        { EnvelopeControls::attackTrackBar, -1.0f, "attackTrack", 0.0f, -1, 0 },
        { EnvelopeControls::decayTrackBar, 0.5f, "decayTrack", 0.75f, -1, 0 },
        { EnvelopeControls::sustainTimeBar, 0.6f, "sustainTime", 0.6f, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.callback);
        RecordingPanel p (1);
        // Gives the attack a value of its own, so a bar that reset the rest of the shape would be
        // noticed.
        p.panel.setShapeValue (0.4f, 0);
        auto expectedShape = p.panel.getGraphic().getShape();

        // A user change of the bar, as its drag or wheel would make it.
        p.panel.getBar (c.bar).setValue (c.userValue, true);

        const auto values = p.onlyCallsOf (c.callback);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ (values.size(), 1u);
        EXPECT_FLOAT_EQ (values[0], c.reported);
        // With -1 the expected shape stays as it was before the change, so the loop below then
        // proves that the graphic did not move.
        if (c.graphicField >= 0)
            *expectedShape.field (c.graphicField) = c.graphicValue;
        const auto shape = p.panel.getGraphic().getShape();
        for (int f = 0; f < EnvelopeShape::numFields; ++f)
            EXPECT_FLOAT_EQ (*shape.field (f), *expectedShape.field (f)) << "field " << f;
    }
}

TEST (EnvelopeControls, KnobsChoosersAndTrackNoteReportTheirValue)
{
    // Envelope 2 has the long list of touch triggers, so the choice of 24 below is its last valid
    // one.
    RecordingPanel p (2);
    p.panel.getKnob (EnvelopeControls::velocityKnob).setValue (0.25, juce::sendNotificationSync);
    p.panel.getKnob (EnvelopeControls::repeatKnob).setValue (0.5, juce::sendNotificationSync);
    p.panel.getKnob (EnvelopeControls::levelTrackKnob).setValue (0.75, juce::sendNotificationSync);
    p.panel.getTriggerChooser().setIndex (1, true);
    p.panel.getTouchTriggerChooser().setIndex (24, true);
    tarvell::test::turnWheel (p.panel.getTrackNote(), 1.0f);

    // Quarters and halves are exact in a float, so whole vectors can be compared without a
    // tolerance.
    EXPECT_EQ (p.calls["velocity"], std::vector<float> ({ 0.25f }));
    EXPECT_EQ (p.calls["repeats"], std::vector<float> ({ 0.5f }));
    EXPECT_EQ (p.calls["levelTrack"], std::vector<float> ({ 0.75f }));
    EXPECT_EQ (p.calls["triggerMode"], std::vector<float> ({ 1.0f }));
    EXPECT_EQ (p.calls["touchTrigger"], std::vector<float> ({ 24.0f }));
    ASSERT_EQ (p.calls["trackNote"].size(), 1u);
    EXPECT_EQ (p.calls["trackNote"][0], (float) p.panel.getTrackNote().getValue());
    // The note starts at 0, so a wheel turn that did nothing would fail here.
    EXPECT_NE (p.panel.getTrackNote().getValue(), 0);
    EXPECT_EQ (p.calls.count ("shape"), 0u);
}

TEST (EnvelopeControls, DraggingTheGraphicReportsTheWholeShape)
{
    RecordingPanel p (0);
    auto& graphic = p.panel.getGraphic();
    // Field 4 is the sustain level. It is set before the handle is located, so the press lands
    // where the handle is now drawn, and it must come back unchanged in the reported shape.
    p.panel.setShapeValue (0.5f, 4);
    const auto release = graphic.getHandleBounds (6).getCentre();
    envelope_test::pressAndDragTo (graphic, release, { release.translated (10.0f, 0.0f) });

    const auto values = p.onlyCallsOf ("shape");
    // One drag step gives one report; the press before it adds none.
    ASSERT_EQ (values.size(), 1u);
    EXPECT_EQ (p.lastShape, graphic.getShape());
    EXPECT_GT (p.lastShape.release, 0.0f);
    EXPECT_FLOAT_EQ (p.lastShape.sustainLevel, 0.5f);
}

TEST (EnvelopeControls, NoSetterCallsBackAndEachShowsItsValue)
{
    RecordingPanel p (2);
    auto& c = p.panel;
    // The even fields hold the times and the level. The odd ones, the curves, are filled by the
    // slope and rate setters further down.
    c.setShapeValue (0.1f, 0);
    c.setShapeValue (0.2f, 2);
    c.setShapeValue (0.3f, 4);
    c.setShapeValue (0.4f, 6);
    c.setAttackSlope (0.25f);
    c.setDecaySlope (0.75f);
    c.setSustainRate (0.25f);
    c.setSustainTime (0.6f);
    c.setAttackTrack (0.0f);
    c.setDecayTrack (1.0f);
    c.setVelocity (0.1f);
    c.setRepeats (0.2f);
    c.setLevelTrack (0.3f);
    c.setTriggerMode (1);
    c.setTouchTrigger (17);
    c.setTrackNote (60);
    tarvell::test::pumpPending(); // a knob would report asynchronously

    EXPECT_TRUE (p.calls.empty());

    const auto s = c.getGraphic().getShape();
    // The curves follow from the setters: 1 - 0.25 = 0.75 for the attack, 1 - 0.75 = 0.25 for the
    // decay and 1 - 0.25 = 0.75 for the sustain tilt.
    EXPECT_EQ (s, (EnvelopeShape{ 0.1f, 0.75f, 0.2f, 0.25f, 0.3f, 0.75f, 0.4f }));
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::attackSlopeBar).getValue(), 0.25f);
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::decaySlopeBar).getValue(), 0.75f);
    // The setters take 0 to 1, and these bars show twice that minus one: 0.25 becomes -0.5, and
    // the track values 0 and 1 become -1 and 1.
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::sustainRateBar).getValue(), -0.5f);
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::sustainTimeBar).getValue(), 0.6f);
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::attackTrackBar).getValue(), -1.0f);
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::decayTrackBar).getValue(), 1.0f);
    // The float is widened to double for the comparison, so a knob that rounded its value to a
    // coarse step would fail.
    EXPECT_DOUBLE_EQ (c.getKnob (EnvelopeControls::velocityKnob).getValue(), 0.1f);
    EXPECT_DOUBLE_EQ (c.getKnob (EnvelopeControls::repeatKnob).getValue(), 0.2f);
    EXPECT_DOUBLE_EQ (c.getKnob (EnvelopeControls::levelTrackKnob).getValue(), 0.3f);
    EXPECT_EQ (c.getTriggerChooser().getIndex(), 1);
    EXPECT_EQ (c.getTouchTriggerChooser().getIndex(), 17);
    EXPECT_EQ (c.getTrackNote().getValue(), 60);
}

TEST (EnvelopeControls, ShapeValueOutsideTheSevenFieldsChangesNothing)
{
    RecordingPanel p (0);
    p.panel.setShapeValue (0.6f, 6);
    const auto before = p.panel.getGraphic().getShape();
    // The path is compared as well as the shape, so the drawn curve must stay the same too.
    const auto pathBefore = p.panel.getGraphic().getPath();
    // The valid fields are 0 to 6. -1 and 7 lie just outside at either end, and the other two lie
    // far beyond.
    for (int field : { -1, 7, 100, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (field);
        p.panel.setShapeValue (0.9f, field);
        EXPECT_EQ (p.panel.getGraphic().getShape(), before);
        EXPECT_EQ (p.panel.getGraphic().getPath(), pathBefore);
    }
    EXPECT_TRUE (p.calls.empty());
}

TEST (EnvelopeControls, StartsWithFullSlopesALevelSustainAndEverythingElseAtZero)
{
    EnvelopeControls c ("Filter Envelope", 1);
    EXPECT_EQ (c.getBar (EnvelopeControls::attackSlopeBar).getValue(), 1.0f);
    EXPECT_EQ (c.getBar (EnvelopeControls::decaySlopeBar).getValue(), 1.0f);
    // Zero is the middle of this bar, a sustain that neither rises nor falls, and for the track
    // bars below it is the middle too. For the sustain time it is the bottom.
    EXPECT_EQ (c.getBar (EnvelopeControls::sustainRateBar).getValue(), 0.0f);
    for (auto bar : { EnvelopeControls::attackTrackBar, EnvelopeControls::decayTrackBar,
                      EnvelopeControls::sustainTimeBar })
        EXPECT_EQ (c.getBar (bar).getValue(), 0.0f);
    for (int k = 0; k < EnvelopeControls::numKnobs; ++k)
        EXPECT_EQ (c.getKnob ((EnvelopeControls::Knob) k).getValue(), 0.0);
    EXPECT_EQ (c.getTriggerChooser().getIndex(), 0);
    EXPECT_EQ (c.getTouchTriggerChooser().getIndex(), 0);
    EXPECT_EQ (c.getTrackNote().getValue(), 0);
    EXPECT_EQ (c.getGraphic().getShape(), EnvelopeShape{});
    EXPECT_EQ (c.getTitle(), "Filter Envelope");
    // The graphic, six bars with six captions, three knobs with three captions, two choosers, the
    // track note and four further children. Adding a child to the panel means changing this sum.
    EXPECT_EQ (c.getNumChildComponents(), 1 + 6 + 6 + 3 + 3 + 2 + 1 + 4);
    for (auto* child : c.getChildren())
        EXPECT_TRUE (child->isVisible());
}

TEST (EnvelopeControls, EnvelopeIndexPicksTheTouchTriggersAndTheFirstKnob)
{
    struct Case
    {
        int index;
        int touchTriggers;
        const char* firstKnob;
    };
    for (const auto& c :
         { Case{ 0, 9, "Velocity" }, Case{ 1, 25, "Velocity" }, Case{ 2, 25, "Delay" } })
    {
        SCOPED_TRACE (c.index);
        EnvelopeControls panel ("Env", c.index);
        auto& touch = panel.getTouchTriggerChooser();
        ASSERT_EQ (touch.getNumTexts(), c.touchTriggers);
        // Both lists start at the top of the same name table; the amp envelope just stops after
        // nine entries, so an index means the same trigger for every envelope.
        for (int i = 0; i < c.touchTriggers; ++i)
            EXPECT_EQ (touch.getTexts()[i], quorlan::touchTriggerNames[i]);
        EXPECT_EQ (touch.getTexts()[c.touchTriggers - 1],
                   c.index == 0 ? "A8ReTrigger" : "A8Enable");
        EXPECT_EQ (panel.getKnobCaption (EnvelopeControls::velocityKnob).getText(), c.firstKnob);
        EXPECT_EQ (panel.getKnobCaption (EnvelopeControls::repeatKnob).getText(), "Repeat");
        EXPECT_EQ (panel.getKnobCaption (EnvelopeControls::levelTrackKnob).getText(),
                   "Level Track");

        // Choices beyond the list are refused, so the amp envelope cannot show an animate
        // trigger it does not have.
        panel.setTouchTrigger (c.touchTriggers);
        // The count is one past the last index: 9 is refused when the valid choices are 0 to 8,
        // and the chooser keeps its earlier choice.
        EXPECT_EQ (touch.getIndex(), 0);
        EXPECT_EQ (panel.getTriggerChooser().getTexts(),
                   juce::StringArray ({ "Legato", "Re-Trigger" }));
    }
}

TEST (EnvelopeControls, LaysOutTheGraphicBarsKnobsAndChoosers)
{
    EnvelopeControls c ("Amp Envelope", 0);
    c.setBounds (0, 0, 474, 156);

    EXPECT_EQ (c.getGraphic().getBounds(), juce::Rectangle<int> (10, 36, 194, 110));
    // Bar column 212..296 less 8: captions of 14 (less 2 each side), 3-pixel bar rows, 3 apart.
    for (int i = 0; i < EnvelopeControls::numBars; ++i)
    {
        SCOPED_TRACE (i);
        const auto bar = (EnvelopeControls::Bar) i;
        // Each row takes 20 pixels: 14 for the caption, 3 for the bar and 3 of gap.
        const int y = 18 + i * 20;
        EXPECT_EQ (c.getBarCaption (bar).getBounds(), juce::Rectangle<int> (222, y + 2, 64, 10));
        // The component is larger than the visible bar, by 5 pixels above and below and 2 at each
        // side. The first one covers y 27 to 40, ending where the next caption begins, while its
        // 3-pixel bar sits at 32.
        EXPECT_EQ (c.getBar (bar).getBounds(), juce::Rectangle<int> (218, y + 14 - 5, 72, 13));
        EXPECT_EQ (c.getBar (bar).getInnerBounds(), juce::Rectangle<int> (2, 5, 68, 3));
    }
    // Knobs: right part from 296 to 464, the row trimmed by 8 on the left: cells of 53, 53, 54.
    EXPECT_EQ (c.getKnob (EnvelopeControls::velocityKnob).getBounds(),
               juce::Rectangle<int> (304, 10, 53, 54));
    EXPECT_EQ (c.getKnob (EnvelopeControls::levelTrackKnob).getBounds(),
               juce::Rectangle<int> (410, 10, 54, 54));
    EXPECT_EQ (c.getKnobCaption (EnvelopeControls::repeatKnob).getBounds(),
               juce::Rectangle<int> (357, 64, 53, 10));
    EXPECT_EQ (c.getTrackNote().getBounds(), juce::Rectangle<int> (417, 98, 40, 18));
    EXPECT_EQ (c.getTriggerChooser().getBounds(), juce::Rectangle<int> (343, 98, 64, 18));
    EXPECT_EQ (c.getTouchTriggerChooser().getBounds(), juce::Rectangle<int> (343, 124, 64, 18));

    // Nothing leaves the panel's inner area.
    const auto inner = c.getLocalBounds().reduced (1);
    for (auto* child : c.getChildren())
        EXPECT_TRUE (inner.contains (child->getBounds())) << child->getBounds().toString();
}

TEST (EnvelopeControls, SurvivesSizesTooSmallForItsLayout)
{
    EnvelopeControls c ("Env", 2);
    // The same panel goes through all the sizes, so each layout starts from what the previous one
    // left.
    for (auto size :
         { juce::Point<int> (0, 0), juce::Point<int> (30, 20), juce::Point<int> (200, 60) })
    {
        SCOPED_TRACE (size.toString());
        c.setSize (size.x, size.y);
        for (auto* child : c.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        // The image is at least one pixel each way, so there is something to paint into even when
        // the panel is 0 by 0.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true);
        juce::Graphics g (image);
        // Nothing is checked about the picture; painting the panel and its children only has to
        // finish at each size.
        c.paintEntireComponent (g, true);
    }
}
