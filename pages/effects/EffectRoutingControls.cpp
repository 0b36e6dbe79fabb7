#include "pages/effects/EffectRoutingControls.h"

#include "pages/effects/EffectNames.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
constexpr int frameWidth = 182, frameHeight = 35;

using DiagramPoint = juce::Point<float>;

/** Where the lines of the routing diagram run, read from the laid-out slots and knobs (halves of
    their widths and heights in whole pixels). */
struct RoutingDiagramLayout
{
    RoutingDiagramLayout (juce::Rectangle<int> diagramArea,
                          const juce::OwnedArray<EffectSlotControls>& slots,
                          juce::Rectangle<int> feedbackKnob, juce::Rectangle<int> dryWetKnob)
    {
        const auto left = (float) diagramArea.getX();
        inputX = left + 42.0f;
        dryTapX = left + 72.0f;
        inputY = (float) diagramArea.getY() + 32.5f;
        dryY = (float) diagramArea.getY() + 11.5f;
        mixY = (float) (diagramArea.getY() + diagramArea.getHeight() - 92);

        for (int k = 0; k < quorlan::numEffectSlots; ++k)
        {
            const auto slot = slots[k]->getBounds();
            slotLeft[k] = (float) slot.getX();
            slotRight[k] = (float) slot.getRight();
            slotCentre[k] = (float) (slot.getX() + slot.getWidth() / 2);
        }
        const auto firstSlot = slots[0]->getBounds();
        slotTop = (float) firstSlot.getY();
        slotMiddle = (float) (firstSlot.getY() + firstSlot.getHeight() / 2);
        slotBottom = (float) firstSlot.getBottom();

        dryWetX = (float) (dryWetKnob.getX() + dryWetKnob.getWidth() / 2);
        mixEndX = dryWetX - 30.0f;
        feedbackX = (float) (feedbackKnob.getX() + feedbackKnob.getWidth() / 2);
        feedbackKnobTop = (float) feedbackKnob.getY() + 1.0f;
        feedbackKnobBottom = (float) (feedbackKnob.getBottom() - 1);
    }

    // The input line starts at inputX and runs along inputY above the slots; the dry signal
    // leaves it at dryTapX and runs along dryY to the dry/wet knob's column, dryWetX.
    float inputX, dryTapX, inputY, dryY, dryWetX;
    // The slots' outputs run down to mixY and along it to mixEndX, left of the dry/wet knob.
    float mixY, mixEndX;
    float slotLeft[quorlan::numEffectSlots], slotRight[quorlan::numEffectSlots],
        slotCentre[quorlan::numEffectSlots];
    // Every slot stands in the row of the first: its top, middle and bottom.
    float slotTop, slotMiddle, slotBottom;
    float feedbackX, feedbackKnobTop, feedbackKnobBottom;
};

/** The lines of the diagram, added to one path as separate polylines in the order drawn. */
class RoutingDiagramLines
{
public:
    explicit RoutingDiagramLines (const RoutingDiagramLayout& diagramLayout)
        : layout (diagramLayout)
    {
    }

    void polyline (std::initializer_list<DiagramPoint> points)
    {
        auto it = points.begin();
        path.startNewSubPath (*it);
        for (++it; it != points.end(); ++it)
            path.lineTo (*it);
    }

    /** From the input line down into slot k. */
    void inputIntoSlot (int k)
    {
        polyline (
            { { layout.slotCentre[k], layout.inputY }, { layout.slotCentre[k], layout.slotTop } });
    }

    /** From slot k's bottom down to the mix line. */
    void slotIntoMix (int k)
    {
        polyline (
            { { layout.slotCentre[k], layout.slotBottom }, { layout.slotCentre[k], layout.mixY } });
    }

    /** From slot k's right side into the next slot's left side. */
    void seriesLink (int k)
    {
        polyline ({ { layout.slotRight[k], layout.slotMiddle },
                    { layout.slotLeft[k + 1], layout.slotMiddle } });
    }

    /** From the slots' bottom at column x down to the mix line and along it to its end. */
    void mixLineFrom (float x)
    {
        polyline (
            { { x, layout.slotBottom }, { x, layout.mixY }, { layout.mixEndX, layout.mixY } });
    }

