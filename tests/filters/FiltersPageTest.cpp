/*
 * Checks that the filters page and the patch tree stay in step in both directions: a value set on
 * the tree must move the controls, and a gesture on a control must write its parameter once and
 * not echo what came from outside. Most tests build a fresh tree and page, set a starting value,
 * then put a recorder on the root and compare the list of property names written with the list
 * expected. The recorder has to come after the starting values, or they would be counted too.
 * Further tests pin the layout, the drawing and the widgets used without a tree.
 */
#include "FiltersPageBindings.h"

#include "WidgetTestSupport.h"
#include "controls/ControlBinder.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Drawables.h"

#include "MessagePump.h"
#include "Snapshot.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;
using Rect = juce::Rectangle<int>;

namespace
{
using namespace filters_test;

/** A patch tree with a filters page on its sections, at the page size. */
struct PageOnTree
{
    // Runs after the members below are built, so the page already exists when it gets its size and
    // lays out its groups.
    PageOnTree() { page.setSize (775, 600); }

    // The order of these members matters: the page takes both sections and the sections come from
    // the root, so each must be declared after what it uses. A ValueTree is a shared handle, so a
    // write through `filter` or `global` changes the same nodes that a listener on `root` watches.
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree filter = root.getChildWithName (ids::filter);
    juce::ValueTree global = root.getChildWithName (ids::global);
    FiltersPage page{ filter, global };
};

// Each test gets its own tree and page. Building the page already leaves the routing at 1, which
// tests that need a change of routing have to allow for.
class FiltersPageTest : public ::testing::Test, protected PageOnTree
{
};
} // namespace

TEST_F (FiltersPageTest, EveryParameterOfTheFilterSectionAndTheTrackNoteIsBound)
{
    const auto rows = allBindings (filter, global);
    // The count and the coverage below work together: 35 filter properties plus the track note,
    // which lives in the global section, make 36 different ids, so with 36 rows no parameter can
    // be bound twice.
    ASSERT_EQ (rows.size(), 36u);

    juce::StringArray covered;
    // Duplicates are dropped here, so a parameter bound twice shows in the row count above and not
    // in this list.
    for (const auto& row : rows)
        covered.addIfNotAlreadyThere (row.id->toString());
    for (int i = 0; i < filter.getNumProperties(); ++i)
        EXPECT_TRUE (covered.contains (filter.getPropertyName (i).toString()))
            << filter.getPropertyName (i).toString() << " has no row";
    EXPECT_EQ (filter.getNumProperties(), 35);
    EXPECT_TRUE (covered.contains (ids::envLevelTrackScaling.toString()));
}

TEST_F (FiltersPageTest, TheTreeMovesEveryControlAndAUserChangeWritesItsParameterOnce)
{
    for (const auto& row : allBindings (filter, global))
    {
        const auto& id = *row.id;
        SCOPED_TRACE (id.toString() + " (" + row.control + ")");
        // The rows mix two sections and do not say which one they belong to, so the section is
        // found by asking which tree has the property.
        auto section = filter.hasProperty (id) ? filter : global;
        const auto triple = tripleOf (section, id);
        const auto minimum = (int) triple.min;
        // The triple holds a start and a width, not two ends: a minimum of 0 with a range of 5
        // gives a maximum of 5.
        const auto maximum = minimum + (int) triple.range;

        // From outside (the synthesizer): the control follows and nothing is written back.
        for (const auto value : { maximum, minimum + (int) triple.range / 3 })
        {
            // A new recorder for each value, so every check compares against one write alone.
            WriteRecorder recorder (root);
            setParameterInt (section, id, value);
            // The single entry is the test's own write. A page that answered a received value by
            // writing it back would add a second entry.
            EXPECT_EQ (recorder.writes, juce::StringArray (id.toString()));
            EXPECT_NEAR (row.shown (page), getParameterNormalised (section, id), 1e-6);
        }

        // From the user: exactly that parameter, once, with the value chosen.
        const auto chosen = maximum;
        // The loop above ended on a third of the range (127 gives 42, 5 gives 1, 1 gives 0), so
        // the maximum is a real change here. Choosing the value the tree already holds would leave
        // the recorder empty, because a ValueTree does not report a property set to an equal
        // value.
        WriteRecorder recorder (root);
        // The choice is handed over both as a proportion of the range and as a whole number, so
        // knobs and index controls can be driven by the same loop.
        row.user (page, normalisedOf (triple, chosen), chosen);
        EXPECT_EQ (recorder.writes, juce::StringArray (id.toString()));
        EXPECT_EQ (getParameterInt (section, id), chosen);
        EXPECT_NEAR (row.shown (page), getParameterNormalised (section, id), 1e-6);
    }
}

