// The whole editor window, headless, with the editor on the real port library and the simulated
// synthesizer: a dump refreshes every page and tab, an edit on each page reaches the
// synthesizer, a panel move moves its control without an echo, and unplugging dims the window.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "WriteRecorder.h"
#include "model/ParameterDefinitions.h"
#include "model/ProjectTree.h"
#include "plugin/GUI.h"
#include "widgets/SimpleKnob.h"

namespace tarvell::test
{
namespace
{
class RootOnSynth : public EditorOnSynth
{
protected:
    GUI& gui() { return dynamic_cast<quorlan::ZeltControlEditor&> (*shell->editor).getGUI(); }

    /** Renders a page or tab as the window shows it, whether its tab is chosen or not. */
    static juce::Image render (juce::Component& c)
    {
        const auto wasVisible = c.isVisible();
        c.setVisible (true);
        auto image = renderComponent (c);
        c.setVisible (wasVisible);
        return image;
    }

    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    /** The first knob of `page` that the page shows (not one inside a hidden editor or panel). */
    static SimpleKnob* firstShownKnob (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (!child->isVisible())
                continue;
            if (auto* knob = dynamic_cast<SimpleKnob*> (child);
                knob != nullptr && knob->getWidth() > 0 && knob->getNumChildComponents() == 0)
                return knob;
            if (auto* found = firstShownKnob (*child))
                return found;
        }
        return nullptr;
    }

    /** The dump byte that carries `name` alone, or -1 when it shares its byte. */
    static int soleOffsetOf (const juce::String& name)
    {
        const auto definition = findDefinitionByName (parameterDefinitions, name);
        if (definition == nullptr)
            return -1;
        const auto offset = definition->getMidiProgram().offset;
        int sharing = 0;
        for (const auto& d : parameterDefinitions)
            if (d->getMidiProgram().offset == offset)
                ++sharing;
        return sharing == 1 ? offset : -1;
    }

    /** Whether every page and tab is shown as `connected` shows them: enabled and opaque, or
        disabled and half transparent. */
    bool pagesAndTabsShow (bool connected)
    {
        for (auto* c : gui().getPagesAndTabs())
            if (c->isEnabled() != connected
                || std::abs (c->getAlpha() - (connected ? 1.0f : 0.5f)) > 0.01f) // eight bits
                return false;
        return true;
    }

    const PatchImage first{ "Whole Window", 13 };
    const PatchImage second{ "After Replug", 21 };
};
} // namespace

TEST_F (RootOnSynth, ADumpRefreshesEveryPageAndTabAsIfTheyWereBuiltOnIt)
{
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (holds (first)) << first.differencesFrom (tree()).joinIntoString ("\n");
    pumpPending();

    // A second window built on a copy of the received patch shows what a window that has
    // followed the dump control by control must show.
    auto copy = tree().createCopy();
    const auto routing =
        tree().getChildWithName (ParameterIds::filter)[ParameterIds::filterRouting];
    GUI reference (copy);
    // The filters page chooses its first routing when it is built; the synthesizer's holds.
    copy.getChildWithName (ParameterIds::filter)
        .setProperty (ParameterIds::filterRouting, routing, nullptr);
    const juce::StringArray names = { "perform", "oscillators", "filters", "modulation",
                                      "effects" };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (names[i]);
        const auto live = render (*gui().getPages()[i]);
        EXPECT_TRUE (samePixels (live, render (*reference.getPages()[i])));
        EXPECT_TRUE (samePixels (render (*gui().getTabs()[i]), render (*reference.getTabs()[i])));
        saveImage (live, "root_page_" + names[i] + "_synth_patch");
    }
    saveSnapshot (gui(), "root_window_synth_patch");
}