    /** From the input line's start along it and down into slot k. */
    void inputLineTo (int k)
    {
        polyline ({ { layout.inputX, layout.inputY },
                    { layout.slotCentre[k], layout.inputY },
                    { layout.slotCentre[k], layout.slotTop } });
    }

    const juce::Path& getPath() const noexcept { return path; }

private:
    const RoutingDiagramLayout& layout;
    juce::Path path;
};

/** The last slot of the series chain that starts at slot 1 (0 when slot 1 stands alone). */
int lastSlotOfChain (int routing)
{
    static constexpr int chainEnd[quorlan::numEffectRoutings] = { 0, 0, 1, 2, 4, 1, 2, 3 };
    return chainEnd[routing];
}

/** The signal's way for `routing`: the dry line, the output, the input into the slots, the
    series links and the slots' outputs into the mix. */
juce::Path signalPath (const RoutingDiagramLayout& at, int routing)
{
    RoutingDiagramLines lines (at);
    lines.polyline ({ { at.dryTapX, at.inputY },
                      { at.dryTapX, at.dryY },
                      { at.dryWetX, at.dryY },
                      { at.dryWetX, at.slotTop } });
    lines.polyline ({ { at.dryWetX, at.mixY - 30.0f }, { at.dryWetX, at.mixY - 12.0f } });

    // The input runs to the last slot when every slot hears it, else into the first slot.
    const bool inputToAll = routing == 0 || routing >= 5;
    lines.inputLineTo (inputToAll ? 4 : 0);

    const auto chainEnd = lastSlotOfChain (routing);
    for (int k = 0; k < chainEnd; ++k)
        lines.seriesLink (k);

    constexpr int lastSlot = quorlan::numEffectSlots - 1;
    if (routing <= 3)
    {
        // Routings 0 to 3: slots 1 to `routing` in series feed the slots after them, which the
        // input line joins from its far end; each of those slots goes to the mix.
        const auto firstFed = routing;
        if (routing >= 1)
        {
            // The chain's output joins the inputs of the slots after it.
            const auto chainLast = routing - 1;
            const auto turnX = at.slotRight[chainLast] + 13.0f;
            if (routing == 1)
                lines.polyline ({ { at.slotRight[0], at.slotMiddle },
                                  { turnX, at.slotMiddle },
                                  { turnX, at.inputY },
                                  { at.slotCentre[lastSlot], at.inputY },
                                  { at.slotCentre[lastSlot], at.slotTop } });
            else
            {
                const auto outX = at.slotCentre[chainLast] + 3.5f;
                lines.polyline ({ { outX, at.slotBottom },
                                  { outX, at.mixY },
                                  { turnX, at.mixY },
                                  { turnX, at.inputY },
                                  { at.slotCentre[lastSlot], at.inputY },
                                  { at.slotCentre[lastSlot], at.slotTop } });
            }
        }
        for (int k = firstFed; k < lastSlot; ++k)
            lines.inputIntoSlot (k);
        lines.mixLineFrom (at.slotCentre[firstFed]);
        for (int k = firstFed + 1; k < quorlan::numEffectSlots; ++k)
            lines.slotIntoMix (k);
    }
    else
    {
        // Routings 4 to 7: a chain from slot 1 and, beside it, the slots that take the input.
        if (routing >= 5)
            lines.inputIntoSlot (0);
        for (int k = chainEnd + 1; k < lastSlot; ++k)
            lines.inputIntoSlot (k);
        lines.mixLineFrom (at.slotCentre[chainEnd] + 3.5f);
        for (int k = chainEnd + 1; k < quorlan::numEffectSlots; ++k)
            lines.slotIntoMix (k);
    }
    return lines.getPath();
}

/** The feedback's way: from the feedback knob into slot 1, and from the chain's last slot, beside
    its output line, back down to the knob. */
juce::Path feedbackPath (const RoutingDiagramLayout& at, int routing)
{
    RoutingDiagramLines lines (at);
    const auto returnX = at.slotCentre[lastSlotOfChain (routing)] - 3.5f;
    lines.polyline ({ { at.feedbackX, at.feedbackKnobTop },
                      { at.feedbackX, at.slotMiddle },
                      { at.slotLeft[0], at.slotMiddle } });
    lines.polyline ({ { returnX, at.slotBottom },
                      { returnX, at.mixY },
                      { at.feedbackX, at.mixY },
                      { at.feedbackX, at.feedbackKnobBottom } });
    return lines.getPath();
}

