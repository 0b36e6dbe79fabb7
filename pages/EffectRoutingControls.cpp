/*
 * Lets the user choose one of eight effect routings, select and set up five slots, and set the
 * feedback and dry/wet amounts, and draws the resulting signal flow behind the controls. User
 * actions leave through the callbacks; the setters update the widgets without notifying.
 * currentRouting is the state that ties the parts together: a button click or setRouting changes
 * it and repaints, and paintRoutingDiagram derives every line from it. The diagram takes its
 * coordinates from the slot and knob bounds, so it follows whatever resized() has laid out.
 */
#include "pages/EffectRoutingControls.h"

#include "pages/EffectNames.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
constexpr int frameWidth = 182, frameHeight = 35;

} // namespace

EffectRoutingControls::EffectRoutingControls()
    : routingStrip (BinaryData::fx_routing_buttons_png, BinaryData::fx_routing_buttons_pngSize,
                    0.0f, 16, true)
{
    for (int i = 0; i < quorlan::numEffectRoutings; ++i)
    {
        // The two numbers pair a routing with two of the strip's 16 frames, eight apart: button 3
        // gets frames 3 and 11.
        auto* button = routingButtons.add (new SharedSpriteButton (&routingStrip, i, i + 8, true));
        button->setRadioGroupId (2);
        button->onClick = [this, i, button]
        {
            // Switching on one button of a radio group switches off another, which can also run
            // that button's handler; the first test ignores it. The second drops a click on the
            // routing that is already active.
            if (!button->getToggleState() || i == currentRouting)
                return;
            // Stored before the callback, so an owner that answers with setRouting (i) finds
            // nothing changed and causes no second repaint.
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
            // Reports the request without lighting the slot; that is done by selectSlot. A slot
            // that is already lit reports nothing.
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

    // Comes last because both calls index into the button and slot arrays filled above.
    setRouting (0);
    selectSlot (0);
}

void EffectRoutingControls::setRouting (int routing)
{
    if (!juce::isPositiveAndBelow (routing, quorlan::numEffectRoutings))
        return;
    // Done even if the routing is unchanged, so that the constructor's call lights its button. The
    // radio group clears the other buttons, and no callback runs.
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
    // Clearing every slot before setting one leaves exactly one lit, whatever the state was
    // before.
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
    // Goes to every slot, not just the one holding the effect, so that all five share the same
    // record of used types.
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
    // Spreads what four buttons leave over the three gaps between them: at a width of 800, (801 -
    // 728) / 3 = 24. Below 728 the gap stays 0 rather than turning negative. The same gap
    // separates the two rows.
    const auto gap = juce::jmax (0, (w + 1 - 4 * frameWidth) / 3);

    // Takes the rectangle by value, so cutting buttons off it leaves the caller's copy whole.
    const auto placeRow = [this, gap] (juce::Rectangle<int> r, int first)
    {
        for (int i = first; i < first + 4; ++i)
        {
            routingButtons[i]->setBounds (r.removeFromLeft (frameWidth));
            r.removeFromLeft (gap);
        }
    };
    // The rows are cut from the bottom upwards, so routings 4 to 7 are placed first and 0 to 3 end
    // up above them.
    auto bottom = row.removeFromBottom (frameHeight);
    placeRow (bottom, 4);
    row.removeFromBottom (gap);
    placeRow (row.removeFromBottom (frameHeight), 0);

    auto slotRow = getLocalBounds().withWidth (w + 1);
    slotRow.removeFromTop (48);
    // Five slots of 100 and four gaps of 24 need 596 pixels, plus 72 on either side. In a narrower
    // component removeFromLeft hands out what is left, so the last slots shrink first.
    slotRow = slotRow.removeFromTop (86).reduced (72, 0);
    for (auto* slot : slots)
    {
        slot->setBounds (slotRow.removeFromLeft (100));
        slotRow.removeFromLeft (24);
    }

    auto knobs = getLocalBounds().reduced (3, 0);
    knobs.removeFromLeft (4);
    // Kept as members because paint() draws the discs and the diagram around them. The heights are
    // fixed; at a width of 800 the knobs start at x = 7 and x = 743.
    feedbackKnobBounds = juce::Rectangle<int> (knobs.getX(), 95, 54, 54);
    dryWetKnobBounds = juce::Rectangle<int> (knobs.getRight() - 54, 70, 54, 54);
    feedbackKnob.setBounds (feedbackKnobBounds);
    dryWetKnob.setBounds (dryWetKnobBounds);
}

void EffectRoutingControls::paint (juce::Graphics& g)
{
    // A component paints before its children, so these fills lie behind the button images. The
    // first 75 pixels keep one colour and the rest brightens for the chosen routing.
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
    const auto A = getLocalBounds().withTrimmedLeft (5);
    const auto F = feedbackKnobBounds;
    const auto D = dryWetKnobBounds;
    const auto r = currentRouting;

    g.setColour (Palette::tealGreen);
    g.setFont (juce::Font (12.0f));
    g.drawText ("Feedback", F.getX() + (F.getWidth() - 70) / 2, F.getY() - 26, 70, 12,
                juce::Justification::centred, true);
    // Routings 0 and 1 have no feedback path, so the knob's disc is dimmed and labelled; the same
    // limit of 2 decides below whether the loop is drawn.
    const auto feedbackColour = Palette::tealGreen.withAlpha (r >= 2 ? 1.0f : 0.5f);
    g.setColour (feedbackColour);
    g.fillEllipse (F.reduced (1).toFloat());
    if (r < 2)
        g.drawText ("(Disabled)", F.getX() + (F.getWidth() - 80) / 2, F.getY() - 16, 80, 12,
                    juce::Justification::centred, true);
    g.setColour (Palette::blueGrey);
    g.setFont (juce::Font (16.0f));
    g.drawText ("Input", A.getX(), A.getY() + 24, 60, 14, juce::Justification::left, true);
    g.drawText ("Output", D.getX() + (D.getWidth() - 60) / 2, D.getBottom() + 19, 60, 14,
                juce::Justification::centred, true);
    g.setFont (juce::Font (11.0f));
    g.drawText ("FX Wet Level", D.getX() + (D.getWidth() - 80) / 2, D.getY() - 18, 80, 14,
                juce::Justification::centred, true);

    // The routing indexes chainEnd further down, so an invalid one must stop here, after the
    // labels are drawn.
    if (!juce::isPositiveAndBelow (r, quorlan::numEffectRoutings))
        return;

    const auto x0 = (float) A.getX();
    const auto xIn = x0 + 42.0f, xDry = x0 + 72.0f;
    const auto yTop = (float) A.getY() + 32.5f, yDry = (float) A.getY() + 11.5f;
    const auto yMix = (float) (A.getY() + A.getHeight() - 92);
    // Left edge, right edge and centre of each slot, indexed from 0, so index 4 is the fifth slot.
    float L[5], R[5], C[5];
    for (int k = 0; k < 5; ++k)
    {
        const auto s = slots[k]->getBounds();
        L[k] = (float) s.getX();
        R[k] = (float) s.getRight();
        C[k] = (float) (s.getX() + s.getWidth() / 2);
    }
    const auto s0 = slots[0]->getBounds();
    const auto sTop = (float) s0.getY(), sMid = (float) (s0.getY() + s0.getHeight() / 2),
               sBot = (float) s0.getBottom();
    const auto Dx = (float) (D.getX() + D.getWidth() / 2);
    const auto Fx = (float) (F.getX() + F.getWidth() / 2);
    const auto Ftop = (float) F.getY() + 1.0f, Fbot = (float) (F.getBottom() - 1);

    juce::Path signal;
    // Starts a new sub-path on each call, so separate lines can share one path and be stroked
    // together. The list needs at least one point, as the first is read unchecked.
    const auto line = [] (juce::Path& p, std::initializer_list<juce::Point<float>> points)
    {
        auto it = points.begin();
        p.startNewSubPath (*it);
        for (++it; it != points.end(); ++it)
            p.lineTo (*it);
    };
    using P = juce::Point<float>;
    // The building blocks of the diagram: drop feeds slot k from the input line, out takes its
    // output down to the mix line, and link joins it to slot k + 1, so k must stay below 4 there.
    const auto drop = [&] (int k) { line (signal, { P (C[k], yTop), P (C[k], sTop) }); };
    const auto out = [&] (int k) { line (signal, { P (C[k], sBot), P (C[k], yMix) }); };
    const auto link = [&] (int k) { line (signal, { P (R[k], sMid), P (L[k + 1], sMid) }); };
    const auto mixFrom = [&] (float x) {
        line (signal, { P (x, sBot), P (x, yMix), P (Dx - 30.0f, yMix) });
    };

    // The dry signal branches off the input, passes above the slots and comes down towards the
    // dry/wet knob.
    line (signal, { P (xDry, yTop), P (xDry, yDry), P (Dx, yDry), P (Dx, sTop) });
    line (signal, { P (Dx, yMix - 30.0f), P (Dx, yMix - 12.0f) });

    // The input runs to the last slot when every slot hears it, else into the first slot.
    const bool inputToAll = r == 0 || r >= 5;
    if (inputToAll)
        line (signal, { P (xIn, yTop), P (C[4], yTop), P (C[4], sTop) });
    else
        line (signal, { P (xIn, yTop), P (C[0], yTop), P (C[0], sTop) });

    // The number of slots chained in series from slot 1, then the last slot of the chain.
    static constexpr int chainEnd[] = { 0, 0, 1, 2, 4, 1, 2, 3 };
    // Routing 6 gives e = 2: links 0 and 1 join the first three slots, and the last two are left
    // to take the input. Routing 4 gives e = 4, one chain through all five.
    const auto e = chainEnd[r];
    for (int k = 0; k < e; ++k)
        link (k);

    if (r >= 1 && r <= 3)
    {
        // The chain's output joins the inputs of the slots after it.
        const auto last = r - 1;
        // A single slot has no feedback line at its bottom, but its output still leaves from the
        // side and climbs to the line above the slots. Longer chains leave from the bottom, 3.5
        // pixels right of centre, which is half the stroke width, so that the feedback line fits
        // beside them.
        if (r == 1)
            line (signal, { P (R[0], sMid), P (R[0] + 13.0f, sMid), P (R[0] + 13.0f, yTop),
                            P (C[4], yTop), P (C[4], sTop) });
        else
            line (signal,
                  { P (C[last] + 3.5f, sBot), P (C[last] + 3.5f, yMix), P (R[last] + 13.0f, yMix),
                    P (R[last] + 13.0f, yTop), P (C[4], yTop), P (C[4], sTop) });
        // Stops before the fifth slot, which the line above already reaches. With routing 2, slots
        // at index 2 and 3 get a drop.
        for (int k = r; k < 4; ++k)
            drop (k);
        // The first parallel slot draws the mix line up to the output; the slots to its right just
        // come down onto it.
        mixFrom (C[r]);
        for (int k = r + 1; k < 5; ++k)
            out (k);
    }
    else if (r == 0)
    {
        // All slots are parallel: the input line already enters the last one, so the other four
        // branch off it.
        for (int k = 0; k < 4; ++k)
            drop (k);
        mixFrom (C[0]);
        for (int k = 1; k < 5; ++k)
            out (k);
    }
    else
    {
        // Routings 4 to 7: a chain from slot 1 and, beside it, the slots that take the input.
        if (r >= 5)
            drop (0);
        for (int k = e + 1; k < 4; ++k)
            drop (k);
        if (r == 4)
            line (signal, { P (C[4] + 3.5f, sBot), P (C[4] + 3.5f, yMix), P (Dx - 30.0f, yMix) });
        else
        {
            // Shifted like the other chain outputs, leaving room for the feedback line that starts
            // at the same slot. With routing 5, e is 1 and the outputs at index 2 to 4 join this
            // line.
            mixFrom (C[e] + 3.5f);
            for (int k = e + 1; k < 5; ++k)
                out (k);
        }
    }

    const juce::PathStrokeType stroke (7.0f, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::butt);
    g.setColour (Palette::blueGrey);
    g.strokePath (signal, stroke);

    if (r >= 2)
    {
        // A path of its own, since a path is stroked in one colour; drawn last, it lies on top of
        // the signal lines.
        juce::Path feedback;
        // The loop has two halves: this one joins the top of the knob to the side of the first
        // slot, the next runs from the chain's last slot along the mix height to the bottom of the
        // knob.
        line (feedback, { P (Fx, Ftop), P (Fx, sMid), P (L[0], sMid) });
        line (feedback,
              { P (C[e] - 3.5f, sBot), P (C[e] - 3.5f, yMix), P (Fx, yMix), P (Fx, Fbot) });
        g.setColour (Palette::tealGreen);
        g.strokePath (feedback, stroke);
    }
}
