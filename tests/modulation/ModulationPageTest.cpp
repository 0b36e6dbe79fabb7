/*
 * Drives the modulation page's widgets and its parameter tree against each other without a
 * synthesizer. User edits go in through widgets or their callbacks and must cause exactly the
 * expected tree writes; values set directly in the tree stand for the synthesizer and must reach
 * the list, slot editor, panels and lamps without being written back. A WriteRecorder on the
 * shared tree provides the evidence, so it is created or cleared after the set-up writes.
 * Table-driven cases cover the LFO and envelope parameters, and the closing tests check geometry
 * and save images.
 */
#include "ModulationTestSupport.h"

#include "../envelope/EnvelopeTestSupport.h"
#include "../lfo/LfoTestSupport.h"
#include "Snapshot.h"
#include "WidgetTestSupport.h"
#include "WriteRecorder.h"
#include "controls/NameTables.h"

#include <gtest/gtest.h>

#include <set>

using modulation_test::rowShows;
using modulation_test::slotParameter;
using tarvell::test::WriteRecorder;
namespace ids = ParameterIds;

namespace
{
// Gives each test a fresh tree and a page already laid out on it. The select and set helpers write
// to the tree as the synthesizer would, while row and editor reach the widgets for user edits.
class ModulationPageTest : public ::testing::Test
{
protected:
    ModulationPageTest() { page.setSize (775, 600); }

    // Writes the parameter and does not touch the picker, so it acts as a selection coming from
    // outside. An attached recorder counts it as one write.
    void select (int slot) { setParameterInt (modulation, ids::modMatrixSelect, slot); }
    void set (int slot, int field, int value)
    {
        setParameterInt (modulation, slotParameter (slot, field), value);
    }
    int get (int slot, int field) const
    {
        return getParameterInt (modulation, slotParameter (slot, field));
    }
    // Dereferences without a check, so the slot must be 0 to 19; getRow returns a null pointer
    // outside that range.
    ModSlotList::ModSlotRow& row (int slot) { return *page.getSlotList().getRow (slot); }
    ModRoutingControls& editor() { return page.getRoutingControls(); }

    /** The source whose panel a column shows, or -1 when none is visible. */
    int visibleSource (int column) const
    {
        // The scan runs over all sources instead of stopping at the first visible panel, so two
        // panels left visible at once are reported.
        int shown = -1;
        for (int s = 0; s < ModulationPage::numSources; ++s)
            if (page.getColumn (column).panelFor (s)->isVisible())
            {
                // EXPECT is needed here because a fatal assertion can only be used in a function
                // returning void.
                EXPECT_EQ (shown, -1) << "two panels visible in column " << column;
                shown = s;
            }
        return shown;
    }

    std::vector<int> litLamps (int column)
    {
        // Slots are collected in ascending order, so tests can compare the result directly with a
        // sorted list.
        std::vector<int> lit;
        for (int slot = 0; slot < 20; ++slot)
            if (page.getLamps (column).isCellLit (slot))
                lit.push_back (slot);
        return lit;
    }

    // Declaration order matters: the section handles and the page are initialised from this tree,
    // so it has to come first. The handles refer to the same underlying data as the page, which is
    // why a write through one of them reaches the widgets.
    juce::ValueTree tree = buildProjectTree();
    juce::ValueTree modulation = tree.getChildWithName (ids::modulation);
    juce::ValueTree oscillator = tree.getChildWithName (ids::oscillator);
    juce::ValueTree global = tree.getChildWithName (ids::global);
    ModulationPage page{ tree };
};

/** A value of the field that differs from its minimum, per slot, so no two slots look alike. */
int sampleValue (int slot, int field)
{
    switch (field)
    {
        case 0:
        case 1:
            // Yields 1 to 18, so the source is never 0. Slot 3 gives 1 + 21 % 18 = 4 for source 1
            // and 5 for source 2.
            return 1 + (slot * 7 + field) % 18;
        case 2:
            return 1 + slot % 8;
        case 3:
            // Yields 1 to 69: slot 1 gives 12, and slot 7 gives 1 + 77 % 69 = 9.
            return 1 + (slot * 11) % 69;
        default:
            // The sign alternates so that both halves of the depth bar are used, and the result is
            // never zero: slot 0 gives -1, slot 1 gives 2, slot 19 gives 20.
            return slot % 2 == 0 ? -(slot + 1) : slot + 1;
    }
}
} // namespace

TEST_F (ModulationPageTest, EverySlotFieldIsEditedInItsListRowAndFollowsTheTreeWithoutWritingBack)
{
    for (int slot = 0; slot < 20; ++slot)
        for (int field = 0; field < 5; ++field)
        {
            SCOPED_TRACE (slotParameter (slot, field).toString());
            auto& r = row (slot);
            const auto value = sampleValue (slot, field);

            // Made anew for each field, so the exact comparisons below see the writes of this one
            // edit and nothing from earlier rounds.
            WriteRecorder recorder (tree);
            switch (field)
            {
                case 0:
                    r.getSource1().setIndex (value, true);
                    break;
                case 1:
                    r.getSource2().setIndex (value, true);
                    break;
                case 2:
                    r.getAnimate().setIndex (value, true);
                    break;
                case 3:
                    // The destination is chosen through its menu result, which is the index plus
                    // one.
                    r.getDestination().handleMenuResult (value + 1);
                    break;
                default:
                    // The two halves of the bar have different scales, since depth reaches -64 on
                    // one side and 63 on the other. A depth of -3 is set as -3/64 and a depth of 2
                    // as 2/63, and both must come back as the exact integer.
                    r.getDepth().setValue ((float) value / (value < 0 ? 64.0f : 63.0f), true);
            }
            // Comparing the whole list, not just its last entry, rejects a second write of the
            // same parameter as well as a write to a neighbouring slot.
            EXPECT_EQ (recorder.writes,
                       juce::StringArray ({ slotParameter (slot, field).toString() }));
            EXPECT_EQ (recorder.sections, juce::StringArray ({ "Modulation" }));
            EXPECT_EQ (get (slot, field), value);

            // From the synthesizer: the row follows, nothing is written back.
            recorder.clear();
            // The second value must differ from the first, or the tree would have nothing to
            // report. Negation works because the depth is never 0, 69 - value cannot equal the
            // value because 69 is odd, and 0 differs from the other samples, which start at 1.
            const auto other = field == 4 ? -value : (field == 3 ? 69 - value : 0);
            set (slot, field, other);
            // The single write is the one made by set itself; a row that wrote the value back
            // would add another.
            EXPECT_EQ (recorder.writes.size(), 1);
            EXPECT_EQ (rowShows (r, field, modulation), other);
        }
}

TEST_F (ModulationPageTest, TheSlotEditorWritesTheSelectedSlotAndShowsIt)
{
    // Selected before the recorder exists, so the selection does not appear among the recorded
    // writes.
    select (7);
    WriteRecorder recorder (tree);

    struct Case
    {
        int field;
        std::function<void()> edit;
        int expected;
    };
    // The depth cases fix the uneven scale: -0.5 becomes -0.5 * 64 = -32, and the two ends become
    // -64 and 63.
    const Case cases[] = {
        { 0, [&] { editor().getSource1().setIndex (9, true); }, 9 },
        { 1, [&] { editor().getSource2().setIndex (14, true); }, 14 },
        { 2, [&] { editor().getAnimate().setSelectedIndex (3, true); }, 3 },
        { 3, [&] { editor().getDestination().handleMenuResult (27 + 1); }, 27 },
        { 4, [&] { editor().getDepth().setValue (-0.5f, true); }, -32 },
        { 4, [&] { editor().getDepth().setValue (-1.0f, true); }, -64 },
        { 4, [&] { editor().getDepth().setValue (1.0f, true); }, 63 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (slotParameter (7, c.field).toString());
        recorder.clear();
        c.edit();
        EXPECT_EQ (recorder.writes, juce::StringArray ({ slotParameter (7, c.field).toString() }));
        EXPECT_EQ (get (7, c.field), c.expected);
        // The list row of the same slot must follow although the edit was made in the other
        // widget; the tree is the link between the two.
        EXPECT_EQ (rowShows (row (7), c.field, modulation), c.expected);
    }

    // Another slot chosen in the picker: one write, and the editor shows that slot.
    set (2, 0, 5);
    // Slot 2 is filled while slot 7 is still selected, so its values can reach the editor only
    // through the selection change below.
    set (2, 3, 40);
    recorder.clear();
    // The select parameter is the one write expected. A second entry would mean that filling the
    // controls for the new slot was treated as an edit.
    editor().getSlotPicker().setSelectedIndex (2, true);
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "ModMatrix Select" }));
    EXPECT_EQ (editor().getSource1().getIndex(), 5);
    EXPECT_EQ (editor().getDestination().getIndex(), 40);
    EXPECT_EQ (visibleSource (0), 5);
}

