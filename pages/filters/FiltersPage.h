#pragma once

#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"
#include "controls/MainPagesBase.h"
#include "pages/filters/FilterControls.h"
#include "pages/filters/FilterRouting.h"
#include "widgets/IconComponent.h"

#include <map>
#include <memory>

/** The filters page: the two filters, their frequency and resonance links, the routing of the
    sources through them with a picture of the signal path, the balance between them and the
    filter envelope. Listens to the "Filter" and "Global" sections (the envelope's track note
    lives in "Global").

    When it is built the page switches the routing to the single filter, which writes
    "Filter Routing" = 1 once; the editor is not listening yet then, so nothing is sent, and the
    synthesizer's patch brings its own routing afterwards. */
class FiltersPage : public MainPagesBase
{
public:
    FiltersPage (juce::ValueTree filterSection, juce::ValueTree globalSection);
    ~FiltersPage() override;

    void resized() override;

    /** Shows the picture of the routing whose button is on, placed as that routing needs. */
    void updateRoutingIcon();

    FilterRoutingControls& getRoutingControls() noexcept { return routingControls; }
    FilterRoutingButtons& getRoutingButtons() noexcept { return routingButtons; }
    FilterControls& getFilter (int index) noexcept { return index == 0 ? filter1 : filter2; }
    FilterLinkButtons& getLinkButtons() noexcept { return linkButtons; }
    EnvelopeControls& getEnvelope() noexcept { return envelope; }
    const quorlan::IconComponent& getRoutingIcon() const noexcept { return *routingIcon; }
    const juce::AffineTransform& getCurrentPlacement() const noexcept { return currentPlacement; }

    /** Where the routing picture lies before its routing's placement moves it. */
    static constexpr int pictureWidth = 267;
    static constexpr int pictureHeight = 272;

private:
    void bindFilter (FilterControls& group);
    void bindRouting();
    void bindLinks();
    void routingChosen (FilterRoutingButtons::Routing routing);
    void showRouting();

    FilterRoutingControls routingControls;
    FilterRoutingButtons routingButtons;
    FilterControls filter1{ 0 };
    FilterControls filter2{ 1 };
    FilterLinkButtons linkButtons;
    EnvelopeControls envelope{ "Filter Envelope", 1 };

    FilterRoutingButtons::Routing lastRouting = FilterRoutingButtons::none;
    juce::ValueTree filter, global;

    std::map<int, std::shared_ptr<juce::Drawable>> routingDrawables;
    std::map<int, juce::AffineTransform> routingPlacements;
    juce::AffineTransform currentPlacement;
    std::unique_ptr<quorlan::IconComponent> routingIcon;

    // Last, so that both stop listening before any control goes.
    ControlBinder filterBind;
    ControlBinder globalBind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersPage)
};
