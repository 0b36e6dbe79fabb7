/*
 * Connects the filter panels, routing, links and envelope to parameters held in two value trees.
 * Tables of rows pair a control's callback with its parameter and with a function that shows a
 * value on the control. A routing choice passes from the buttons through routingChosen() into the
 * tree, and showRouting() brings the tree's value back to the buttons. Both then call
 * updateRoutingIcon(), which exchanges the picture if needed and repeats the layout.
 */
#include "pages/filters/FiltersPage.h"

#include "controls/EnvelopeBinding.h"
#include "model/ParameterIds.h"
#include "widgets/Drawables.h"

namespace ids = ParameterIds;

namespace
{
using Knob = FilterControls::Knob;

/** The parameters of a filter's controls, for either filter. */
enum FilterParameter
{
    // These values are the row numbers of filterParameters, so both lists must keep the same
    // order.
    track,
    envAmount,
    frequency,
    resonance,
    qNormalise,
    drive,
    driveType,
    type
};

// One row per FilterParameter, one column per filter index: row frequency, column 1 is
// filter2Frequency. Pointers are stored, so the identifiers are not copied when this table is
// initialised.
const juce::Identifier* const filterParameters[][2] = {
    { &ids::filter1Track, &ids::filter2Track },
    { &ids::filtEnvFilter1Freq, &ids::filtEnvFilter2Freq },
    { &ids::filter1Frequency, &ids::filter2Frequency },
    { &ids::filter1Resonance, &ids::filter2Resonance },
    { &ids::filter1QNormalise, &ids::filter2QNormalise },
    { &ids::filter1Drive, &ids::filter2Drive },
    { &ids::filter1DriveType, &ids::filter2DriveType },
    { &ids::filter1Type, &ids::filter2Type },
};

auto showOnKnob (Knob knob)
{
    // Shows the value without notification; otherwise a refresh from the tree would come back as
    // if the user had turned the knob.
    return [knob] (FilterControls& group, float x)
    { group.getKnob (knob).setValue (x, juce::dontSendNotification); };
}

// Serves both filters, because a row names a FilterParameter and not an identifier; bindFilter()
// supplies the lookup that turns it into one filter's own parameter.
const ControlBinder::Row<FilterControls> filterRows[] = {
    { &FilterControls::onTrackChange, track, showOnKnob (FilterControls::trackKnob) },
    { &FilterControls::onEnvAmountChange, envAmount, showOnKnob (FilterControls::envAmountKnob) },
    { &FilterControls::onFrequencyChange, frequency, showOnKnob (FilterControls::frequencyKnob) },
    { &FilterControls::onResonanceChange, resonance, showOnKnob (FilterControls::resonanceKnob) },
    { &FilterControls::onQNormaliseChange, qNormalise,
      showOnKnob (FilterControls::qNormaliseKnob) },
    { &FilterControls::onDriveChange, drive, showOnKnob (FilterControls::driveKnob) },
    { &FilterControls::onDriveTypeChange, driveType,
      [] (FilterControls& group, int index)
      { group.getDriveTypeChoice().setIndex (index, false); } },
    { &FilterControls::onTypeChange, type, &FilterControls::setFilterType },
};

const ControlBinder::Row<FilterRoutingControls> balanceRows[] = {
    { &FilterRoutingControls::onBalanceChange, ids::filterBalance,
      [] (FilterRoutingControls& routing, float x)
      { routing.getBalanceKnob().setValue (x, juce::dontSendNotification); } },
};

const ControlBinder::Row<FilterLinkButtons> linkRows[] = {
    { &FilterLinkButtons::onFrequencyLinkChange, ids::filterFreqLink,
      [] (FilterLinkButtons& links, bool on)
      { links.getFrequencyLinkButton().setToggleState (on, juce::dontSendNotification); } },
    { &FilterLinkButtons::onResonanceLinkChange, ids::filterResLink,
      [] (FilterLinkButtons& links, bool on)
      { links.getResonanceLinkButton().setToggleState (on, juce::dontSendNotification); } },
};

constexpr int singleFilterRouting = 1;
} // namespace

FiltersPage::FiltersPage (juce::ValueTree filterSection, juce::ValueTree globalSection)
    : MainPagesBase ("Filters Page")
    , filter (std::move (filterSection))
    , global (std::move (globalSection))
    , routingDrawables{ { 0, getFilterRoutingBypassDrawable() },
                        { 1, getFilterRoutingSingleDrawable() },
                        { 2, getFilterRoutingSeriesDrawable() },
                        { 3, getFilterRoutingParallelDrawable() },
                        { 4, getFilterRoutingParallel2Drawable() },
                        { 5, getFilterRoutingDrumDrawable() } }
    , routingPlacements{
        { 0, juce::AffineTransform::scale (0.8f).translated (10.0f, 40.0f) },
        { 1, juce::AffineTransform::scale (0.965f).translated (5.0f, -12.0f) },
        { 2, {} },
        { 3, {} },
        { 4, {} },
        { 5, {} },
    }
    , routingIcon (std::make_unique<quorlan::IconComponent> (nullptr))
    , filterBind (filter)
    , globalBind (global)
{
    bindFilter (filter1);
    bindFilter (filter2);
    bindRouting();
    bindLinks();
    bindEnvelope (envelope, "FiltEnv", filterBind, globalBind);

    // The picture lies behind everything else.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             routingIcon.get(), &routingControls, &routingButtons, &filter1, &filter2, &linkButtons,
             &envelope })
        addAndMakeVisible (child);

    updateRoutingIcon();
}