TEST_F (ModulationPageTest, ASourceChosenInTheListOfTheSelectedSlotReachesEditorPanelAndLamps)
{
    select (4);
    // Another slot gets the same source in the same position, so the lamps have a second slot to
    // light besides the selected one.
    set (11, 0, 3);
    WriteRecorder recorder (tree);

    row (4).getSource1().setIndex (3, true);

    // The slot editor, panel and lamps all change in response, yet the tree is written once.
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "ModMatrix5 Source1" }));
    EXPECT_EQ (row (4).getSource1().getIndex(), 3);
    EXPECT_EQ (editor().getSource1().getIndex(), 3);
    EXPECT_EQ (visibleSource (0), 3);
    EXPECT_EQ (page.getColumn (0).detailsFor (3)->getTitle(), "Expression");
    EXPECT_EQ (litLamps (0), std::vector<int> ({ 4, 11 }));
}

TEST_F (ModulationPageTest, RowBrightnessFollowsSourcesTouchAndDepthButNotTheDestination)
{
    struct Case
    {
        int source1, source2, touch, depth;
        bool bright;
    };
    // A row is bright when its depth is nonzero and at least one of source 1, source 2 and touch
    // is nonzero. Depth 40 without a source stays dim, as does touch 5 at depth 0, while touch 2
    // at depth 1 is bright.
    const Case cases[] = {
        { 0, 0, 0, 0, false }, { 0, 0, 0, 40, false },   { 3, 0, 0, 0, false },
        { 3, 0, 0, 40, true }, { 0, 7, 0, -12, true },   { 0, 0, 2, 1, true },
        { 0, 0, 5, 0, false }, { 18, 18, 8, -64, true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.source1) + " " + juce::String (c.source2) + " "
                      + juce::String (c.touch) + " " + juce::String (c.depth));
        set (9, 0, c.source1);
        set (9, 1, c.source2);
        set (9, 2, c.touch);
        set (9, 4, c.depth);
        const auto bright = c.bright ? 1 : 0;
        auto& r = row (9);
        // The casts bring the different widget types to their common base, because a braced list
        // in a range-for needs a single element type.
        for (auto* text : { &r.getNumber(), static_cast<SimpleTextIndicator*> (&r.getSource1()),
                            static_cast<SimpleTextIndicator*> (&r.getSource2()),
                            static_cast<SimpleTextIndicator*> (&r.getAnimate()),
                            static_cast<SimpleTextIndicator*> (&r.getDestination()) })
            EXPECT_EQ (text->getColourIndex(), bright);

        // Includes the first and last destination, so neither index 0 nor index 69 may be taken as
        // a sign that the slot is unused.
        for (auto destination : { 69, 0, 33 })
        {
            set (9, 3, destination);
            EXPECT_EQ (r.getSource1().getColourIndex(), bright);
        }
    }
}

TEST_F (ModulationPageTest, DepthAtTheBarsCentreWritesZeroSoTheSlotDoesNotModulate)
{
    set (3, 0, 1);
    set (3, 4, 20);
    select (3);
    // The row has to be bright at the start; otherwise finding it dim at the end would prove
    // nothing.
    ASSERT_EQ (row (3).getSource1().getColourIndex(), 1);

    row (3).getDepth().setValue (0.0f, true);
    EXPECT_EQ (get (3, 4), 0);
    // Tests the model's own idea of an active slot next to the row's colour, so the two must agree
    // that depth 0 switches the slot off.
    EXPECT_FALSE (isModMatrixSlotActive (modulation, 3));
    EXPECT_EQ (row (3).getSource1().getColourIndex(), 0);

    // Approaches zero from the negative side this time, and through the slot editor instead of the
    // row.
    set (3, 4, -30);
    editor().getDepth().setValue (0.0f, true);
    EXPECT_EQ (get (3, 4), 0);
    // The expected position is computed from the tree because zero need not fall on the bar's
    // exact centre. On a linear scale from -64 to 63, zero normalises to 64/127, which puts the
    // bar at about 0.008.
    EXPECT_FLOAT_EQ (row (3).getDepth().getValue(),
                     2.0f * getParameterNormalised (modulation, slotParameter (3, 4)) - 1.0f);
}

TEST_F (ModulationPageTest, SlotSelectFromTheSynthesizerMovesThePickerAndWritesNothing)
{
    set (12, 0, 8);
    set (12, 1, 13);
    set (12, 2, 6);
    set (12, 3, 65);
    set (12, 4, 33);
    WriteRecorder recorder (tree);

    // This is itself the single write in the recorder. The picker, five controls and two panels
    // then follow, and none of them may add another.
    select (12);

    EXPECT_EQ (recorder.writes, juce::StringArray ({ "ModMatrix Select" }));
    EXPECT_EQ (editor().getSlotPicker().getSelectedIndex(), 12);
    EXPECT_TRUE (editor().getSlotPicker().isCellLit (12));
    EXPECT_EQ (editor().getSource1().getIndex(), 8);
    EXPECT_EQ (editor().getSource2().getIndex(), 13);
    EXPECT_EQ (editor().getAnimate().getSelectedIndex(), 6);
    EXPECT_EQ (editor().getDestination().getIndex(), 65);
    EXPECT_EQ (visibleSource (0), 8);
    EXPECT_EQ (visibleSource (1), 13);
}

TEST_F (ModulationPageTest, ASlotSelectOutsideTheSlotsSelectsNothingAndWritesNothing)
{
    // The definition allows 20 (one choice more than there are slots); a corrupt tree could hold
    // anything.
    select (5);
    set (5, 0, 6);
    for (auto outside : { 20, -1 })
    {
        SCOPED_TRACE (outside);
        // The value 20 goes through the normal setter. The value -1 is placed in the property
        // directly, as an array whose middle element is the current value; the assertion below
        // confirms that it reads back as such.
        if (outside == 20)
            select (20);
        else
            modulation.setProperty (ids::modMatrixSelect,
                                    juce::Array<juce::var> ({ 0.0, (double) outside, 20.0 }),
                                    nullptr);
        ASSERT_EQ (getParameterInt (modulation, ids::modMatrixSelect), outside);
        EXPECT_FALSE (page.getSelectedSlot().has_value());
        // The picker must clear its old cell as well, or slot 5 would still look selected.
        for (int cell = 0; cell < 20; ++cell)
            EXPECT_FALSE (editor().getSlotPicker().isCellLit (cell));
        EXPECT_EQ (visibleSource (0), -1);
        EXPECT_EQ (visibleSource (1), -1);
        EXPECT_TRUE (litLamps (0).empty());

        // Created after the select write, so that any entry must come from the five edits below.
        WriteRecorder recorder (tree);
        editor().getSource1().setIndex (2, true);
        editor().getSource2().setIndex (2, true);
        editor().getAnimate().setSelectedIndex (4, true);
        editor().getDestination().handleMenuResult (10);
        editor().getDepth().setValue (0.5f, true);
        EXPECT_TRUE (recorder.writes.isEmpty());
        EXPECT_EQ (get (5, 0), 6);
        // An edit that formed a parameter name from an invalid slot number could add a new
        // property to the section. Comparing the property count with a fresh tree catches that
        // even if the recorder does not.
        EXPECT_EQ (modulation.getNumProperties(),
                   buildProjectTree().getChildWithName (ids::modulation).getNumProperties());
    }

    // Picking a slot again brings everything back.
    editor().getSlotPicker().setSelectedIndex (5, true);
    // Slot 5 was the selection before the outside values, so this also shows that returning to an
    // earlier slot is treated as a real change.
    EXPECT_EQ (getParameterInt (modulation, ids::modMatrixSelect), 5);
    EXPECT_EQ (visibleSource (0), 6);
    // The first index on either side of the valid range must give a null pointer, not a
    // neighbouring row.
    EXPECT_EQ (page.getSlotList().getRow (20), nullptr);
    EXPECT_EQ (page.getSlotList().getRow (-1), nullptr);
}