/** Routings 0 and 1 have no feedback. */
bool routingHasFeedback (int routing)
{
    return routing >= 2;
}
} // namespace

EffectRoutingControls::EffectRoutingControls()
    : routingStrip (BinaryData::fx_routing_buttons_png, BinaryData::fx_routing_buttons_pngSize,
                    0.0f, 16, true)
{
    for (int i = 0; i < quorlan::numEffectRoutings; ++i)
    {
        auto* button = routingButtons.add (new SharedSpriteButton (&routingStrip, i, i + 8, true));
        button->setRadioGroupId (2);
        button->onClick = [this, i, button]
        {
            if (!button->getToggleState() || i == currentRouting)
                return;
            currentRouting = i;
            repaint();
            if (onRoutingChanged)
                onRoutingChanged (i);
        };
        addAndMakeVisible (button);
    }

    for (int i = 0; i < quorlan::numEffectSlots; ++i)
    {
        auto* slot = slots.add (new EffectSlotControls (i));
        slot->onClick = [this, i, slot]
        {
            if (!slot->getToggleState() && onSlotSelected)
                onSlotSelected (i);
        };
        slot->onEffectChanged = [this, i] (int type)
        {
            if (onSlotEffectChanged)
                onSlotEffectChanged (i, type);
        };
        slot->onLevelChanged = [this, i] (float level)
        {
            if (onSlotLevelChanged)
                onSlotLevelChanged (i, level);
        };
        addAndMakeVisible (slot);
    }

    feedbackKnob.useDarkBody();
    dryWetKnob.useDarkBody();
    feedbackKnob.onValueChange = [this]
    {
        if (onFeedbackChanged)
            onFeedbackChanged ((float) feedbackKnob.getValue());
    };
    dryWetKnob.onValueChange = [this]
    {
        if (onDryWetChanged)
            onDryWetChanged ((float) dryWetKnob.getValue());
    };
    addAndMakeVisible (feedbackKnob);
    addAndMakeVisible (dryWetKnob);

    setRouting (0);
    selectSlot (0);
}

void EffectRoutingControls::setRouting (int routing)
{
    if (!juce::isPositiveAndBelow (routing, quorlan::numEffectRoutings))
        return;
    routingButtons[routing]->setToggleState (true, juce::dontSendNotification);
    if (routing != currentRouting)
    {
        currentRouting = routing;
        repaint();
    }
}