// Uses no fixture, because the fixture's page would have written the routing before a recorder
// could be in place.
TEST (FiltersPageConstruction, WritesTheSingleFilterRoutingOnceAndShowsTheTreeOtherwise)
{
    auto root = buildProjectTree();
    auto filter = root.getChildWithName (ids::filter);
    auto global = root.getChildWithName (ids::global);
    // These values go in before the page exists, so the controls can show them only if the page
    // reads the tree while it is being built.
    setParameterNormalised (filter, ids::filter2Resonance, 0.75f);
    setParameterInt (filter, ids::filter1Type, 9);
    setParameterInt (filter, ids::filterFreqLink, 1);
    setParameterInt (filter, ids::filtEnvTouchTrigger, 20);
    setParameterInt (global, ids::envLevelTrackScaling, 64);

    // Nobody but the test listens, as when the editor builds its pages before it listens.
    WriteRecorder recorder (root);
    {
        // The inner scope destroys this page before the second one is built, so the later check
        // sees the writes of one page alone.
        FiltersPage page (filter, global);
        // One entry for the whole construction also means that setting the other controls from the
        // tree must not trigger their change callbacks.
        EXPECT_EQ (recorder.writes, juce::StringArray ("Filter Routing"));
        EXPECT_EQ (getParameterInt (filter, ids::filterRouting), 1);
        EXPECT_EQ (page.getRoutingButtons().getRouting(), 1);
        EXPECT_EQ (page.getRoutingIcon().getDrawable(), getFilterRoutingSingleDrawable());
        // Filter groups count from 0 while the parameter names count from 1, so group 1 shows
        // `filter2Resonance`.
        EXPECT_NEAR (page.getFilter (1).getKnob (FilterControls::resonanceKnob).getValue(),
                     getParameterNormalised (filter, ids::filter2Resonance), 1e-6);
        EXPECT_EQ (page.getFilter (0).getShapeStrip().getIndex(), 9);
        EXPECT_EQ (page.getFilter (0).getNameStrip().getIndex(), 9);
        EXPECT_TRUE (page.getLinkButtons().getFrequencyLinkButton().getToggleState());
        EXPECT_EQ (page.getEnvelope().getTouchTriggerChooser().getIndex(), 20);
        EXPECT_EQ (page.getEnvelope().getTrackNote().getValue(), 64);
    }

    // A second page on a patch that holds routing 1 changes nothing.
    recorder.writes.clear();
    FiltersPage again (filter, global);
    EXPECT_TRUE (recorder.writes.isEmpty()) << recorder.writes.joinIntoString (", ");
}

