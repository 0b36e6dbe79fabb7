#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SpriteImage.h"

#include <array>
#include <functional>

/** Draws `text` reading downwards, letters' tops facing right, ending at the bottom of `area`,
    with a 1-px line from the area's top down to where the text begins; in the current colour. */
void drawRotatedCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                         float fontHeight);

/** The six routing modes of the two filters as picture buttons, of which one at most is on.
    A click reports the routing of the button that is now on; the owner sets the routing without
    notification. */
class FilterRoutingButtons : public juce::Component
{
public:
    /** The button that is on, 0 to 5, or `none`. */
    using Routing = int;
    static constexpr Routing none = 6;
    static constexpr int numRoutings = 6;

    FilterRoutingButtons();

    std::function<void (Routing)> onRoutingChanged;

    /** The first button that is on, `none` when none is. */
    Routing getRouting() const;
    /** Turns the routing's button on (the others go off); a routing outside 0 to 5 changes
        nothing. */
    void setRouting (Routing routing, juce::NotificationType notification);

    SharedSpriteButton& getButton (int routing) noexcept { return *buttons[(size_t) routing]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SpriteImage sprite;
    std::array<std::unique_ptr<SharedSpriteButton>, numRoutings> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterRoutingButtons)
};

/** The sources that enter the filters (drawn as captions beside the routing picture) and the
    balance between the two filters. */
class FilterRoutingControls : public juce::Component
{
public:
    FilterRoutingControls();

    std::function<void (float)> onBalanceChange;

    SimpleKnob& getBalanceKnob() noexcept { return balance; }
    FittedTextIndicator& getBalanceCaption() noexcept { return balanceCaption; }
    juce::Rectangle<int> getCaptionBox() const noexcept { return captionBox; }
    juce::Rectangle<int> getBalanceBox() const noexcept { return balanceBox; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SimpleKnob balance{ 0.0, 1.0 };
    FittedTextIndicator balanceCaption;
    juce::Rectangle<int> captionBox, balanceBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterRoutingControls)
};