TEST_F (ModulationPageTest, WithNoSlotSelectedTheSlotEditorShowsNothingAndTakesNothing)
{
    // The two slots differ in each field, so a control left with slot 3's value is noticed once
    // slot 7 is selected.
    const int fields3[] = { 8, 13, 6, 65, 33 };
    const int fields7[] = { 4, 11, 2, 21, -20 };
    for (int f = 0; f < 5; ++f)
    {
        set (3, f, fields3[f]);
        set (7, f, fields7[f]);
    }
    auto& e = editor();
    // A named initializer_list keeps its backing array alive as long as the variable itself, so
    // the lambda below can go on iterating over it.
    const std::initializer_list<juce::Component*> slotControls = {
        &e.getSource1(), &e.getSource2(), &e.getAnimate(), &e.getDestination(), &e.getDepth()
    };
    const auto expectEditable = [&] (bool editable)
    {
        for (auto* control : slotControls)
        {
            SCOPED_TRACE (control->getName());
            EXPECT_EQ (control->isEnabled(), editable);
            // The tolerance allows for the component keeping its opacity in 8 bits, where 0.5
            // cannot be represented exactly.
            EXPECT_NEAR (control->getAlpha(), editable ? 1.0f : 0.5f, 0.01f);
        }
        // The picker must stay usable when no slot is selected, as it is the user's way back to
        // one.
        EXPECT_TRUE (e.getSlotPicker().isEnabled());
        EXPECT_EQ (e.getSlotPicker().getAlpha(), 1.0f);
    };
    const auto expectShowsSlot7 = [&]
    {
        expectEditable (true);
        EXPECT_EQ (e.getSource1().getDisplayText(), quorlan::modSourceNames[4]);
        EXPECT_EQ (e.getSource2().getDisplayText(), quorlan::modSourceNames[11]);
        EXPECT_EQ (e.getAnimate().getSelectedIndex(), 2);
        EXPECT_EQ (e.getDestination().getDisplayText(), quorlan::modDestinationNames[21]);
        EXPECT_EQ (rowShows (row (7), 4, modulation), -20);
        // The two depth bars must agree with each other for the same slot; the integer behind them
        // has been checked through the row just before.
        EXPECT_FLOAT_EQ (e.getDepth().getValue(), row (7).getDepth().getValue());
    };

    struct WayBack
    {
        const char* what;
        std::function<void()> select7;
    };
    // Both routes end in the same tree value but enter from opposite sides: one begins in the
    // widget, the other in the tree.
    const WayBack waysBack[] = {
        { "picked by the user", [&] { e.getSlotPicker().setSelectedIndex (7, true); } },
        { "selected on the synthesizer", [&] { select (7); } },
    };
    for (auto& way : waysBack)
    {
        SCOPED_TRACE (way.what);
        // Slot 3 is shown first so that the change to 20 has real contents to clear, also in the
        // second round, where slot 7 was selected.
        select (3);
        select (20);

        expectEditable (false);
        EXPECT_EQ (e.getSource1().getDisplayText(), "");
        EXPECT_EQ (e.getSource2().getDisplayText(), "");
        EXPECT_EQ (e.getDestination().getDisplayText(), "");
        // Index -1 means that no cell is chosen. Index 0 would not do, because it is a valid
        // animate value of its own.
        EXPECT_EQ (e.getAnimate().getSelectedIndex(), -1);
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_FALSE (e.getAnimate().isCellLit (cell));
        EXPECT_EQ (e.getDepth().getValue(), 0.0f);

        // Whatever reaches the editor's callbacks goes nowhere, and shows nothing.
        WriteRecorder recorder (tree);
        // Tries both entry points, a menu result and an index change with notification, as either
        // could lead to a write. Disabling a component does not stop direct calls such as these.
        e.getSource1().handleMenuResult (2);
        e.getSource2().setIndex (5, true);
        e.getAnimate().setSelectedIndex (4, true);
        e.getDestination().handleMenuResult (10);
        e.getDepth().setValue (0.5f, true);
        EXPECT_TRUE (recorder.writes.isEmpty()) << recorder.writes.joinIntoString (", ");
        // The rejected choice must not remain on display either, since the text would then show a
        // source that no slot holds.
        EXPECT_EQ (e.getSource1().getDisplayText(), "");
        // Slot 3 was the last valid selection, so a write aimed at a remembered slot would show up
        // here.
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ (get (3, f), fields3[f]);

        way.select7();
        EXPECT_EQ (getParameterInt (modulation, ids::modMatrixSelect), 7);
        expectShowsSlot7();
    }

    // A patch that arrives with no slot selected is shown so from the start.
    select (20);
    // Built while the select value is already 20, so the empty state must come from construction
    // and not from a change notification.
    ModulationPage fresh{ tree };
    for (auto* control : { static_cast<juce::Component*> (&fresh.getRoutingControls().getSource1()),
                           static_cast<juce::Component*> (&fresh.getRoutingControls().getDepth()) })
        EXPECT_FALSE (control->isEnabled());
    EXPECT_EQ (fresh.getRoutingControls().getDestination().getDisplayText(), "");
}