TEST_F (FiltersPageTest, RoutingFollowsTheSynthesizerAndAClickOnTheButtonThatIsOnWritesNothing)
{
    auto& buttons = page.getRoutingButtons();
    // The new page stands at routing 1, so the routing is moved to 3 first; otherwise the click on
    // button 1 below would change nothing.
    setParameterInt (filter, ids::filterRouting, 3);
    EXPECT_EQ (buttons.getRouting(), 3);
    EXPECT_EQ (page.getRoutingIcon().getDrawable(), getFilterRoutingParallelDrawable());

    WriteRecorder recorder (root);
    click (buttons.getButton (1));
    EXPECT_EQ (recorder.writes, juce::StringArray ("Filter Routing"));
    EXPECT_EQ (getParameterInt (filter, ids::filterRouting), 1);
    EXPECT_EQ (buttons.getRouting(), 1);
    EXPECT_EQ (page.getRoutingIcon().getDrawable(), getFilterRoutingSingleDrawable());
    // Scales first and then moves, so the offset itself is not scaled.
    const auto single = juce::AffineTransform::scale (0.965f).translated (5.0f, -12.0f);
    EXPECT_EQ (page.getCurrentPlacement(), single);
    // The transformed edges are rounded outwards to whole pixels. Left is 29 * 0.965 + 5 = 32.985,
    // down to 32, and right is 296 * 0.965 + 5 = 290.64, up to 291, which gives the width 259. Top
    // 11.16 and bottom 273.64 become 11 and 274, so the height is 263.
    EXPECT_EQ (page.getRoutingIcon().getBounds(), Rect (29, 24, 267, 272).transformedBy (single));
    EXPECT_EQ (page.getRoutingIcon().getBounds(), Rect (32, 11, 259, 263));

    recorder.writes.clear();
    click (buttons.getButton (1));
    EXPECT_TRUE (recorder.writes.isEmpty()) << recorder.writes.joinIntoString (", ");
    EXPECT_EQ (buttons.getRouting(), 1);

    // A routing the synthesizer does not have leaves buttons and picture as they are; a click
    // then still writes the routing shown.
    setParameterInt (filter, ids::filterRouting, 2);
    // The property is set as a raw triple of proportion, minimum and range: 7/5 of a range of 5
    // stands for routing 7, while the buttons end at 5.
    filter.setProperty (ids::filterRouting, juce::Array<juce::var>{ 7.0 / 5.0, 0.0, 5.0 }, nullptr);
    EXPECT_EQ (buttons.getRouting(), 2);
    EXPECT_EQ (page.getRoutingIcon().getDrawable(), getFilterRoutingSeriesDrawable());
    recorder.writes.clear();
    // Button 2 is on but the tree holds 7, so this click does change the parameter, unlike the
    // repeated click on button 1 above.
    click (buttons.getButton (2));
    EXPECT_EQ (recorder.writes, juce::StringArray ("Filter Routing"));
    EXPECT_EQ (getParameterInt (filter, ids::filterRouting), 2);
}

TEST_F (FiltersPageTest, EveryRoutingShowsItsPictureWhereItBelongs)
{
    struct Case
    {
        int routing;
        // Compared by pointer, so the drawable getters must hand out the same shared object on
        // each call, not a new copy.
        std::shared_ptr<juce::Drawable> drawable;
        juce::AffineTransform placement;
        Rect bounds;
    };
    // An empty placement is the identity and leaves the picture at (29, 24, 267, 272). Routing 0
    // shrinks it: left 29 * 0.8 + 10 = 33.2 becomes 33 and right 296 * 0.8 + 10 = 246.8 becomes
    // 247, hence the width 214.
    const Case cases[] = {
        { 0, getFilterRoutingBypassDrawable(),
          juce::AffineTransform::scale (0.8f).translated (10.0f, 40.0f), Rect (33, 59, 214, 218) },
        { 1, getFilterRoutingSingleDrawable(),
          juce::AffineTransform::scale (0.965f).translated (5.0f, -12.0f),
          Rect (32, 11, 259, 263) },
        { 2, getFilterRoutingSeriesDrawable(), {}, Rect (29, 24, 267, 272) },
        { 3, getFilterRoutingParallelDrawable(), {}, Rect (29, 24, 267, 272) },
        { 4, getFilterRoutingParallel2Drawable(), {}, Rect (29, 24, 267, 272) },
        { 5, getFilterRoutingDrumDrawable(), {}, Rect (29, 24, 267, 272) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.routing);
        // Without this, a picture that failed to load would still pass the next comparison, since
        // two null pointers are equal.
        ASSERT_NE (c.drawable, nullptr);
        setParameterInt (filter, ids::filterRouting, c.routing);
        EXPECT_EQ (page.getRoutingIcon().getDrawable(), c.drawable);
        EXPECT_EQ (page.getCurrentPlacement(), c.placement);
        EXPECT_EQ (page.getRoutingIcon().getBounds(), c.bounds);
        // Both start as true so that the check below passes only if the icon really reports false;
        // `childClicks` is there because the call needs it.
        bool clicks = true, childClicks = true;
        page.getRoutingIcon().getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        // Behind every group of the page.
        EXPECT_EQ (page.getIndexOfChildComponent (&page.getRoutingIcon()), 0);
        // Going through all six buttons also proves that the one for the previous routing was
        // switched off.
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ (page.getRoutingButtons().getButton (b).getToggleState(), b == c.routing);
    }
}