FiltersPage::~FiltersPage()
{
    // Nothing may show a picture while the table that keeps it goes.
    removeChildComponent (routingIcon.get());
    routingIcon.reset();
    routingDrawables.clear();
    routingPlacements.clear();
}

void FiltersPage::bindFilter (FilterControls& group)
{
    // FilterControls clamps its index to 0 or 1, so it is a valid column. The lambda keeps a copy
    // of it, not a reference to this local.
    const auto index = (size_t) group.getFilterIndex();
    filterBind.group (group, filterRows,
                      [index] (int parameter) { return *filterParameters[parameter][index]; });
}

void FiltersPage::bindRouting()
{
    // Must be assigned before the notified setRouting() below, whose click handler skips an empty
    // callback; the starting routing would then never be written.
    routingButtons.onRoutingChanged = [this] (FilterRoutingButtons::Routing routing)
    { routingChosen (routing); };

    // The page starts on the single filter, written once before the routing is shown from the
    // patch: the refresh would otherwise take the routing the tree holds as already chosen.
    routingButtons.setRouting (singleFilterRouting, juce::sendNotification);
    filterBind.show (ids::filterRouting, [this] { showRouting(); });

    filterBind.group (routingControls, balanceRows);
}

void FiltersPage::routingChosen (FilterRoutingButtons::Routing routing)
{
    // A click on the button that is already on chooses nothing new.
    if (routing == lastRouting)
        return;

    lastRouting = routing;
    filterBind.writeInt (ids::filterRouting, routing);
    updateRoutingIcon();
}

void FiltersPage::showRouting()
{
    const auto routing = filterBind.readInt (ids::filterRouting);
    routingButtons.setRouting (routing, juce::dontSendNotification);
    // Later clicks are compared with this value. If the tree holds a number outside 0 to 5, the
    // buttons stay as they are but the number is kept here, so choosing any of the six routings is
    // still written.
    lastRouting = routing;
    updateRoutingIcon();
}

void FiltersPage::bindLinks()
{
    filterBind.group (linkButtons, linkRows);
}

void FiltersPage::updateRoutingIcon()
{
    // Runs from the bindings too, while the page is still being built.
    if (routingIcon == nullptr)
        return;

    const auto routing = routingButtons.getRouting();
    const auto drawable = routingDrawables.find (routing);
    const auto placement = routingPlacements.find (routing);
    // `none` has no entry in either table: it gets the identity transform here and an empty
    // picture below.
    currentPlacement =
        placement != routingPlacements.end() ? placement->second : juce::AffineTransform();

    std::shared_ptr<juce::Drawable> picture;
    if (drawable != routingDrawables.end())
        picture = drawable->second;
    if (routingIcon->getDrawable() != picture)
    {
        // The icon shows one drawing for its life; a new routing gets a new icon, at the back.
        removeChildComponent (routingIcon.get());
        routingIcon = std::make_unique<quorlan::IconComponent> (std::move (picture));
        // Index 0 is the back of the z-order. When this runs during construction, the children
        // added afterwards are placed in front.
        addChildComponent (*routingIcon, 0);
        routingIcon->setVisible (true);
    }

    routingIcon->repaint();
    // A new routing can change the placement while the page keeps its size, so JUCE would not call
    // this by itself.
    resized();
    repaint();
}

void FiltersPage::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto area =
        juce::Rectangle<int> (0, 14, juce::jmax (width - 28, 0), juce::jmax (height - 28, 0));

    // The column is at most 254 wide and the jmax calls keep a tiny page from giving negative
    // sizes. On a page 600 high, the buttons take y 353 to 586 and the routing controls 14 to 353.
    auto left = area.withX (21).withWidth (juce::jmax (juce::jmin (width - 35, 254), 0));
    routingButtons.setBounds (left.removeFromBottom (233));
    routingControls.setBounds (left);

    const auto rightX = routingControls.getRight() + 12;
    auto right = area.withX (rightX).withWidth (juce::jmax (width - 14 - rightX, 0));
    filter1.setBounds (right.removeFromTop (174));
    linkButtons.setBounds (right.removeFromTop (46));
    filter2.setBounds (right.removeFromTop (174));
    // 422 is the top margin 14, the stack 174 + 46 + 174 and the bottom margin 14. A height of 600
    // allows the full 156; 500 leaves 78, starting at 408, directly below the second filter; 422
    // or less leaves nothing.
    const auto envelopeHeight = juce::jlimit (0, 156, height - 422);
    envelope.setBounds (rightX, height - 14 - envelopeHeight, right.getWidth(), envelopeHeight);

    // Needs routingControls and filter1 already placed. The transform scales about the page's
    // origin and not the picture's corner, so it moves the picture too: with the controls at x 21,
    // routing 1 takes the corner (29, 24) to about (33, 11).
    if (routingIcon != nullptr)
        routingIcon->setBounds (juce::Rectangle<int> (routingControls.getX() + 8,
                                                      filter1.getY() + 10, pictureWidth,
                                                      pictureHeight)
                                    .transformedBy (currentPlacement));
}