void EffectRoutingControls::selectSlot (int slot)
{
    if (!juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
        return;
    for (auto* s : slots)
        s->setToggleState (false, juce::dontSendNotification);
    slots[slot]->setToggleState (true, juce::dontSendNotification);
}

void EffectRoutingControls::setSlotEffect (int slot, int type)
{
    if (juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
        slots[slot]->setEffect (type);
}

void EffectRoutingControls::setSlotLevel (int slot, float level)
{
    if (juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
        slots[slot]->setLevel (level);
}

void EffectRoutingControls::setFeedback (float x)
{
    feedbackKnob.setValue (x, juce::dontSendNotification);
}

void EffectRoutingControls::setDryWet (float x)
{
    dryWetKnob.setValue (x, juce::dontSendNotification);
}

void EffectRoutingControls::addUsedEffect (int type)
{
    for (auto* s : slots)
        s->addUsedEffect (type);
}

void EffectRoutingControls::clearUsedEffects()
{
    for (auto* s : slots)
        s->clearUsedEffects();
}

void EffectRoutingControls::resized()
{
    const auto w = getWidth();
    auto row = getLocalBounds().withWidth (w + 1);
    const auto gap = juce::jmax (0, (w + 1 - 4 * frameWidth) / 3);

    const auto placeRow = [this, gap] (juce::Rectangle<int> r, int first)
    {
        for (int i = first; i < first + 4; ++i)
        {
            routingButtons[i]->setBounds (r.removeFromLeft (frameWidth));
            r.removeFromLeft (gap);
        }
    };
    auto bottom = row.removeFromBottom (frameHeight);
    placeRow (bottom, 4);
    row.removeFromBottom (gap);
    placeRow (row.removeFromBottom (frameHeight), 0);

    auto slotRow = getLocalBounds().withWidth (w + 1);
    slotRow.removeFromTop (48);
    slotRow = slotRow.removeFromTop (86).reduced (72, 0);
    for (auto* slot : slots)
    {
        slot->setBounds (slotRow.removeFromLeft (100));
        slotRow.removeFromLeft (24);
    }

    auto knobs = getLocalBounds().reduced (3, 0);
    knobs.removeFromLeft (4);
    feedbackKnobBounds = juce::Rectangle<int> (knobs.getX(), 95, 54, 54);
    dryWetKnobBounds = juce::Rectangle<int> (knobs.getRight() - 54, 70, 54, 54);
    feedbackKnob.setBounds (feedbackKnobBounds);
    dryWetKnob.setBounds (dryWetKnobBounds);
}

void EffectRoutingControls::paint (juce::Graphics& g)
{
    for (auto* button : routingButtons)
    {
        const auto b = button->getBounds();
        g.setColour (Palette::accentBlueDark);
        g.fillRect (b.withWidth (juce::jmin (75, b.getWidth())));
        g.setColour (button->getToggleState() ? Palette::accentBlue.brighter (0.3f)
                                              : Palette::accentBlueDark);
        g.fillRect (b.withTrimmedLeft (juce::jmin (75, b.getWidth())));
    }
    g.setColour (Palette::blueGrey);
    g.fillEllipse (dryWetKnobBounds.reduced (1).toFloat());
    paintRoutingDiagram (g);
}

void EffectRoutingControls::paintRoutingDiagram (juce::Graphics& g)
{
    const auto diagramArea = getLocalBounds().withTrimmedLeft (5);
    paintRoutingCaptions (g, diagramArea);

    const auto routing = currentRouting;
    if (!juce::isPositiveAndBelow (routing, quorlan::numEffectRoutings))
        return;

    const RoutingDiagramLayout layout (diagramArea, slots, feedbackKnobBounds, dryWetKnobBounds);
    const juce::PathStrokeType stroke (7.0f, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::butt);
    g.setColour (Palette::blueGrey);
    g.strokePath (signalPath (layout, routing), stroke);

    if (routingHasFeedback (routing))
    {
        g.setColour (Palette::tealGreen);
        g.strokePath (feedbackPath (layout, routing), stroke);
    }
}

void EffectRoutingControls::paintRoutingCaptions (juce::Graphics& g,
                                                  juce::Rectangle<int> diagramArea)
{
    const auto& feedback = feedbackKnobBounds;
    const auto& dryWet = dryWetKnobBounds;
    const auto centredAbove = [] (juce::Rectangle<int> knob, int width, int y, int height) {
        return juce::Rectangle<int> (knob.getX() + (knob.getWidth() - width) / 2, y, width, height);
    };

    g.setColour (Palette::tealGreen);
    g.setFont (juce::Font (12.0f));
    g.drawText ("Feedback", centredAbove (feedback, 70, feedback.getY() - 26, 12),
                juce::Justification::centred, true);

    // The feedback disc is dimmed where the routing has no feedback, and says so.
    const auto hasFeedback = routingHasFeedback (currentRouting);
    g.setColour (Palette::tealGreen.withAlpha (hasFeedback ? 1.0f : 0.5f));
    g.fillEllipse (feedback.reduced (1).toFloat());
    if (!hasFeedback)
        g.drawText ("(Disabled)", centredAbove (feedback, 80, feedback.getY() - 16, 12),
                    juce::Justification::centred, true);

    g.setColour (Palette::blueGrey);
    g.setFont (juce::Font (16.0f));
    g.drawText ("Input", diagramArea.getX(), diagramArea.getY() + 24, 60, 14,
                juce::Justification::left, true);
    g.drawText ("Output", centredAbove (dryWet, 60, dryWet.getBottom() + 19, 14),
                juce::Justification::centred, true);
    g.setFont (juce::Font (11.0f));
    g.drawText ("FX Wet Level", centredAbove (dryWet, 80, dryWet.getY() - 18, 14),
                juce::Justification::centred, true);
}
