/*
 * Provides the six exclusive routing buttons, and a second component with the source captions and
 * the balance knob. The radio group keeps one routing on at most, and the button states are the
 * only record of it: getRouting() searches them and setRouting() changes them. Clicks and notified
 * changes both reach the owner through onRoutingChanged.
 */
#include "pages/filters/FilterRouting.h"

#include "pages/filters/FilterControls.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
constexpr int routingRadioGroup = 1;
constexpr int headerHeight = 24;
constexpr int rowHeight = 67;
constexpr int rowGap = 4;
constexpr int buttonWidth = 125;

struct SourceCaption
{
    int x;
    const char* text;
    // A reference, so the colour is read from Palette when painting instead of being copied when
    // the table is initialised.
    const juce::Colour& colour;
};

const SourceCaption sourceCaptions[] = {
    { 16, "Osc 1", Palette::pinkDark },      { 39, "Osc 2", Palette::lightGreenDark },
    { 62, "Osc 3", Palette::lightBlueDark }, { 85, "rm 1*3", Palette::textDim },
    { 108, "rm 2*3", Palette::textDim },     { 131, "Noise", Palette::textDim },
};
} // namespace

// The text is laid out on a baseline at the origin, then turned a quarter clockwise, which puts
// the baseline on the area's left edge; the area's width is not used. With y 14, height 52 and
// text 30 long, the text starts at 14 + 52 - 30 = 36 and the line fills 14 to 36.
void drawRotatedCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                         float fontHeight)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (fontHeight), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    const auto textWidth = path.getBounds().getWidth();

    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto textTop = y + (float) area.getHeight() - textWidth;
    path.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                             .translated (x, textTop));
    g.fillPath (path);
    g.drawLine (x, y, x, textTop, 1.0f);
}

FilterRoutingButtons::FilterRoutingButtons()
    : sprite (BinaryData::button_filter_routing_png, BinaryData::button_filter_routing_pngSize,
              0.0f, 2 * numRoutings, false)
{
    for (int i = 0; i < numRoutings; ++i)
    {
        auto& button = buttons[(size_t) i];
        // The sprite holds two frames per routing, six apart: button 2 uses frames 2 and 8. The
        // sprite is declared before the buttons, so it outlives them.
        button = std::make_unique<SharedSpriteButton> (&sprite, i, i + numRoutings, true);
        button->setRadioGroupId (routingRadioGroup, juce::dontSendNotification);
        // The buttons that the radio group turns off report nothing: only the new routing counts.
        button->onClick = [this, i, b = button.get()]
        {
            if (b->getToggleState() && onRoutingChanged)
                onRoutingChanged (i);
        };
        addAndMakeVisible (*button);
    }
}

FilterRoutingButtons::Routing FilterRoutingButtons::getRouting() const
{
    for (int i = 0; i < numRoutings; ++i)
        if (buttons[(size_t) i]->getToggleState())
            return i;
    return none;
}

void FilterRoutingButtons::setRouting (Routing routing, juce::NotificationType notification)
{
    // `none` is 6 and fails this test, so passing it leaves the current button on instead of
    // clearing the group.
    if (routing >= 0 && routing < numRoutings)
        buttons[(size_t) routing]->setToggleState (true, notification);
}

void FilterRoutingButtons::resized()
{
    auto area = getLocalBounds();
    // The header, three rows of 67 and two gaps of 4 need 24 + 201 + 8 = 233 in height. Even
    // routings go to the left column, odd ones to the right.
    area.removeFromTop (headerHeight);
    for (int row = 0; row < numRoutings / 2; ++row)
    {
        if (row > 0)
            area.removeFromTop (rowGap);
        auto cells = area.removeFromTop (rowHeight);
        buttons[(size_t) (2 * row)]->setBounds (cells.removeFromLeft (buttonWidth));
        buttons[(size_t) (2 * row + 1)]->setBounds (cells.removeFromRight (buttonWidth));
    }
}

void FilterRoutingButtons::paint (juce::Graphics& g)
{
    const auto header = getLocalBounds().removeFromTop (20);
    g.setColour (Palette::sectionBackground);
    g.fillRect (header);
    g.setColour (Palette::textDim);
    g.setFont (16.0f);
    g.drawText ("Routing", header, juce::Justification::centred);
}

FilterRoutingControls::FilterRoutingControls()
    : balanceCaption ("Filter\nBalance", Palette::textDimBrightColours.size(),
                      Palette::textDimBrightColours.data(), juce::Justification::centred,
                      getRegularFont14())
{
    balance.useDarkBody();
    balance.onValueChange = [this]
    {
        if (onBalanceChange)
            onBalanceChange ((float) balance.getValue());
    };
    addAndMakeVisible (balance);
    addAndMakeVisible (balanceCaption);
}

void FilterRoutingControls::resized()
{
    // These positions ignore the component's size. The knob and its caption, from y 162 to 266,
    // lie inside the balance box, which spans 156 to 276.
    captionBox = { 0, 0, 154, 80 };
    balanceBox = { 100, 156, 86, 120 };
    balance.setBounds (100, 162, 86, 72);
    balanceCaption.setBounds (100, 238, 86, 28);
}

void FilterRoutingControls::paint (juce::Graphics& g)
{
    for (auto box : { captionBox, balanceBox })
    {
        g.setColour (Palette::sectionBackground);
        g.fillRoundedRectangle (box.toFloat(), 5.0f);
        g.setColour (Palette::textDim);
        g.drawRoundedRectangle (box.toFloat(), 5.0f, 1.0f);
    }
    for (const auto& caption : sourceCaptions)
    {
        g.setColour (caption.colour);
        drawRotatedCaption (g, { captionBox.getX() + caption.x, captionBox.getY() + 14, 1, 52 },
                            caption.text, 16.0f);
    }
}