TEST_F (FiltersPageTest, TypeMenusOfEitherStripWriteTheTypeAndMoveBothStrips)
{
    for (auto* strip : { &page.getFilter (0).getShapeStrip(), &page.getFilter (0).getNameStrip() })
    {
        SCOPED_TRACE (strip == &page.getFilter (0).getShapeStrip() ? "shape strip" : "name strip");
        // Set again for each strip: the first round leaves type 13, and choosing 13 a second time
        // would write nothing.
        setParameterInt (filter, ids::filter1Type, 2);

        const auto items = tarvell::test::itemsOf (strip->buildMenu());
        ASSERT_EQ (items.size(), 14u);
        // Menu ids are the type index plus one, because JUCE returns 0 when a menu is closed
        // without a choice. Type 13 therefore has id 14, which is the result passed in below.
        EXPECT_EQ (items[13].id, 14);
        EXPECT_EQ (items[13].text, "HP24");
        EXPECT_TRUE (items[2].ticked);
        EXPECT_FALSE (items[13].ticked);

        WriteRecorder recorder (root);
        strip->handleMenuResult (14);
        EXPECT_EQ (recorder.writes, juce::StringArray ("Filter1 Type"));
        EXPECT_EQ (getParameterInt (filter, ids::filter1Type), 13);
        // Whichever strip was used, both must follow, as they show the same parameter.
        EXPECT_EQ (page.getFilter (0).getShapeStrip().getIndex(), 13);
        EXPECT_EQ (page.getFilter (0).getNameStrip().getIndex(), 13);
        // The name strip holds 28 frames for 14 types and filter 1 uses the alternate set, so its
        // frame number differs from its index: the last type is on the last frame, 27.
        EXPECT_EQ (page.getFilter (0).getNameStrip().getShownFrame(), 27);
        // The other filter keeps its type, so the menu is tied to its own group.
        EXPECT_EQ (page.getFilter (1).getShapeStrip().getIndex(), 0);
    }
}