TEST (ModDestinationMenu, EveryDestinationAppearsOnceInItsGroupWithTheCurrentTicked)
{
    struct Found
    {
        juce::String path;
        bool ticked;
        int position; // within its menu
        int menuSize;
    };
    // Holds a list per destination instead of a single entry, so an item that appears in two menus
    // is counted twice rather than overwritten.
    std::map<int, std::vector<Found>> found;
    // A std::function is used because the lambda calls itself for submenus and needs a name it can
    // capture.
    std::function<void (const juce::PopupMenu&, const juce::String&)> walk =
        [&] (const juce::PopupMenu& menu, const juce::String& path)
    {
        // The items are counted in a separate pass because each record needs the full menu size,
        // which is not known until the iterator reaches the end.
        int count = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ++count;
        int position = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++position)
        {
            auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                // Item id 0 marks an entry that cannot be a result, so opening a submenu is never
                // taken for a destination.
                EXPECT_EQ (item.itemID, 0);
                walk (*item.subMenu, path + "/" + item.text);
                continue;
            }
            EXPECT_FALSE (path.isEmpty()) << "a destination at the top level";
            EXPECT_TRUE (item.isEnabled);
            // These assertions guard the name lookup below: ids 1 to 70 map to indices 0 to 69. A
            // failure leaves the current call of the lambda, not the whole test.
            ASSERT_GE (item.itemID, 1);
            ASSERT_LE (item.itemID, 70);
            EXPECT_EQ (item.text, quorlan::modDestinationNames[item.itemID - 1]);
            found[item.itemID - 1].push_back ({ path, item.isTicked, position, count });
        }
    };

    // Ticks are tried at 0 and at the three entries 64, 68 and 69, which close their menus; 64 and
    // 68 are placed away from their numeric neighbours.
    for (auto current : { 69, 68, 64, 0 })
    {
        SCOPED_TRACE (current);
        // The map outlives the loop round, so without clearing it each destination would appear
        // twice from the second round on.
        found.clear();
        juce::PopupMenu menu;
        showModDestinationMenu (menu, current);

        juce::StringArray top;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            top.add (it.getItem().text);
        EXPECT_EQ (top, juce::StringArray ({ "Oscillator", "Mixer", "Filter", "LFO", "Env", "FX",
                                             "Vocoder", "Vocal Tune" }));
        walk (menu, {});

        // Checked before the lookups by index further down, which would otherwise insert empty
        // lists for missing destinations and read past their end.
        ASSERT_EQ (found.size(), 70u);
        for (auto& [index, places] : found)
        {
            SCOPED_TRACE (index);
            ASSERT_EQ (places.size(), 1u);
            EXPECT_EQ (places[0].ticked, index == current);
            // The groups are consecutive index ranges with two exceptions: 64 returns to the FX
            // Master menu and 68 to Mixer. The chain is tested from the top, so those two need
            // exact comparisons between the ranges.
            const auto expectedGroup = index <= 12   ? "/Oscillator"
                                       : index <= 18 ? "/Mixer"
                                       : index <= 25 ? "/Filter"
                                       : index <= 28 ? "/LFO"
                                       : index <= 30 ? "/Env"
                                       : index <= 37 ? "/FX/Master"
                                       : index <= 53 ? "/FX/Chorus"
                                       : index <= 57 ? "/FX/Delay"
                                       : index <= 63 ? "/FX/EQ"
                                       : index == 64 ? "/FX/Master"
                                       : index <= 67 ? "/Vocoder"
                                       : index == 68 ? "/Mixer"
                                                     : "/Vocal Tune";
            EXPECT_EQ (places[0].path, juce::String (expectedGroup));
        }
        // Turns the zero-based position into a test for the last item, so the two late additions
        // must follow the lower indices of their menu.
        const auto last = [&] (int index)
        { return found[index][0].position == found[index][0].menuSize - 1; };
        EXPECT_TRUE (last (68)) << "PreFX Level ends Mixer";
        EXPECT_TRUE (last (64)) << "Pan Position ends Master";
        EXPECT_TRUE (last (69));
    }

    // The destination choices open this menu, and its result becomes the index.
    ModRoutingControls editor;
    EXPECT_FALSE (editor.getDestination().popupOnClick);
    // Set without a notification, as only the tick in the menu is of interest here.
    editor.getDestination().setIndex (69, false);
    const auto menu = editor.getDestination().buildMenu();
    bool pitchShiftTicked = false;
    // The second iterator argument makes the walk enter submenus, which is needed because
    // destinations do not appear at the top level.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == 70)
            pitchShiftTicked = it.getItem().isTicked;
    EXPECT_TRUE (pitchShiftTicked);
}

TEST_F (ModulationPageTest, UsedInModSlotComparesTheSamePositionOnly)
{
    set (0, 0, 1); // Mod Wheel
    set (0, 1, 4); // Velocity
    set (1, 0, 4); // Velocity
    set (1, 1, 0); // Direct
    for (int slot = 2; slot < 20; ++slot)
    {
        // Gives the remaining slots a source that none of the comparisons looks for. Left alone,
        // they might match Direct in the second position of slot 1.
        set (slot, 0, 2);
        set (slot, 1, 2);
    }
    set (15, 1, 4);
    select (0);

    EXPECT_EQ (litLamps (0), std::vector<int> ({ 0 }));
    // Slots 0 and 15 have 4 as source 2. Slot 1 has the same source as source 1 and must stay dark
    // here.
    EXPECT_EQ (litLamps (1), std::vector<int> ({ 0, 15 }));

    select (1);
    // The same separation seen from the other side: slot 1 has 4 as source 1, and slots 0 and 15,
    // which have it as source 2, do not light.
    EXPECT_EQ (litLamps (0), std::vector<int> ({ 1 }));
    EXPECT_EQ (litLamps (1), std::vector<int> ({ 1 }));

    // A lamp follows a change of another slot's source at once.
    set (7, 0, 4);
    // Slot 1 is still selected with source 4, so the change in slot 7 has to relight the lamps
    // without a new selection.
    EXPECT_EQ (litLamps (0), std::vector<int> ({ 1, 7 }));
    // Cells are labelled from one, so index 7 reads "8".
    EXPECT_EQ (page.getLamps (0).getCellText (7), "8");
}

TEST_F (ModulationPageTest, TheHalfListTogglesAlwaysNameTheShownHalf)
{
    auto& list = page.getSlotList();
    // Requires the shown half to be visible, the other half hidden and exactly the matching toggle
    // highlighted. Integer division by 10 assigns slots 0 to 9 to half 0 and 10 to 19 to half 1.
    const auto shows = [&] (int half)
    {
        for (int slot = 0; slot < 20; ++slot)
            if (list.getRow (slot)->isVisible() != (slot / 10 == half))
                return false;
        return list.getFirstHalfToggle().getColourIndex() == (half == 0 ? 1 : 0)
               && list.getSecondHalfToggle().getColourIndex() == (half == 1 ? 1 : 0);
    };
    EXPECT_TRUE (shows (0));

    auto& first = list.getFirstHalfToggle();
    auto& second = list.getSecondHalfToggle();
    // The repeated clicks matter: pressing the toggle of the half already shown must leave it
    // shown, not flip to the other half or clear the highlight.
    const std::pair<RotatedTextToggle*, int> clicks[] = {
        { &second, 1 }, { &second, 1 }, { &first, 0 }, { &first, 0 }, { &second, 1 },
    };
    for (auto [toggle, half] : clicks)
    {
        toggle->mouseDown (tarvell::test::mouseAt (*toggle, { 5, 5 }));
        EXPECT_TRUE (shows (half));
    }
}

// Panels ------------------------------------------------------------------------------------------

