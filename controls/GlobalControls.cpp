/*
 * Lays out and runs the strip of patch, librarian, read-out and window-size controls. Tree changes
 * arrive through the binder and end in one of two labels: the patch name or the last changed
 * parameter. Clicks go the other way, through callbacks that the owner assigns or straight to the
 * librarian functions. The size menu is asynchronous, so its result comes back later through a
 * callback that first checks that the strip still exists. The connection flag decides whether the
 * patch name or a fixed text is shown.
 */
#include "controls/GlobalControls.h"

#include "device/LibrarianLink.h"
#include "model/ProjectTree.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int buttonFrameWidth = 27;
constexpr int buttonFrameHeight = 23;
// The librarian buttons stay on this line whatever the height of their row.
constexpr int librarianButtonY = 126;

void setUpLabel (juce::Label& label, float height, juce::Colour colour,
                 juce::Justification justification)
{
    label.setFont (juce::Font (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}
} // namespace

// The order of the members matters here. buttonSprite comes before the two buttons that take its
// address, and tree is copied from projectTree before bind moves from it; declaring bind ahead of
// tree would leave tree with a moved-from value.
GlobalControls::GlobalControls (juce::ValueTree projectTree)
    : buttonSprite (BinaryData::button_png, BinaryData::button_pngSize, 0.0f, 2, true)
    , settingsButton (BinaryData::settings_svg, Palette::lightSkyBlue)
    , deviceLabel ({}, "quorlan TARVELL")
    , patchCaption ("Patch", 0, Palette::pureBlack, Palette::pureBlack)
    , patchUpButton ("Patch Up")
    , patchDownButton ("Patch Down")
    , sendLabel ({}, "Send to\nLibrarian")
    , launchLabel ({}, "Launch\nLibrarian")
    , sendButton (&buttonSprite, 0, 1, false)
    , launchButton (&buttonSprite, 0, 1, false)
    , lastParameterCaption ("Last Parameter", 1, Palette::pureBlack, Palette::pureBlack)
    , valueCaption ("Value", -1, Palette::pureBlack, Palette::pureBlack)
    , parameterNameLabel ({}, "ParamName")
    , parameterValueLabel ({}, "0.0")
    , excludedIdentifiers{ ParameterIds::expression, ParameterIds::pitch,
                           ParameterIds::aftTouchDepth, ParameterIds::velocity,
                           ParameterIds::modWheel }
    , tree (projectTree)
    , bind (std::move (projectTree))
{
    settingsButton.setTriggeredOnMouseDown (true);

    deviceLabel.setFont (juce::Font (24.0f, juce::Font::bold));
    deviceLabel.setJustificationType (juce::Justification::centred);
    deviceLabel.setColour (juce::Label::textColourId, Palette::pureBlack);
    // It lies over the settings button, whose clicks must get through.
    deviceLabel.setInterceptsMouseClicks (false, false);

    setUpLabel (patchNameLabel, 24.0f, Palette::mediumBlue, juce::Justification::centred);
    setUpLabel (sendLabel, 12.0f, Palette::pureBlack, juce::Justification::right);
    // Passing the label's own justification back keeps its default, as setUpLabel sets one in any
    // case.
    setUpLabel (launchLabel, 12.0f, Palette::pureBlack, launchLabel.getJustificationType());
    setUpLabel (parameterNameLabel, 24.0f, Palette::mediumBlue, juce::Justification::left);
    // Names such as "Arpeggiator Pattern Button8" differ only at their end, which the framework's
    // usual squeeze would cut off.
    parameterNameLabel.setMinimumHorizontalScale (0.5f);
    setUpLabel (parameterValueLabel, 24.0f, Palette::mediumBlue, juce::Justification::right);

    // Children added later lie above earlier ones, which puts the device label on top of the
    // settings button.
    for (auto* child : std::initializer_list<juce::Component*>{
             &settingsButton, &deviceLabel, &patchCaption, &patchNameLabel, &patchUpButton,
             &patchDownButton, &sendLabel, &launchLabel, &sendButton, &launchButton,
             &lastParameterCaption, &valueCaption, &parameterNameLabel, &parameterValueLabel })
        addAndMakeVisible (child);

    // The call is virtual and made at click time, so an override in a derived class is the one
    // that runs.
    settingsButton.onClick = [this] { showZoomMenu(); };
    patchUpButton.onClick = [this] { stepPatch (true); };
    patchDownButton.onClick = [this] { stepPatch (false); };
    sendButton.onClick = [] { quorlan::sendToLibrarian(); };
    launchButton.onClick = [] { quorlan::showLibrarian(); };

    // Both on changes only: until then the labels show what they were made with.
    bind.also (ParameterIds::patchName, [this] { showPatchName(); });
    // Any section below the root may have changed, so the callback passes on the tree that holds
    // the property; looking it up in the root would miss it.
    bind.otherwise ([this] (juce::ValueTree& changedTree, const juce::Identifier& property)
                    { showLastParameter (changedTree, property); });
}

GlobalControls::~GlobalControls() = default;

// Refreshes the label even when the state is unchanged. Before the first call the strip counts as
// disconnected, so a patch name arriving then shows "Disconnected".
void GlobalControls::setConnected (bool isConnected)
{
    connected = isConnected;
    showPatchName();
}

// Reads the name from the tree on each call instead of keeping a copy, so a name that came in
// while disconnected appears as soon as the connection is reported.
void GlobalControls::showPatchName()
{
    patchNameLabel.setText (connected ? tree[ParameterIds::patchName].toString()
                                      : juce::String ("Disconnected"),
                            juce::dontSendNotification);
}

void GlobalControls::stepPatch (bool up)
{
    if (onPatchStep)
        onPatchStep (up);
}

void GlobalControls::showLastParameter (const juce::ValueTree& changedTree,
                                        const juce::Identifier& property)
{
    // An excluded property leaves the previous name and value standing, so the last edit stays
    // readable while controllers move.
    if (std::find (excludedIdentifiers.begin(), excludedIdentifiers.end(), property)
        != excludedIdentifiers.end())
        return;

    parameterNameLabel.setText (property.toString(), juce::dontSendNotification);
    parameterValueLabel.setText (juce::String (getParameterInt (changedTree, property)),
                                 juce::dontSendNotification);
}

//==================================================================================================
int GlobalControls::zoomPercentFor (double storedZoom)
{
    // A hand-edited or damaged file can hold anything; the percentage must stay a number the
    // header can show.
    constexpr auto largest = (double) std::numeric_limits<int>::max();
    // The finite test catches NaN, which would pass both comparisons. The upper limit is checked
    // in double before the cast, because converting a double that does not fit an int is
    // undefined.
    if (!std::isfinite (storedZoom) || storedZoom <= 0.0 || storedZoom * 100.0 + 0.5 >= largest)
        storedZoom = 1.0;
    // Adding 0.5 rounds to the nearest percent where a bare cast would cut off: 1.15 * 100 comes
    // out just below 115 in binary and would show as 114.
    return (int) (storedZoom * 100.0 + 0.5);
}

juce::PopupMenu GlobalControls::buildZoomMenu() const
{
    juce::PopupMenu menu;
    // The doubled percent sign prints a single one, so a zoom of 0.75 gives "Size (75%)".
    menu.addSectionHeader (juce::String::formatted (
        "Size (%d%%)", zoomPercentFor (zoomInUse != nullptr ? (double) zoomInUse() : 1.0)));
    // The percentage doubles as the item id, so 0 must never become a size: the menu reports 0
    // when it is dismissed.
    for (const auto percent : zoomPercentages)
        menu.addItem (percent, juce::String (percent) + "%");
    return menu;
}

void GlobalControls::applyZoomMenuResult (int result)
{
    if (std::find (zoomPercentages.begin(), zoomPercentages.end(), result) == zoomPercentages.end())
        return;

    // Turns the id back into a scale, such as 150 into 1.5.
    if (onZoomChosen)
        onZoomChosen (result * 0.01);
}

std::function<void (int)> GlobalControls::makeZoomMenuCallback()
{
    // Captures a SafePointer and not this, because the strip may be deleted while the menu is
    // open; getComponent then returns nullptr.
    return [strip = juce::Component::SafePointer<GlobalControls> (this)] (int result)
    {
        if (auto* owner = strip.getComponent())
            owner->applyZoomMenuResult (result);
    };
}

void GlobalControls::showZoomMenu()
{
    // Returns at once, before anything is chosen.
    buildZoomMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (settingsButton),
                                   makeZoomMenuCallback());
}

