/*
 * Builds the editor for one modulation slot and the grouped menu of destinations, which the slot
 * list uses as well. An edit travels from a widget through a forwarder to one of the public
 * callbacks; values come back through the getters, set by the owner. The editor keeps no slot
 * number, only whether a slot is selected, and that flag decides whether the slot's widgets are
 * enabled and whether the three choices show their text. The connecting lines in paint are
 * computed from the widgets' bounds, so they follow whatever resized has laid out.
 */
#include "pages/modulation/ModRoutingControls.h"

#include "controls/NameTables.h"
#include "pages/modulation/Forward.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
struct DestinationGroup
{
    const char* name;
    std::vector<int> indices;
};

// Both ends are included and the extra indices follow the run in the order given: span (13, 18, {
// 68 }) yields 13 to 18 and then 68.
std::vector<int> span (int first, int last, std::initializer_list<int> more = {})
{
    std::vector<int> indices;
    for (int i = first; i <= last; ++i)
        indices.push_back (i);
    indices.insert (indices.end(), more);
    return indices;
}

// Ids start at 1 because a JUCE popup menu returns 0 when it is dismissed without a choice, so
// index 0 could not be told apart from that. A current index outside the group simply ticks
// nothing.
juce::PopupMenu groupMenu (const std::vector<int>& indices, int current)
{
    juce::PopupMenu menu;
    for (auto index : indices)
        menu.addItem (index + 1, quorlan::modDestinationNames[index], true, index == current);
    return menu;
}
} // namespace

void showModDestinationMenu (juce::PopupMenu& menu, int current)
{
    // The groups together must hold each index from 0 to 69 exactly once, or a destination could
    // not be picked or would appear twice. Two indices lie away from their group's run: 68 belongs
    // to the Mixer and 64 to the Master effects, which is why EQ stops at 63 and Vocoder starts at
    // 65.
    const DestinationGroup top[] = {
        { "Oscillator", span (0, 12) }, { "Mixer", span (13, 18, { 68 }) },
        { "Filter", span (19, 25) },    { "LFO", span (26, 28) },
        { "Env", span (29, 30) },
    };
    const DestinationGroup effects[] = {
        { "Master", span (31, 37, { 64 }) },
        { "Chorus", span (38, 53) },
        { "Delay", span (54, 57) },
        { "EQ", span (58, 63) },
    };

    for (auto& group : top)
        menu.addSubMenu (group.name, groupMenu (group.indices, current));

    juce::PopupMenu fx;
    for (auto& group : effects)
        fx.addSubMenu (group.name, groupMenu (group.indices, current));
    menu.addSubMenu ("FX", fx);

    menu.addSubMenu ("Vocoder", groupMenu (span (65, 67), current));
    menu.addSubMenu ("Vocal Tune", groupMenu (span (69, 69), current));
}

ModRoutingControls::ModRoutingControls()
    : title ("Edit Modulation Slot", 0, Palette::textBright, Palette::textBright)
    , slotPicker (2, 10, Palette::textDimAquaColours.data(), Palette::accentBlueDark,
                  Palette::textDim, Palette::textDim, getRegularFont14())
    , source1Caption ("Source 1", Palette::softGreenColours.size(),
                      Palette::softGreenColours.data(), juce::Justification::left,
                      getRegularFont14())
    , source1 (quorlan::numModSourceNames, quorlan::modSourceNames,
               Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
               juce::Justification::left, getRegularFont14(), true)
    , source2Caption ("Source 2", Palette::softMagentaColours.size(),
                      Palette::softMagentaColours.data(), juce::Justification::left,
                      getRegularFont14())
    , source2 (quorlan::numModSourceNames, quorlan::modSourceNames,
               Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
               juce::Justification::left, getRegularFont14(), true)
    , animateCaption ("Animate", Palette::textDimColours.size(), Palette::textDimColours.data(),
                      juce::Justification::left, getRegularFont14())
    , animate (1, 9, Palette::textDimAquaColours.data(), Palette::transparent, Palette::textDim,
               Palette::transparent, getRegularFont12())
    , destinationCaption ("Destination", Palette::textDimColours.size(),
                          Palette::textDimColours.data(), juce::Justification::left,
                          getRegularFont14())
    , destination (quorlan::numModDestinationNames, quorlan::modDestinationNames,
                   Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                   juce::Justification::left, getRegularFont14(), false)
    , depth (Palette::accentBlueDark, Palette::accentBlueDark, Palette::outlineGrey, depthMarginX,
             depthMarginY, true)
{
    source1.fillColour = Palette::sectionBackground;
    source2.fillColour = Palette::sectionBackground;
    destination.fillColour = Palette::sectionBackground;
    destination.menuBuilder = showModDestinationMenu;
    animate.cornerSize = 0.0f;
    // A choice keeps its index while no slot is selected; it only stops showing it.
    for (auto* choice : { &source1, &source2, &destination })
        choice->formatDisplayText = [this] (juce::String& text)
        {
            if (!slotSelected)
                text.clear();
        };

    // The forwarders hold references to this object's callback members, so the owner may assign
    // those after construction and the widgets still reach them. The callbacks are declared before
    // the widgets and therefore outlive them.
    slotPicker.onSelect = forwardTo (onSlotSelect);
    source1.onChange = forwardTo (onSource1Change);
    source2.onChange = forwardTo (onSource2Change);
    animate.onSelect = forwardTo (onTouchEnableChange);
    destination.onChange = forwardTo (onDestinationChange);
    // The bar works from -1 to 1, and the callback reports 0 to 1: a bar at 0.5 arrives as 0.75, a
    // centred one as 0.5.
    depth.onChange = forwardAsNormalised (onDepthChange);

    for (auto* child : std::initializer_list<juce::Component*>{
             &title, &slotPicker, &source1Caption, &source1, &source2Caption, &source2,
             &animateCaption, &animate, &destinationCaption, &destination, &depth })
        addAndMakeVisible (child);
}