namespace
{
// One table row per LFO parameter, pairing a way to edit it with a way to read it back. Both use
// float so that integers, dials and switches can share a single test loop.
struct LfoRow
{
    int key; // lfoSuffixes
    enum Kind
    {
        integer,
        normalised,
        onOff
    } kind;
    // Calls the panel's callback instead of moving a widget, so the path from callback to tree is
    // tested apart from the widget's own behaviour.
    std::function<void (LfoControls&, float)> edit;
    std::function<float (lfo_test::LfoParts&)> shown;
};

// The twelve rows cover the parameters of one LFO; the test adds the LFO number to the suffix, so
// no row is tied to a particular LFO. Switches treat a value above 0 as on and read back as 1 or
// 0.
const LfoRow lfoRows[] = {
    { LfoKey::waveform, LfoRow::integer,
      [] (LfoControls& p, float v) { p.onWaveformChange ((int) v); },
      [] (lfo_test::LfoParts& p) { return (float) p.selector->getIndex(); } },
    { LfoKey::phaseOffset, LfoRow::integer,
      [] (LfoControls& p, float v) { p.onPhaseOffsetChange ((int) v); },
      [] (lfo_test::LfoParts& p) { return (float) p.phase->getValue(); } },
    { LfoKey::slewRate, LfoRow::normalised,
      [] (LfoControls& p, float v) { p.onSlewRateChange (v); },
      [] (lfo_test::LfoParts& p) { return (float) p.slew->getValue(); } },
    { LfoKey::delay, LfoRow::normalised, [] (LfoControls& p, float v) { p.onDelayChange (v); },
      [] (lfo_test::LfoParts& p) { return (float) p.delay->getValue(); } },
    { LfoKey::delaySync, LfoRow::integer,
      [] (LfoControls& p, float v) { p.onDelaySyncChange ((int) v); },
      [] (lfo_test::LfoParts& p) { return (float) p.delaySync->getIndex(); } },
    { LfoKey::rate, LfoRow::normalised, [] (LfoControls& p, float v) { p.onRateChange (v); },
      [] (lfo_test::LfoParts& p) { return (float) p.rate->getValue(); } },
    { LfoKey::rateSync, LfoRow::integer,
      [] (LfoControls& p, float v) { p.onRateSyncChange ((int) v); },
      [] (lfo_test::LfoParts& p) { return (float) p.rateSync->getIndex(); } },
    { LfoKey::oneShot, LfoRow::onOff,
      [] (LfoControls& p, float v) { p.onOneShotChange (v > 0.0f); },
      [] (lfo_test::LfoParts& p) { return p.oneShot->getToggleState() ? 1.0f : 0.0f; } },
    { LfoKey::keySync, LfoRow::onOff,
      [] (LfoControls& p, float v) { p.onKeySyncChange (v > 0.0f); },
      [] (lfo_test::LfoParts& p) { return p.keySync->getToggleState() ? 1.0f : 0.0f; } },
    { LfoKey::common, LfoRow::onOff, [] (LfoControls& p, float v) { p.onCommonChange (v > 0.0f); },
      [] (lfo_test::LfoParts& p) { return p.common->getToggleState() ? 1.0f : 0.0f; } },
    { LfoKey::delayTrigger, LfoRow::integer,
      [] (LfoControls& p, float v) { p.onDelayTriggerChange ((int) v); },
      [] (lfo_test::LfoParts& p) { return (float) p.delayTrigger->getIndex(); } },
    { LfoKey::fade, LfoRow::integer, [] (LfoControls& p, float v) { p.onFadeTypeChange ((int) v); },
      [] (lfo_test::LfoParts& p) { return (float) p.fadeType->getIndex(); } },
};

/** The value a row's parameter is set to: the maximum of an integer, a mid value otherwise. */
float editValue (const LfoRow& row, const juce::Identifier& id, int variant)
{
    if (row.kind == LfoRow::integer)
    {
        // Variant 0 is the maximum and variant 1 the minimum. Used in that order, the second edit
        // changes the value whenever the range has more than one value.
        const auto range = parameterRange (id);
        return (float) (variant == 0 ? range.maximum : range.minimum);
    }
    if (row.kind == LfoRow::onOff)
        return variant == 0 ? 1.0f : 0.0f;
    return variant == 0 ? 0.75f : 0.25f;
}
} // namespace

TEST_F (ModulationPageTest, EveryLfoParameterIsEditedInAnyOfItsFourPanelsAndShownInAll)
{
    for (int lfo = 1; lfo <= 3; ++lfo)
        for (auto& r : lfoRows)
        {
            const juce::Identifier id ("Lfo" + juce::String (lfo) + lfoSuffixes[r.key]);
            SCOPED_TRACE (id.toString());
            // The first of the LFO's two sources: 6, 8 and 10 for LFOs 1, 2 and 3.
            const int first = 6 + 2 * (lfo - 1);
            // The order is column 0 with both sources, then column 1 with both. The edit below
            // relies on it when it picks a panel by index.
            std::vector<LfoControls*> panels;
            for (int column = 0; column < 2; ++column)
                for (int source : { first, first + 1 })
                    panels.push_back (page.getColumn (column).lfoFor (source));

            for (int variant = 0; variant < 2; ++variant)
            {
                WriteRecorder recorder (tree);
                // Index 0 or 3: the first source in the left column, then the second source in the
                // right one. The two variants thus differ in both column and source.
                r.edit (*panels[(size_t) (variant * 3)], editValue (r, id, variant));
                EXPECT_EQ (recorder.writes, juce::StringArray ({ id.toString() }));
                EXPECT_EQ (recorder.sections, juce::StringArray ({ "Modulation" }));
                // The expectation is read back from the tree and not taken from the edit value,
                // because storing 0.75 may round it to the nearest step of the parameter.
                const auto expected = r.kind == LfoRow::normalised
                                          ? getParameterNormalised (modulation, id)
                                          : (float) getParameterInt (modulation, id);
                for (auto* panel : panels)
                {
                    // The panel that made the edit is checked along with the other three, so it
                    // must also show the stored value and not the raw input.
                    lfo_test::LfoParts parts (*panel);
                    EXPECT_NEAR (r.shown (parts), expected, 1e-6);
                }
            }
        }
}

TEST_F (ModulationPageTest, Lfo2RateInOnePanelMovesAllFourAndSendsOneChange)
{
    WriteRecorder recorder (tree);
    lfo_test::LfoParts bipolarSource1 (*page.getColumn (0).lfoFor (9));
    // Synchronous notification runs the listeners inside this call, so the checks can follow
    // without pumping messages. Unlike the table test, this goes through the dial itself.
    bipolarSource1.rate->setValue (0.6, juce::sendNotificationSync);

    // The three other panels move their dials in response; a dial that announced this as an edit
    // would add further entries.
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "Lfo2 Rate" }));
    for (int column = 0; column < 2; ++column)
        for (int source : { 8, 9 })
        {
            lfo_test::LfoParts parts (*page.getColumn (column).lfoFor (source));
            EXPECT_NEAR (parts.rate->getValue(), getParameterNormalised (modulation, ids::lfo2Rate),
                         1e-6);
        }
    // Allows for rounding to a parameter step. On a scale of 0 to 127, for example, 0.6 would be
    // stored as 76 and read back as about 0.598.
    EXPECT_NEAR (getParameterNormalised (modulation, ids::lfo2Rate), 0.6, 0.01);
}