//==================================================================================================
void GlobalControls::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // At 290 x 199 the panel is 288 x 193 at (1, 3). The lower limit of 0 keeps a very small strip
    // from producing a negative size.
    const auto panel = juce::Rectangle<int> (bounds.getX() + 1, bounds.getY() + 3,
                                             std::max (bounds.getWidth() - 2, 0),
                                             std::max (bounds.getHeight() - 6, 0))
                           .toFloat();
    g.setColour (Palette::silver);
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (Palette::textBright);
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);
}

// Slices are cut from one shrinking rectangle, so the order of the calls is the layout: the patch
// and librarian rows from the top, the read-out from the bottom. At 290 x 199 the area starts as
// 282 x 191 at (4, 4).
void GlobalControls::resized()
{
    settingsButton.setBounds (6, 10, 24, 24);

    auto area = getLocalBounds().reduced (4);
    const auto width = area.getWidth();

    deviceLabel.setBounds (area.removeFromTop (30));
    patchCaption.setBounds (area.removeFromTop (20).reduced (4, 0));
    patchNameLabel.setBounds (area.removeFromTop (24));
    area.removeFromTop (8);

    auto patchRow = area.removeFromTop (28);
    // With a width of 282 this is 139 pixels, which leaves 139 for the other button after the gap,
    // or 135 once trimmed.
    patchUpButton.setBounds (patchRow.removeFromLeft (std::max (0, (width - 4) / 2)));
    patchRow.removeFromLeft (4);
    // Ends 4 pixels short of the row, level with the patch caption's rule.
    patchDownButton.setBounds (patchRow.withTrimmedRight (4));

    auto librarianRow = area.removeFromTop (40).reduced (40, 6);
    // Takes only the horizontal position from the slice; the vertical one is the fixed line, which
    // at the design size lies 6 pixels below the top of the reduced row.
    const auto placeButton = [] (juce::Button& button, juce::Rectangle<int> slice)
    {
        button.setBounds (slice.getX() + (slice.getWidth() - buttonFrameWidth) / 2,
                          librarianButtonY, buttonFrameWidth, buttonFrameHeight);
    };
    placeButton (sendButton, librarianRow.removeFromLeft (buttonFrameWidth));
    sendLabel.setBounds (librarianRow.removeFromLeft (60));
    // Cut from the right, so the pair mirrors the send pair and spare width collects in the
    // middle.
    placeButton (launchButton, librarianRow.removeFromRight (buttonFrameWidth));
    launchLabel.setBounds (librarianRow.removeFromRight (60));

    // The value row must be cut before the captions, which sit directly above it.
    auto valueRow = area.removeFromBottom (28);
    // The name gets three quarters: 278 * 3 / 4 = 208 pixels, leaving 70 for the value after the
    // gap.
    parameterNameLabel.setBounds (valueRow.removeFromLeft (std::max (0, (width - 4) * 3 / 4)));
    valueRow.removeFromLeft (4);
    parameterValueLabel.setBounds (valueRow);

    // At the design height only 13 of the 20 pixels asked for remain, and removeFromBottom then
    // returns just those.
    auto captionRow = area.removeFromBottom (20).reduced (3, 0);
    const auto captionWidth = captionRow.getWidth();
    lastParameterCaption.setBounds (
        captionRow.removeFromLeft (std::max (0, (captionWidth - 6) / 2)));
    captionRow.removeFromLeft (6);
    valueCaption.setBounds (captionRow);
}