void ModRoutingControls::setSlotSelected (bool selected)
{
    // Clearing comes before the early return, so it also takes effect when the editor is already
    // deselected. The picker is left alone here, since the owner sets its index.
    if (!selected)
    {
        animate.setSelectedIndex (-1, false);
        depth.setValue (0.0f, false);
    }
    // The owner calls this on each refresh, mostly without a change. The flag starts as true,
    // which matches widgets that are enabled and opaque when built.
    if (selected == slotSelected)
        return;

    slotSelected = selected;
    for (auto* child : std::initializer_list<juce::Component*>{
             &source1Caption, &source1, &source2Caption, &source2, &animateCaption, &animate,
             &destinationCaption, &destination, &depth })
    {
        child->setEnabled (selected);
        child->setAlpha (selected ? 1.0f : 0.5f);
        child->repaint();
    }
}

void ModRoutingControls::resized()
{
    // Each step cuts a strip off what is left of r, so the order of the calls is the order on
    // screen. With a width of 220 the slot's rows run from x 36 to 189; the 36 pixels on the left
    // leave room for the bracket, and those on the right for the coloured branches drawn in paint.
    auto r = getLocalBounds();
    r.removeFromRight (14);
    r.removeFromTop (10);
    title.setBounds (r.removeFromTop (20));
    r.removeFromTop (6);
    slotPicker.setBounds (r.removeFromTop (40).withTrimmedLeft (1).withTrimmedRight (1));

    r.removeFromLeft (36);
    r.removeFromRight (17);
    // Takes r by reference, so each call moves the remaining area down by the gap plus 24 and must
    // stay in its place among the other cuts.
    const auto caption = [&r] (int gap)
    {
        r.removeFromTop (gap);
        return r.removeFromTop (24).withTrimmedLeft (6).withTrimmedRight (6);
    };

    source1Caption.setBounds (caption (8));
    source1.setBounds (r.removeFromTop (24));
    source2Caption.setBounds (caption (6));
    source2.setBounds (r.removeFromTop (24));
    animateCaption.setBounds (caption (6));
    animate.setBounds (r.removeFromTop (20));
    destinationCaption.setBounds (caption (10));
    r.removeFromTop (2);
    destination.setBounds (r.removeFromTop (24));
    r.removeFromTop (2);
    // The component is made larger than its 20-pixel row by its own margins, so that the bar drawn
    // inside them is as wide and high as the row.
    depth.setBounds (r.removeFromTop (20).expanded (depthMarginX, depthMarginY));
}

void ModRoutingControls::paint (juce::Graphics& g)
{
    // Runs from the choice's right edge 16 pixels outwards, then up or down by the rise, then to
    // this component's right edge, where the source's detail panel begins on the modulation page.
    // The kink matters for Source 2: its centre is at y 174, in the gap between the two panels
    // (170 to 182), and 16 pixels lower the line meets the second panel.
    const auto branch = [this, &g] (juce::Rectangle<int> choice, float rise, juce::Colour colour)
    {
        const auto start =
            juce::Point<float> ((float) choice.getRight(), choice.toFloat().getCentreY());
        juce::Path path;
        path.startNewSubPath (start);
        path.lineTo (start.translated (16.0f, 0.0f));
        path.lineTo (start.translated (16.0f, rise));
        path.lineTo ((float) getWidth(), start.y + rise);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::butt));
    };
    branch (source1.getBounds(), -16.0f, Palette::tealGreen);
    branch (source2.getBounds(), 16.0f, Palette::softViolet);

    g.setColour (Palette::textDim);
    const auto x = (float) source1.getX();
    const auto left = x - 28.0f;
    const auto y1 = source1.getBounds().toFloat().getCentreY();
    const auto yd = destination.getBounds().toFloat().getCentreY();
    juce::Path bracket;
    bracket.startNewSubPath (x, y1);
    bracket.lineTo (left, y1);
    bracket.lineTo (left, yd);
    bracket.lineTo (x, yd);
    g.strokePath (bracket, juce::PathStrokeType (1.0f));
    for (auto* stub :
         { static_cast<juce::Component*> (&source2), static_cast<juce::Component*> (&animate) })
    {
        const auto y = stub->getBounds().toFloat().getCentreY();
        g.drawLine (left, y, x, y, 1.0f);
    }
}