namespace
{
// The envelope counterpart of the LFO table. The kind also decides how the stored value is mapped
// for comparison, with bipolar meaning a bar that runs from -1 to 1.
struct EnvelopeRow
{
    int key; // envelopeSuffixes; -1: "Env Level Track Scaling"
    enum Kind
    {
        integer,
        normalised,
        bipolar
    } kind;
    std::function<void (EnvelopeControls&, float)> edit;
    std::function<float (EnvelopeControls&)> shown;
};

float barValue (EnvelopeControls& e, EnvelopeControls::Bar bar)
{
    return e.getBar (bar).getValue();
}

// Attack, decay, sustain level and release have no row because they are edited by dragging the
// graphic, which has its own test below. The velocity row also stands for delay in the later
// envelopes.
const EnvelopeRow envelopeRows[] = {
    { EnvelopeKey::attackSlope, EnvelopeRow::normalised,
      [] (EnvelopeControls& e, float v) { e.onAttackSlopeChange (v); },
      [] (EnvelopeControls& e) { return barValue (e, EnvelopeControls::attackSlopeBar); } },
    { EnvelopeKey::decaySlope, EnvelopeRow::normalised,
      [] (EnvelopeControls& e, float v) { e.onDecaySlopeChange (v); },
      [] (EnvelopeControls& e) { return barValue (e, EnvelopeControls::decaySlopeBar); } },
    { EnvelopeKey::attackTrack, EnvelopeRow::bipolar,
      [] (EnvelopeControls& e, float v) { e.onAttackTrackChange (v); },
      [] (EnvelopeControls& e) { return barValue (e, EnvelopeControls::attackTrackBar); } },
    { EnvelopeKey::decayTrack, EnvelopeRow::bipolar,
      [] (EnvelopeControls& e, float v) { e.onDecayTrackChange (v); },
      [] (EnvelopeControls& e) { return barValue (e, EnvelopeControls::decayTrackBar); } },
    { EnvelopeKey::sustainRate, EnvelopeRow::bipolar,
      [] (EnvelopeControls& e, float v) { e.onSustainRateChange (v); },
      [] (EnvelopeControls& e) { return barValue (e, EnvelopeControls::sustainRateBar); } },
    { EnvelopeKey::sustainTime, EnvelopeRow::normalised,
      [] (EnvelopeControls& e, float v) { e.onSustainTimeChange (v); },
      [] (EnvelopeControls& e) { return barValue (e, EnvelopeControls::sustainTimeBar); } },
    { EnvelopeKey::repeats, EnvelopeRow::normalised,
      [] (EnvelopeControls& e, float v) { e.onRepeatsChange (v); },
      [] (EnvelopeControls& e)
      { return (float) e.getKnob (EnvelopeControls::repeatKnob).getValue(); } },
    { EnvelopeKey::levelTrack, EnvelopeRow::normalised,
      [] (EnvelopeControls& e, float v) { e.onLevelTrackChange (v); },
      [] (EnvelopeControls& e)
      { return (float) e.getKnob (EnvelopeControls::levelTrackKnob).getValue(); } },
    { EnvelopeKey::triggerMode, EnvelopeRow::integer,
      [] (EnvelopeControls& e, float v) { e.onTriggerModeChange ((int) v); },
      [] (EnvelopeControls& e) { return (float) e.getTriggerChooser().getIndex(); } },
    { EnvelopeKey::touchTrigger, EnvelopeRow::integer,
      [] (EnvelopeControls& e, float v) { e.onTouchTriggerChange ((int) v); },
      [] (EnvelopeControls& e) { return (float) e.getTouchTriggerChooser().getIndex(); } },
    { EnvelopeKey::velocity, EnvelopeRow::normalised,
      [] (EnvelopeControls& e, float v) { e.onVelocityChange (v); },
      [] (EnvelopeControls& e)
      { return (float) e.getKnob (EnvelopeControls::velocityKnob).getValue(); } },
    { -1, EnvelopeRow::integer,
      [] (EnvelopeControls& e, float v) { e.onTrackNoteChange ((int) v); },
      [] (EnvelopeControls& e) { return (float) e.getTrackNote().getValue(); } },
};

// Ties an envelope's parameter prefix to the tree section it is stored in and to the source number
// that finds its panel.
struct EnvelopeUnderTest
{
    const char* prefix;
    const char* section;
    int firstSource;
};

// The first two envelopes are stored outside the modulation section, so a page that listened to or
// wrote that section alone would fail for them.
const EnvelopeUnderTest envelopesUnderTest[] = {
    { "AmpEnv", "Oscillator", 12 }, { "FiltEnv", "Filter", 13 },  { "Env3", "Modulation", 14 },
    { "Env4", "Modulation", 15 },   { "Env5", "Modulation", 16 }, { "Env6", "Modulation", 17 },
};
} // namespace

TEST_F (ModulationPageTest, EveryEnvelopeParameterIsWrittenInItsSectionAndShownInBothPanels)
{
    for (auto& envelope : envelopesUnderTest)
        for (auto& r : envelopeRows)
        {
            // From source 14 on, the velocity callback and knob work on the delay parameter, so
            // the expected name has to change with them.
            const auto isDelay = r.key == EnvelopeKey::velocity && envelope.firstSource >= 14;
            // The negative key stands for the one parameter shared by the envelopes, which has no
            // prefix and lives in the Global section.
            const auto id =
                r.key < 0
                    ? ids::envLevelTrackScaling
                    : juce::Identifier (envelope.prefix
                                        + envelopeSuffixes[isDelay ? EnvelopeKey::delay : r.key]);
            const auto section =
                r.key < 0 ? juce::String ("Global") : juce::String (envelope.section);
            SCOPED_TRACE (id.toString());
            auto sectionTree = tree.getChildWithName (section);
            EnvelopeControls* panels[] = { page.getColumn (0).envelopeFor (envelope.firstSource),
                                           page.getColumn (1).envelopeFor (envelope.firstSource) };

            for (int variant = 0; variant < 2; ++variant)
            {
                // Looked up for each parameter and used by the integer rows, which go to the
                // maximum first and then to the minimum.
                const auto range = parameterRange (id);
                const auto value = r.kind == EnvelopeRow::integer
                                       ? (float) (variant == 0 ? range.maximum : range.minimum)
                                       : (variant == 0 ? 0.75f : 0.25f);
                WriteRecorder recorder (tree);
                // The variant also picks the column, so one edit starts on the left and one on the
                // right.
                r.edit (*panels[variant], value);
                EXPECT_EQ (recorder.writes, juce::StringArray ({ id.toString() }));
                // The section is compared as well as the name, so a value written under the right
                // name in the wrong section still fails.
                EXPECT_EQ (recorder.sections, juce::StringArray ({ section }));

                const auto n = getParameterNormalised (sectionTree, id);
                // Maps the stored value to the widget's own scale: the integer itself, a plain 0
                // to 1 value, or 2n - 1 for bipolar bars, where 0.75 would show as 0.5.
                const auto expected = r.kind == EnvelopeRow::integer
                                          ? (float) getParameterInt (sectionTree, id)
                                          : (r.kind == EnvelopeRow::bipolar ? 2.0f * n - 1.0f : n);
                for (auto* panel : panels)
                    EXPECT_NEAR (r.shown (*panel), expected, 1e-5);
            }
        }
}

TEST_F (ModulationPageTest, EnvLevelTrackScalingReachesAllTwelveEnvelopePanels)
{
    WriteRecorder recorder (tree);
    setParameterInt (global, ids::envLevelTrackScaling, 72);
    EXPECT_EQ (recorder.writes.size(), 1);
    int panels = 0;
    for (int column = 0; column < 2; ++column)
        for (int source = 12; source < 18; ++source)
        {
            EXPECT_EQ (page.getColumn (column).envelopeFor (source)->getTrackNote().getValue(), 72);
            ++panels;
        }
    // Guards the loop bounds: two columns with sources 12 to 17 must add up to twelve panels.
    EXPECT_EQ (panels, 12);
}

TEST_F (ModulationPageTest, DraggingTheAmpEnvelopeWritesItsTimesInOscillatorAndOtherPagesFollow)
{
    // A second page on the same tree stands for every other page that shows the amp envelope.
    ModulationPage other{ tree };
    // Starts from known values away from the ends of the scale, so the attack handle has room to
    // move to the right.
    setParameterNormalised (oscillator, ids::ampEnvAttack, 0.3f);
    setParameterNormalised (oscillator, ids::ampEnvSustainLevel, 0.5f);
    auto& graphic = page.getColumn (1).envelopeFor (12)->getGraphic();
    // Fixes the size of the graphic, since handle positions and the effect of a 25 pixel drag
    // depend on it.
    graphic.setBounds (0, 0, EnvelopeControls::graphicWidth, 120);

    WriteRecorder recorder (tree);
    // Taken after the values and bounds are set, because the handle's place follows from both.
    // Handle 0 is the one that changes the attack.
    const auto attack = graphic.getHandleBounds (0).getCentre();
    envelope_test::pressAndDragTo (graphic, attack, { attack.translated (25.0f, 0.0f) });

    // The later loops would pass on an empty list, so at least one write has to be established
    // first.
    ASSERT_FALSE (recorder.writes.isEmpty());
    // A drag may write the same parameter more than once; the set reduces the list to distinct
    // names, as the number of writes does not matter here.
    const std::set<juce::String> written (recorder.writes.begin(), recorder.writes.end());
    EXPECT_TRUE (written.count ("AmpEnv Attack"));
    // A drag may also touch the other values of the shape, but nothing beyond these four names is
    // accepted.
    for (auto& name : written)
        EXPECT_TRUE (name == "AmpEnv Attack" || name == "AmpEnv Decay"
                     || name == "AmpEnv Sustain Level" || name == "AmpEnv Release")
            << name;
    for (auto& section : recorder.sections)
        EXPECT_EQ (section, "Oscillator");

    const auto shape = graphic.getShape();
    EXPECT_FLOAT_EQ (getParameterNormalised (oscillator, ids::ampEnvAttack), shape.attack);
    // Shows that the drag really changed the attack; without it the comparisons between panels
    // would also hold for an unchanged value.
    EXPECT_NE (shape.attack, 0.3f);
    // Covers the other column of this page and both columns of the second page. The dragged
    // graphic is the reference, so it is not in the list.
    for (auto* panel : { page.getColumn (0).envelopeFor (12), other.getColumn (0).envelopeFor (12),
                         other.getColumn (1).envelopeFor (12) })
    {
        EXPECT_FLOAT_EQ (panel->getGraphic().getShape().attack, shape.attack);
        EXPECT_FLOAT_EQ (panel->getGraphic().getShape().sustainLevel, shape.sustainLevel);
    }
}