TEST_F (RootOnSynth, AnEditOnEachPageReachesTheSynthesizerAndAPanelMoveIsNotEchoed)
{
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (holds (first));

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (gui().getPages()[i]->getName());
        auto& page = *gui().getPages()[i];
        page.setVisible (true);
        auto* knob = firstShownKnob (page);
        ASSERT_NE (knob, nullptr);

        WriteRecorder recorder (tree());
        knob->setValue (knob->getValue() > 0.5 ? 0.1 : 0.9, juce::sendNotificationSync);
        ASSERT_EQ (recorder.writes.size(), 1);
        const juce::Identifier written (recorder.writes[0]);
        const auto offset = soleOffsetOf (recorder.writes[0]);
        ASSERT_GE (offset, 0) << recorder.writes[0];
        const auto definition = findDefinitionByName (parameterDefinitions, recorder.writes[0]);
        const auto& midi = definition->getMidiParameter();
        const auto section = sectionHolding (tree(), written);
        const auto expected = getParameterInt (section, written) - midi.min + midi.midiStart;
        EXPECT_TRUE (
            pumpUntil ([&] { return synth->programByte (offset) == expected; }, replyTimeoutMs))
            << recorder.writes[0] << " did not reach the synthesizer";
    }

    const auto before = synth->received().size();
    auto& filters = *gui().getPages()[2];
    const auto picture = render (filters);
    const auto moved = first.values.at ("Filter1 Frequency") == 3 ? 4 : 3;
    ASSERT_TRUE (synth->movePanelControl ("Filter1 Frequency", moved));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            const auto section = sectionHolding (tree(), ParameterIds::filter1Frequency);
            return getParameterInt (section, ParameterIds::filter1Frequency) == moved;
        },
        replyTimeoutMs));
    EXPECT_FALSE (samePixels (picture, render (filters)));
    pumpPending();
    EXPECT_EQ (synth->received().size(), before);
}

TEST_F (RootOnSynth, UnpluggingDimsThePagesAndTabsAndReplugShowsTheNewPatch)
{
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (holds (first));
    for (auto* c : gui().getPagesAndTabs())
        EXPECT_TRUE (c->isEnabled());

    sim::SimulatedMachine::unplug (filter);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            for (auto* c : gui().getPagesAndTabs())
                if (c->isEnabled() || std::abs (c->getAlpha() - 0.5f) > 0.01f) // alpha: eight bits
                    return false;
            return true;
        },
        replyTimeoutMs));
    EXPECT_TRUE (gui().getGlobalControls().isEnabled());
    EXPECT_EQ (gui().getGlobalControls().getPatchNameLabel().getText(), "Disconnected");
    saveSnapshot (gui(), "root_window_unplugged");

    loadPatch (second);
    plugInSynth();
    ASSERT_TRUE (holds (second));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            for (auto* c : gui().getPagesAndTabs())
                if (!c->isEnabled() || c->getAlpha() < 0.99f)
                    return false;
            return true;
        },
        replyTimeoutMs));
    EXPECT_EQ (gui().getGlobalControls().getPatchNameLabel().getText(), "After Replug");
}

TEST_F (RootOnSynth, ASynthesizerWhosePinsAreBusyLooksUnpluggedUntilADeviceChangeFindsThemFree)
{
    // Another program holds the pins: the driver allows no further instance of them.
    auto busy = sim::FilterSpec::midi (synthInterface, "Tarvell");
    for (auto& pin : busy.pins)
        pin.possibleInstances = 0;
    filter = sim::SimulatedMachine::plugIn (busy);
    sim::SimulatedMachine::attach (filter, synth);
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (pumpUntil ([&] { return pagesAndTabsShow (false); }, replyTimeoutMs));
    EXPECT_EQ (gui().getGlobalControls().getPatchNameLabel().getText(), "Disconnected");
    saveSnapshot (gui(), "root_window_pins_busy");

    // The other program lets go; the device change of its going finds them free.
    plugInSynth();
    ASSERT_TRUE (holds (first));
    ASSERT_TRUE (pumpUntil ([&] { return pagesAndTabsShow (true); }, replyTimeoutMs));
    EXPECT_EQ (gui().getGlobalControls().getPatchNameLabel().getText(), "Whole Window");
}
} // namespace tarvell::test