TEST_F (FiltersPageTest, TheTypeStripsNeverLeaveTheFourteenTypes)
{
    auto& group = page.getFilter (1);
    for (auto* strip : { &group.getShapeStrip(), &group.getNameStrip() })
    {
        SCOPED_TRACE (strip == &group.getShapeStrip() ? "shape strip" : "name strip");
        struct Case
        {
            int start;
            std::function<void()> gesture;
            int expected;
        };
        // Covers a wheel step against either end, a step that just reaches an end, and two menu
        // results beyond the types. Results 15 and 28 would mean indices 14 and 27, which the name
        // strip has frames for although no such type exists, so the frame count cannot serve as
        // the limit.
        const Case cases[] = {
            { 13, [strip] { tarvell::test::turnWheel (*strip, 1.0f); }, 13 },
            { 0, [strip] { tarvell::test::turnWheel (*strip, -1.0f); }, 0 },
            { 12, [strip] { tarvell::test::turnWheel (*strip, 1.0f); }, 13 },
            { 1, [strip] { tarvell::test::turnWheel (*strip, -1.0f); }, 0 },
            { 13, [strip] { strip->handleMenuResult (15); }, 13 },
            { 13, [strip] { strip->handleMenuResult (28); }, 13 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("from " + juce::String (c.start) + " to " + juce::String (c.expected));
            setParameterInt (filter, ids::filter2Type, c.start);
            // Created after the start value is set, so that only the gesture is counted.
            WriteRecorder recorder (root);
            c.gesture();
            EXPECT_EQ (getParameterInt (filter, ids::filter2Type), c.expected);
            // A gesture stopped at the limit must not write the unchanged value again; one that
            // moves the type writes once.
            EXPECT_EQ (recorder.writes.size(), c.expected == c.start ? 0 : 1);
            EXPECT_EQ (group.getShapeStrip().getIndex(), c.expected);
            EXPECT_EQ (group.getNameStrip().getIndex(), c.expected);
            EXPECT_LT (group.getNameStrip().getShownFrame(), 28);
        }
    }
    // A type the tree should never hold shows as the nearest type, and is not written back.
    WriteRecorder recorder (root);
    // 20/13 of a range of 13 stands for type 20, seven past the last one.
    filter.setProperty (ids::filter2Type, juce::Array<juce::var>{ 20.0 / 13.0, 0.0, 13.0 },
                        nullptr);
    EXPECT_EQ (group.getShapeStrip().getIndex(), 13);
    EXPECT_EQ (group.getNameStrip().getIndex(), 13);
    // The one entry is the property set just above; a strip that wrote its corrected index 13 back
    // would make it two.
    EXPECT_EQ (recorder.writes.size(), 1);
}

TEST_F (FiltersPageTest, LinksWriteOneOrZeroAndFollowTheReceivedValue)
{
    struct Case
    {
        // The identifier is held by pointer and the button by reference, so the table points at
        // the page's own objects.
        const juce::Identifier* id;
        juce::Button& button;
    };
    const Case cases[] = {
        { &ids::filterFreqLink, page.getLinkButtons().getFrequencyLinkButton() },
        { &ids::filterResLink, page.getLinkButtons().getResonanceLinkButton() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id->toString());
        EXPECT_FALSE (c.button.getToggleState());
        click (c.button);
        EXPECT_TRUE (c.button.getToggleState());
        // Checked on the tree and not just on the button, since the button could light up without
        // its parameter being written.
        EXPECT_FLOAT_EQ (getParameterNormalised (filter, *c.id), 1.0f);
        click (c.button);
        EXPECT_FLOAT_EQ (getParameterNormalised (filter, *c.id), 0.0f);

        // The opposite direction: the button has to follow the tree in both switching on and
        // switching off.
        setParameterInt (filter, *c.id, 1);
        EXPECT_TRUE (c.button.getToggleState());
        setParameterInt (filter, *c.id, 0);
        EXPECT_FALSE (c.button.getToggleState());
    }
}

TEST_F (FiltersPageTest, TheTrackNoteFollowsEveryPageThatWritesIt)
{
    // Another page's envelope panel on the same tree, bound the same way.
    EnvelopeControls other ("Amp Envelope", 0);
    ControlBinder oscillatorBind (root.getChildWithName (ids::oscillator));
    ControlBinder globalBind (global);
    other.onTrackNoteChange = nullptr;
    // A row joins the two directions of one parameter: the callback member carries a user's change
    // out to the tree, and the setter brings a change of the tree back to the control.
    const ControlBinder::Row<EnvelopeControls> trackNoteRows[] = {
        { &EnvelopeControls::onTrackNoteChange, ids::envLevelTrackScaling,
          &EnvelopeControls::setTrackNote },
    };
    globalBind.group (other, trackNoteRows);

    // Menu result 73 stands for note 72, again one above the value. The page shares nothing with
    // this panel but the tree, so its new value can only have come through there.
    other.getTrackNote().handleMenuResult (73);
    EXPECT_EQ (getParameterInt (global, ids::envLevelTrackScaling), 72);
    EXPECT_EQ (page.getEnvelope().getTrackNote().getValue(), 72);

    // The same path the other way round: result 41 is note 40.
    page.getEnvelope().getTrackNote().handleMenuResult (41);
    EXPECT_EQ (other.getTrackNote().getValue(), 40);
}

TEST_F (FiltersPageTest, LaysOutTheGroupsAtThePageSize)
{
    struct Case
    {
        const char* what;
        juce::Component& component;
        Rect bounds;
    };
    auto& f1 = page.getFilter (0);
    auto& routingControls = page.getRoutingControls();
    auto& links = page.getLinkButtons();
    auto& buttons = page.getRoutingButtons();
    using F = FilterControls;
    // Bounds are relative to each component's parent. The left column stacks without gaps (14 +
    // 339 = 353, 353 + 233 = 586) and ends 14 above the page's bottom; the right column leaves 22
    // between filter 2 and the envelope and ends at the same 586. Knob captions are centred under
    // their knobs, which is why one starts at -3: the knob's centre is 20 + 27 = 47, and half of
    // the caption's 100 is 50.
    const Case cases[] = {
        { "routing controls", routingControls, { 21, 14, 254, 339 } },
        { "routing buttons", buttons, { 21, 353, 254, 233 } },
        { "filter 1", f1, { 287, 14, 474, 174 } },
        { "link buttons", links, { 287, 188, 474, 46 } },
        { "filter 2", page.getFilter (1), { 287, 234, 474, 174 } },
        { "filter envelope", page.getEnvelope(), { 287, 430, 474, 156 } },
        { "Keytrack knob", f1.getKnob (F::trackKnob), { 56, 10, 54, 54 } },
        { "Keytrack", f1.getCaption (F::trackCaption), { 33, 60, 100, 10 } },
        { "Q Normalise knob", f1.getKnob (F::qNormaliseKnob), { 328, 10, 54, 54 } },
        { "Q Normalise", f1.getCaption (F::qNormaliseCaption), { 305, 60, 100, 10 } },
        { "drive amount knob", f1.getKnob (F::driveKnob), { 400, 28, 54, 54 } },
        { "Amount", f1.getCaption (F::amountCaption), { 377, 76, 100, 10 } },
        { "Drive", f1.getCaption (F::driveCaption), { 397, 86, 60, 22 } },
        { "Type", f1.getCaption (F::typeCaption), { 397, 108, 60, 10 } },
        { "drive type choice", f1.getDriveTypeChoice(), { 397, 124, 60, 14 } },
        { "envelope amount knob", f1.getKnob (F::envAmountKnob), { 20, 70, 54, 54 } },
        { "Filter Env Amount", f1.getCaption (F::envAmountCaption), { -3, 120, 100, 25 } },
        { "frequency knob", f1.getKnob (F::frequencyKnob), { 82, 70, 72, 72 } },
        { "Frequency", f1.getCaption (F::frequencyCaption), { 68, 138, 100, 20 } },
        { "resonance knob", f1.getKnob (F::resonanceKnob), { 288, 70, 72, 72 } },
        { "Resonance", f1.getCaption (F::resonanceCaption), { 274, 138, 100, 20 } },
        { "filter-type strip", f1.getShapeStrip(), { 174, 32, 95, 66 } },
        { "type-name strip", f1.getNameStrip(), { 197, 102, 48, 13 } },
        { "balance knob", routingControls.getBalanceKnob(), { 100, 162, 86, 72 } },
        { "Filter Balance", routingControls.getBalanceCaption(), { 100, 238, 86, 28 } },
        { "Frequency Link", links.getFrequencyLinkCaption(), { 30, 12, 68, 26 } },
        { "frequency link button", links.getFrequencyLinkButton(), { 102, 15, 27, 23 } },
        { "resonance link button", links.getResonanceLinkButton(), { 309, 15, 27, 23 } },
        { "Resonance Link", links.getResonanceLinkCaption(), { 340, 12, 80, 26 } },
        { "routing 0", buttons.getButton (0), { 0, 24, 125, 67 } },
        { "routing 1", buttons.getButton (1), { 129, 24, 125, 67 } },
        { "routing 2", buttons.getButton (2), { 0, 95, 125, 67 } },
        { "routing 3", buttons.getButton (3), { 129, 95, 125, 67 } },
        { "routing 4", buttons.getButton (4), { 0, 166, 125, 67 } },
        { "routing 5", buttons.getButton (5), { 129, 166, 125, 67 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.component.getBounds(), c.bounds);
    }
    // This square encloses both strips: it runs from 170 to 273 across and from 26 to 129 down,
    // with the shape strip above the type name.
    EXPECT_EQ (f1.getPictureArea(), Rect (170, 26, 103, 103));
    EXPECT_EQ (page.getFilter (1).getPictureArea(), Rect (170, 26, 103, 103));
    EXPECT_EQ (routingControls.getCaptionBox(), Rect (0, 0, 154, 80));
    EXPECT_EQ (routingControls.getBalanceBox(), Rect (100, 156, 86, 120));
    // The picture has the single-filter placement, because construction left routing 1.
    EXPECT_EQ (page.getRoutingIcon().getBounds(), Rect (32, 11, 259, 263));
}

TEST_F (FiltersPageTest, ASmallPageKeepsEveryBoundNonNegative)
{
    // At full size the right column starts at x 287, so neither of these sizes leaves it any room,
    // and plain subtraction of margins would go below zero.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (100, 300) })
    {
        SCOPED_TRACE (size.toString());
        page.setSize (size.x, size.y);
        // Looks at the page's direct children, not at the controls inside the groups.
        for (auto* child : page.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
    }
}

TEST_F (FiltersPageTest, FilterGroupsUseOppositeHuesAndTheDriveNames)
{
    auto& f1 = page.getFilter (0);
    auto& f2 = page.getFilter (1);
    // The two filters swap the colours of their pictures.
    const auto pixel = [] (SpriteControl& strip)
    {
        // A strip's image holds all its frames, so the search is confined to the frame now shown.
        const auto frame = strip.getFrameBounds (strip.getShownFrame());
        auto& image = strip.getImage();
        // Takes the hue of the first fully opaque, clearly coloured pixel, row by row. Soft edges
        // and greys are passed over because their hue says little about the picture's colour.
        for (int y = frame.getY(); y < frame.getBottom(); ++y)
            for (int x = frame.getX(); x < frame.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255
                    && image.getPixelAt (x, y).getSaturation() > 0.3f)
                    return image.getPixelAt (x, y).getHue();
        // Hues lie between 0 and 1, so -1 cannot be mistaken for one.
        return -1.0f;
    };
    EXPECT_NE (pixel (f1.getShapeStrip()), pixel (f2.getShapeStrip()));
    // The name strip keeps both colourings in one image and so has twice as many frames as types;
    // the shape strip has one frame for each type.
    EXPECT_TRUE (f1.getNameStrip().isShowingAlternateFrames());
    EXPECT_FALSE (f1.getShapeStrip().isShowingAlternateFrames());
    EXPECT_EQ (f1.getShapeStrip().getNumFrames(), 14);
    EXPECT_EQ (f1.getNameStrip().getNumFrames(), 28);

    auto& drive = f1.getDriveTypeChoice();
    const auto items = tarvell::test::itemsOf (drive.buildMenu());
    ASSERT_EQ (items.size(), 7u);
    EXPECT_EQ (items[0].text, "Diode");
    EXPECT_EQ (items[6].text, "RateDown");
}

TEST (FilterRoutingButtons, ReportOnlyTheButtonNowOnAndIgnoreRoutingsOutside)
{
    FilterRoutingButtons buttons;
    buttons.setSize (254, 233);
    std::vector<int> reported;
    buttons.onRoutingChanged = [&] (int r) { reported.push_back (r); };
    EXPECT_EQ (buttons.getRouting(), FilterRoutingButtons::none);

    // Going from 4 to 2 also switches button 4 off. The report must name the new routing alone, so
    // two calls give two entries and not three.
    buttons.setRouting (4, juce::sendNotification);
    buttons.setRouting (2, juce::sendNotification);
    EXPECT_EQ (reported, (std::vector<int>{ 4, 2 }));
    // Values just below, just above and far above the six routings neither move the buttons nor
    // call the callback.
    for (int outside : { -1, 6, 100 })
        buttons.setRouting (outside, juce::sendNotification);
    EXPECT_EQ (buttons.getRouting(), 2);
    // The buttons move silently here, so the list still has the two earlier entries.
    buttons.setRouting (5, juce::dontSendNotification);
    EXPECT_EQ (buttons.getRouting(), 5);
    EXPECT_EQ (reported.size(), 2u);
}

namespace
{
/** The page on a patch of the kind the synthesizer sends: every knob somewhere along its way. */
void loadLivelyPatch (juce::ValueTree& filter, juce::ValueTree& global, int filter1Type,
                      int filter2Type)
{
    // Knob values are proportions from 0 to 1, whereas the types, switches and notes further down
    // are set as whole numbers. The routing is not set here and is left to the caller.
    const std::pair<const juce::Identifier*, float> knobs[] = {
        { &ids::filter1Track, 0.5f },       { &ids::filtEnvFilter1Freq, 0.7f },
        { &ids::filter1Frequency, 0.62f },  { &ids::filter1Resonance, 0.35f },
        { &ids::filter1QNormalise, 0.2f },  { &ids::filter1Drive, 0.1f },
        { &ids::filter2Track, 0.25f },      { &ids::filtEnvFilter2Freq, 0.4f },
        { &ids::filter2Frequency, 0.8f },   { &ids::filter2Resonance, 0.55f },
        { &ids::filter2QNormalise, 0.6f },  { &ids::filter2Drive, 0.45f },
        { &ids::filterBalance, 0.5f },      { &ids::filtEnvAttack, 0.2f },
        { &ids::filtEnvDecay, 0.5f },       { &ids::filtEnvSustainLevel, 0.6f },
        { &ids::filtEnvRelease, 0.4f },     { &ids::filtEnvAttackSlope, 0.3f },
        { &ids::filtEnvDecaySlope, 0.7f },  { &ids::filtEnvAttackTrack, 0.6f },
        { &ids::filtEnvSustainRate, 0.4f }, { &ids::filtEnvVelocity, 0.5f },
    };
    for (auto [id, value] : knobs)
        setParameterNormalised (filter, *id, value);
    setParameterInt (filter, ids::filter1Type, filter1Type);
    setParameterInt (filter, ids::filter2Type, filter2Type);
    setParameterInt (filter, ids::filter1DriveType, 1);
    setParameterInt (filter, ids::filter2DriveType, 6);
    setParameterInt (filter, ids::filterFreqLink, 1);
    setParameterInt (filter, ids::filtEnvTouchTrigger, 10);
    setParameterInt (global, ids::envLevelTrackScaling, 60);
}
} // namespace

TEST_F (FiltersPageTest, RendersEveryRoutingAndSeveralFilterTypes)
{
    // Indexed by routing, so there must be a pair for each of the six. Together they show twelve
    // different types, all but 7 and 9.
    const std::pair<int, int> types[] = { { 3, 13 }, { 0, 5 }, { 8, 10 },
                                          { 12, 1 }, { 6, 2 }, { 11, 4 } };
    for (int routing = 0; routing < 6; ++routing)
    {
        loadLivelyPatch (filter, global, types[routing].first, types[routing].second);
        setParameterInt (filter, ids::filterRouting, routing);
        const auto file =
            tarvell::test::saveSnapshot (page, "filters_page_routing_" + juce::String (routing));
        // Proves that a picture was written, not that it looks right; the saved files are there to
        // be looked at.
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST (DrawRotatedCaption, ReadsDownwardsToTheBottomWithALineAboveTheText)
{
    // The last argument clears the image, so any pixel with some alpha later on was drawn by the
    // caption.
    juce::Image image (juce::Image::ARGB, 60, 90, true);
    {
        // The graphics context ends with this scope, so drawing is finished before the pixels are
        // read.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        drawRotatedCaption (g, { 20, 10, 23, 52 }, "Osc 1", 16.0f);
    }
    Rect lit;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                const Rect pixel (x, y, 1, 1);
                // The first lit pixel starts the box and later ones widen it, which yields the
                // smallest rectangle around everything drawn.
                lit = any ? lit.getUnion (pixel) : pixel;
                any = true;
            }
    ASSERT_TRUE (any);
    // The line starts at the area's top, the text ends at its bottom, and the letters stand to
    // the right of the baseline (their tops face right).
    EXPECT_EQ (lit.getY(), 10);
    // The area runs from y 10 to 10 + 52 = 62. The text end gets two pixels of tolerance because
    // glyph edges depend on the font.
    EXPECT_NEAR (lit.getBottom(), 62, 2);
    EXPECT_GE (lit.getX(), 15);
    EXPECT_GT (lit.getRight(), 28);
    // A point on the area's left edge, two pixels below its top: it belongs to the line, as the
    // text sits further down.
    EXPECT_GT (image.getPixelAt (20, 12).getAlpha(), 0);
}

TEST (FilterGroups, KnobsShareTheFiltersPageColours)
{
    FilterControls group (0);
    FilterRoutingControls routing;
    // The balance knob belongs to another group, so it is added by hand before the knobs of the
    // filter group.
    std::vector<SimpleKnob*> knobs{ &routing.getBalanceKnob() };
    for (int k = 0; k < FilterControls::numKnobs; ++k)
        knobs.push_back (&group.getKnob ((FilterControls::Knob) k));
    for (auto* knob : knobs)
    {
        EXPECT_EQ (knob->fillColour, Palette::sectionBackground);
        EXPECT_EQ (knob->outlineColour, Palette::textBright.darker (1.8f));
        EXPECT_EQ (knob->pointerColour, Palette::textBright.darker (1.2f));
        // The range from 0 to 1 matches the normalised parameters, so knob and tree values can be
        // compared without scaling.
        EXPECT_EQ (knob->getMinimum(), 0.0);
        EXPECT_EQ (knob->getMaximum(), 1.0);
    }
}