TEST_F (ModulationPageTest, ControllerPanelsShowTheReceivedValueInBothColumns)
{
    const std::pair<juce::Identifier, int> controllers[] = {
        { ids::modWheel, 1 }, { ids::aftTouchDepth, 2 }, { ids::expression, 3 },
        { ids::velocity, 4 }, { ids::pitch, 5 },
    };
    for (auto [id, source] : controllers)
    {
        SCOPED_TRACE (id.toString());
        WriteRecorder recorder (tree);
        setParameterInt (modulation, id, 64);
        // The incoming value is the single write, so showing it must not be taken as a user edit.
        EXPECT_EQ (recorder.writes.size(), 1);
        for (int column = 0; column < 2; ++column)
        {
            auto* panel = page.getColumn (column).detailsFor (source);
            EXPECT_TRUE (panel->showsReceivedValue());
            // The value 64 lies just above the middle of the 0 to 127 range, at about 0.504.
            EXPECT_NEAR (panel->getReceivedValue().getBar().getValue(), 64.0f / 127.0f, 1e-3);
        }
    }
    // The two sources without a received parameter behave differently: Direct has no value display
    // at all, while source 18 has one that stays at zero even after the controllers above were
    // set.
    for (int column = 0; column < 2; ++column)
    {
        EXPECT_FALSE (page.getColumn (column).detailsFor (0)->showsReceivedValue());
        auto* audio = page.getColumn (column).detailsFor (18);
        EXPECT_TRUE (audio->showsReceivedValue());
        EXPECT_EQ (audio->getReceivedValue().getBar().getValue(), 0.0f);
    }
}

TEST_F (ModulationPageTest, PanelsAreOfTheirSourcesKindWithTheirTitles)
{
    const char* titles[] = { "Direct",     "Mod Wheel", "After Touch",
                             "Expression", "Velocity",  "Keyboard" };
    for (int column = 0; column < 2; ++column)
    {
        auto& c = page.getColumn (column);
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ (c.detailsFor (s)->getTitle(), titles[s]);
        EXPECT_EQ (c.detailsFor (18)->getTitle(), "Audio Envelope");
        for (int s = 6; s < 12; ++s)
            EXPECT_NE (c.lfoFor (s), nullptr);
        const char* envelopes[] = { "Amp Envelope", "Filter Envelope", "Envelope 3",
                                    "Envelope 4",   "Envelope 5",      "Envelope 6" };
        for (int s = 12; s < 18; ++s)
        {
            EXPECT_EQ (c.envelopeFor (s)->getTitle(), envelopes[s - 12]);
            // Sources 12 and 13 have indices 0 and 1 of their own; sources 14 to 17 share index 2,
            // so this number cannot tell envelopes 3 to 6 apart.
            EXPECT_EQ (c.envelopeFor (s)->getEnvelopeIndex(), s < 14 ? s - 12 : 2);
        }
        // Runs one step past both ends, so the lookups must return null pointers for -1 and 19.
        for (int s = -1; s <= 19; ++s)
        {
            // Adds up the three comparisons as 0 or 1. A valid source must be found by exactly one
            // of the typed lookups, which also rules out a panel being reported as two kinds.
            const auto kinds = (c.detailsFor (s) != nullptr) + (c.lfoFor (s) != nullptr)
                               + (c.envelopeFor (s) != nullptr);
            EXPECT_EQ (kinds, s >= 0 && s < 19 ? 1 : 0) << s;
            EXPECT_EQ (c.panelFor (s) != nullptr, s >= 0 && s < 19) << s;
        }
    }
}

TEST_F (ModulationPageTest, DirectIsFilledAccentBlueAndControllersAccentBlueDark)
{
    // Stand-alone panels without a page or tree are enough, as the fill colour depends on how the
    // panel is constructed. The size set below is the one the page gives its panels.
    ModDetails direct ("Direct", false), wheel ("Mod Wheel", true);
    for (auto* panel : { &direct, &wheel })
        panel->setSize (474, 156);
    const auto directImage = tarvell::test::renderComponent (direct);
    const auto wheelImage = tarvell::test::renderComponent (wheel);
    // The sampled pixel lies near the lower left corner, outside the received value's rectangle
    // checked below, so it shows the panel's own fill.
    EXPECT_TRUE (tarvell::test::near (directImage.getPixelAt (20, 120), Palette::accentBlue));
    EXPECT_TRUE (tarvell::test::near (wheelImage.getPixelAt (20, 120), Palette::accentBlueDark));
    // The display is centred in the 474 by 156 panel: 98 + 278 + 98 across and 53 + 50 + 53 down.
    // The bar inside it has a margin of 8 on both sides.
    EXPECT_EQ (wheel.getReceivedValue().getBounds(), juce::Rectangle<int> (98, 53, 278, 50));
    EXPECT_EQ (wheel.getReceivedValue().getBar().getBounds(),
               juce::Rectangle<int> (8, 24, 262, 18));
}

TEST (ModulationPageConstruction, ShowsTheTreesValuesFromTheStartAndWritesNothing)
{
    // The fixture is not used because its page exists before a test body runs; here the values
    // must be in the tree before the page is built.
    auto tree = buildProjectTree();
    auto modulation = tree.getChildWithName (ids::modulation);
    setParameterInt (modulation, ids::modMatrixSelect, 2);
    setParameterInt (modulation, slotParameter (2, 0), 11);
    setParameterInt (modulation, slotParameter (2, 1), 16);
    setParameterInt (modulation, slotParameter (2, 3), 21);
    setParameterInt (modulation, slotParameter (2, 4), -20);
    setParameterInt (modulation, ids::lfo3Rate, 90);
    setParameterInt (modulation, ids::modWheel, 127);
    auto global = tree.getChildWithName (ids::global);
    setParameterInt (global, ids::envLevelTrackScaling, 48);

    // Placed between the set-up and the construction, so it records whatever the page writes while
    // filling its controls.
    WriteRecorder recorder (tree);
    ModulationPage page (tree);
    EXPECT_TRUE (recorder.writes.isEmpty());

    EXPECT_EQ (page.getRoutingControls().getSlotPicker().getSelectedIndex(), 2);
    EXPECT_EQ (page.getRoutingControls().getSource1().getIndex(), 11);
    EXPECT_EQ (page.getRoutingControls().getSource2().getIndex(), 16);
    EXPECT_EQ (page.getSlotList().getRow (2)->getDestination().getIndex(), 21);
    // Slot 2 has a source and a depth of -20, so its row must be bright from the start, without
    // waiting for a change.
    EXPECT_EQ (page.getSlotList().getRow (2)->getSource1().getColourIndex(), 1);
    EXPECT_TRUE (page.getColumn (0).panelFor (11)->isVisible());
    EXPECT_FALSE (page.getColumn (0).panelFor (0)->isVisible());
    EXPECT_TRUE (page.getColumn (1).panelFor (16)->isVisible());
    // Source 10 is not the visible panel of this column, which shows source 16. Hidden panels must
    // be filled too, since they can be brought up later by a source change alone.
    lfo_test::LfoParts lfo (*page.getColumn (1).lfoFor (10));
    EXPECT_NEAR (lfo.rate->getValue(), getParameterNormalised (modulation, ids::lfo3Rate), 1e-6);
    // The top controller value of 127 must fill the bar completely, again in a panel that is
    // hidden at this point.
    EXPECT_EQ (page.getColumn (0).detailsFor (1)->getReceivedValue().getBar().getValue(), 1.0f);
    EXPECT_EQ (page.getColumn (1).envelopeFor (17)->getTrackNote().getValue(), 48);
}

TEST_F (ModulationPageTest, LaysOutAtThePageSize)
{
    EXPECT_EQ (page.getName(), "Modulation Page");
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (20, 0, 220, 338));
    EXPECT_EQ (page.getLamps (0).getBounds(), juce::Rectangle<int> (693, 14, 66, 156));
    EXPECT_EQ (page.getLamps (1).getBounds(), juce::Rectangle<int> (693, 182, 66, 156));
    EXPECT_EQ (page.getLampCaption (0).getBounds(), juce::Rectangle<int> (713, 14, 46, 32));
    EXPECT_EQ (page.getLampCaption (1).getBounds(), juce::Rectangle<int> (713, 182, 46, 32));
    // The panels of a column share one rectangle and are switched by visibility, so the hidden
    // ones have to be laid out as well.
    for (int s = 0; s < 19; ++s)
    {
        EXPECT_EQ (page.getColumn (0).panelFor (s)->getBounds(),
                   juce::Rectangle<int> (240, 14, 474, 156));
        EXPECT_EQ (page.getColumn (1).panelFor (s)->getBounds(),
                   juce::Rectangle<int> (240, 182, 474, 156));
    }
    // Spans the width from the editor's left edge at 20 to the lamps' right edge at 759.
    EXPECT_EQ (page.getSlotList().getBounds(), juce::Rectangle<int> (20, 352, 739, 234));

    // The slot editor, width 220: column x = 36, width c = 153.
    const std::pair<juce::Component*, juce::Rectangle<int>> editorChildren[] = {
        { &editor().getTitle(), { 0, 10, 206, 20 } },
        { &editor().getSlotPicker(), { 1, 36, 204, 40 } },
        { &editor().getSource1(), { 36, 108, 153, 24 } },
        { &editor().getSource2(), { 36, 162, 153, 24 } },
        { &editor().getAnimate(), { 36, 216, 153, 20 } },
        { &editor().getDestination(), { 36, 272, 153, 24 } },
        { &editor().getDepth(),
          juce::Rectangle<int> (36, 298, 153, 20)
              .expanded (ModRoutingControls::depthMarginX, ModRoutingControls::depthMarginY) },
    };
    // Depth bars are given a rectangle enlarged by their margins, because the component is larger
    // than the bar it draws; the other children match the plain rectangles.
    for (auto& [child, bounds] : editorChildren)
        EXPECT_EQ (child->getBounds(), bounds);
    // Compares the size of the inner bar alone: the expected 153 by 20 rectangle is moved to the
    // actual position, so the offset is left open.
    EXPECT_EQ (editor().getDepth().getInnerBounds(),
               juce::Rectangle<int> (0, 0, 153, 20)
                   + editor().getDepth().getInnerBounds().getPosition());

    // The list: toggles, rows 10 apart sharing rectangles, and the row's columns.
    auto& list = page.getSlotList();
    EXPECT_EQ (list.getFirstHalfToggle().getBounds(), juce::Rectangle<int> (0, 60, 28, 40));
    EXPECT_EQ (list.getSecondHalfToggle().getBounds(), juce::Rectangle<int> (0, 132, 28, 46));
    // Rows k and k + 10 occupy the same place, as one half is shown at a time. The tenth row
    // starts at 23 + 21 * 9 = 212 and ends at 233, within the list's height of 234.
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ (list.getRow (k)->getBounds(), juce::Rectangle<int> (28, 23 + 21 * k, 711, 21));
        EXPECT_EQ (list.getRow (k + 10)->getBounds(), list.getRow (k)->getBounds());
    }
    // One row is enough for the columns, since the rows have been shown to share their size.
    auto& r = *list.getRow (0);
    const std::pair<juce::Component*, juce::Rectangle<int>> rowChildren[] = {
        { &r.getNumber(), { 0, 0, 38, 21 } },
        { &r.getSource1(), { 38, 0, 142, 21 } },
        { &r.getSource2(), { 198, 0, 142, 21 } },
        { &r.getAnimate(), { 358, 0, 60, 21 } },
        { &r.getDestination(), { 418, 0, 130, 21 } },
        { &r.getDepth(), juce::Rectangle<int> (549, 1, 161, 20)
                             .expanded (ModSlotList::ModSlotRow::depthMarginX,
                                        ModSlotList::ModSlotRow::depthMarginY) },
    };
    for (auto& [child, bounds] : rowChildren)
        EXPECT_EQ (child->getBounds(), bounds);
}

TEST_F (ModulationPageTest, RendersSeveralActiveSlotsWithEachKindOfPanel)
{
    // Every kind of panel in turn, with the lamps of slots that share its source.
    const int sourcePairs[][2] = { { 0, 1 }, { 9, 12 }, { 15, 18 } };
    for (int slot = 0; slot < 20; ++slot)
    {
        // Stepping by 5 modulo 19 visits all nineteen sources in slots 0 to 18, and slot 19
        // returns to source 0.
        set (slot, 0, (slot * 5) % 19);
        set (slot, 1, (slot * 3 + 1) % 19);
        set (slot, 2, slot % 3 == 0 ? slot % 9 : 0);
        set (slot, 3, (slot * 13) % 70);
        // Mixes idle, negative and positive slots: multiples of 4 get 0, the remaining even slots
        // -40, and odd slots 26 to 44.
        set (slot, 4, slot % 4 == 0 ? 0 : (slot % 2 == 0 ? -40 : 25 + slot));
    }
    setParameterInt (modulation, ids::modWheel, 64);
    int shot = 0;
    for (auto& pair : sourcePairs)
    {
        // The three rounds select slots 1, 5 and 9. The sources are replaced after the selection,
        // so the visible panels have to follow the change.
        select (shot * 4 + 1);
        set (shot * 4 + 1, 0, pair[0]);
        set (shot * 4 + 1, 1, pair[1]);
        // The last image shows slots 10 to 19 instead, so both halves of the list are drawn across
        // the series.
        if (shot == 2)
            page.getSlotList().showHalf (1);
        // The increment both advances the round and numbers the file from one; the code above it
        // in the loop still uses the old value.
        const auto file =
            tarvell::test::saveSnapshot (page, "modulation_page_" + juce::String (++shot));
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST_F (ModulationPageTest, RendersTheSlotEditorWithNoSlotSelected)
{
    // Fills every third slot, from 0 to 18, so the list has visible contents while the slot editor
    // is empty.
    for (int slot = 0; slot < 20; slot += 3)
    {
        set (slot, 0, 1 + slot % 18);
        set (slot, 3, slot);
        set (slot, 4, 20 + slot);
    }
    // Slot 6 is one of the filled slots. Showing it first means the empty editor in the image
    // results from clearing real contents.
    select (6);
    select (20);
    const auto file = tarvell::test::saveSnapshot (page, "modulation_page_no_slot_selected");
    EXPECT_TRUE (file.existsAsFile());
}
