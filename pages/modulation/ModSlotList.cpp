/*
 * Shows the modulation slots as a table, with one row component for each slot and two toggles that
 * choose which ten are visible. All the rows exist from construction on and can be found by slot
 * number, so the owner can bind and refresh hidden rows just like visible ones. Rows ten slots
 * apart share the same place, and switching halves changes visibility only. The list paints the
 * header and grid itself, at fixed positions that have to agree with the widths the rows use for
 * their fields.
 */
#include "pages/modulation/ModSlotList.h"

#include "controls/NameTables.h"
#include "pages/modulation/Forward.h"
#include "pages/modulation/ModRoutingControls.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
// The position in this table is the value reported and shown: 0 reads "Off" and 8 reads "8".
const char* const animateTexts[] = { "Off", "1", "2", "3", "4", "5", "6", "7", "8" };

// Rows, header and grid all build on these sizes. Ten rows need 23 + 10 * 21 = 233 pixels of
// height. The fields before the depth add up to 548, so the whole table is 28 + 548 + 163 = 739
// pixels wide.
constexpr int headerHeight = 23;
constexpr int rowHeight = 21;
constexpr int toggleWidth = 28;
constexpr int depthWidth = 163;

const auto& rowColours = Palette::textDimBrightColours;

} // namespace

ModSlotList::ModSlotRow::ModSlotRow (int slotIndex)
    : slot (slotIndex)
    , number (juce::String (slotIndex + 1), rowColours.size(), rowColours.data(),
              juce::Justification::left, getRegularFont12())
    , source1 (quorlan::numModSourceNames, quorlan::modSourceNames, rowColours.size(),
               rowColours.data(), juce::Justification::centredLeft, getRegularFont12(), true)
    , times1 ("x", rowColours.size(), rowColours.data(), juce::Justification::centred,
              getRegularFont15())
    , source2 (quorlan::numModSourceNames, quorlan::modSourceNames, rowColours.size(),
               rowColours.data(), juce::Justification::centredLeft, getRegularFont12(), true)
    , times2 ("x", rowColours.size(), rowColours.data(), juce::Justification::centred,
              getRegularFont15())
    , animate ((int) std::size (animateTexts), animateTexts, rowColours.size(), rowColours.data(),
               juce::Justification::centredLeft, getRegularFont12(), true)
    , destination (quorlan::numModDestinationNames, quorlan::modDestinationNames, rowColours.size(),
                   rowColours.data(), juce::Justification::centredLeft, getRegularFont12(), false)
    , depth (Palette::mediumBlue, Palette::mediumBlue, Palette::outlineGrey, depthMarginX,
             depthMarginY, true)
{
    destination.menuBuilder = showModDestinationMenu;
    // The casts give the list a single element type, which it needs because the number is a plain
    // text indicator and the others are derived from one.
    for (auto* text : { &number, static_cast<SimpleTextIndicator*> (&source1),
                        static_cast<SimpleTextIndicator*> (&source2),
                        static_cast<SimpleTextIndicator*> (&animate),
                        static_cast<SimpleTextIndicator*> (&destination) })
        text->setTextIndent (10);

    source1.onChange = forwardTo (onSource1Change);
    source2.onChange = forwardTo (onSource2Change);
    animate.onChange = forwardTo (onTouchEnableChange);
    destination.onChange = forwardTo (onDestinationChange);
    depth.onChange = forwardAsNormalised (onDepthChange);

    for (auto* child : std::initializer_list<juce::Component*>{
             &number, &source1, &times1, &source2, &times2, &animate, &destination, &depth })
        addAndMakeVisible (child);
}

// Only the number and the four choices change colour; the two "x" signs and the depth bar look the
// same in either state.
void ModSlotList::ModSlotRow::setActive (bool active)
{
    const auto index = active ? 1 : 0;
    for (auto* text : { &number, static_cast<SimpleTextIndicator*> (&source1),
                        static_cast<SimpleTextIndicator*> (&source2),
                        static_cast<SimpleTextIndicator*> (&animate),
                        static_cast<SimpleTextIndicator*> (&destination) })
        text->setColourIndex (index);
}

void ModSlotList::ModSlotRow::resized()
{
    auto r = getLocalBounds();
    auto right = r.removeFromRight (depthWidth);
    // One pixel is left free at the left, right and top so that the list's grid lines show around
    // the bar: 163 by 21 becomes 161 by 20. The margins are then added back around that, since the
    // bar is drawn inside them.
    depth.setBounds (right.withTrimmedLeft (1).withTrimmedRight (1).withTrimmedTop (1).expanded (
        depthMarginX, depthMarginY));

    juce::FlexBox flex;
    flex.flexDirection = juce::FlexBox::Direction::row;
    flex.flexWrap = juce::FlexBox::Wrap::noWrap;
    flex.alignItems = juce::FlexBox::AlignItems::center;
    flex.justifyContent = juce::FlexBox::JustifyContent::center;
    // These widths must match the header boxes and vertical lines in the list's paint. They total
    // 548, which fills the space left of the depth exactly when the list is 739 wide; in a wider
    // list the centring would move the fields away from the lines.
    const std::pair<juce::Component*, int> items[] = {
        { &number, 38 }, { &source1, 142 }, { &times1, 18 },       { &source2, 142 },
        { &times2, 18 }, { &animate, 60 },  { &destination, 130 },
    };
    for (auto [component, width] : items)
        flex.items.add (juce::FlexItem (*component).withWidth ((float) width).withHeight (21.0f));
    flex.performLayout (r);
}

ModSlotList::ModSlotList()
    : firstHalf ("1-10", Palette::textDimAquaColours.data(), juce::Justification::centred, 16.0f)
    , secondHalf ("11-20", Palette::textDimAquaColours.data(), juce::Justification::centred, 16.0f)
{
    addAndMakeVisible (firstHalf);
    addAndMakeVisible (secondHalf);
    // Whichever toggle is clicked, lit or not, the half it names is shown and only it is lit.
    firstHalf.onToggle = [this] (bool) { showHalf (0); };
    secondHalf.onToggle = [this] (bool) { showHalf (1); };

    // Rows are added hidden, and the call to showHalf after the loop makes the first ten visible.
    // It has to come after the loop because it only reaches rows already in the map.
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto row = std::make_shared<ModSlotRow> (slot);
        addChildComponent (*row);
        rows.emplace (slot, std::move (row));
    }
    showHalf (0);
}

ModSlotList::ModSlotRow* ModSlotList::getRow (int slot) const
{
    // A lookup with find leaves the map unchanged for an unknown slot, so the loops over the rows
    // never meet an empty entry.
    const auto found = rows.find (slot);
    return found != rows.end() ? found->second.get() : nullptr;
}

void ModSlotList::setRowActive (int slot, bool active)
{
    if (auto* row = getRow (slot))
        row->setActive (active);
}

void ModSlotList::showHalf (int half)
{
    // Any number other than 1 counts as the first half.
    shownHalf = half == 1 ? 1 : 0;
    firstHalf.setColourIndex (shownHalf == 0 ? 1 : 0);
    secondHalf.setColourIndex (shownHalf == 1 ? 1 : 0);
    // Integer division gives the half: slot 9 is in half 0 and slot 10 in half 1.
    for (auto& [slot, row] : rows)
        row->setVisible (slot / rowsShown == shownHalf);
}

void ModSlotList::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    firstHalf.setBounds (0, 60, toggleWidth, 40);
    secondHalf.setBounds (0, 132, toggleWidth, juce::jmax (0, juce::jmin (h - 132, 46)));

    // The remainder gives the place within the half: slots 3 and 13 both lie at y 23 + 21 * 3 =
    // 86. Hidden rows are placed too, so no new layout is needed when the halves are switched.
    for (auto& [slot, row] : rows)
        row->setBounds (toggleWidth, headerHeight + rowHeight * (slot % rowsShown),
                        juce::jmax (0, w - toggleWidth), rowHeight);
}

void ModSlotList::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.fillAll (Palette::accentBlueDark);
    g.setColour (Palette::accentBlue);
    g.fillRect (toggleWidth, 0, w - toggleWidth, headerHeight);

    g.setFont (juce::Font (16.0f));
    const auto header = [&g] (const char* text, juce::Rectangle<int> box, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawText (text, box, juce::Justification::centred, false);
    };
    header ("Slot", { 28, 0, 38, headerHeight }, Palette::textDim);
    header ("Source 1", { 66, 0, 142, headerHeight }, Palette::softGreen);
    header ("Source 2", { 226, 0, 142, headerHeight }, Palette::softMagenta);
    // This box is 10 pixels wider on each side than its column (386 to 446), which gives the word
    // more room while keeping it centred on the column.
    header ("Animate", { 376, 0, 80, headerHeight }, Palette::textDim);
    header ("Destination", { 446, 0, 130, headerHeight }, Palette::textDim);
    header ("Depth", { 576, 0, juce::jmax (0, w - 576), headerHeight }, Palette::textDim);

    g.setColour (Palette::textDim);
    g.drawRect (toggleWidth, headerHeight, w - toggleWidth, h - headerHeight, 1);
    // The lines are the running sums of the field widths, starting from the toggles: 28 + 38 = 66,
    // 66 + 142 = 208, 208 + 18 = 226 and so on up to 576, where the depth begins.
    for (auto x : { 66, 208, 226, 368, 386, 446, 576 })
        g.drawVerticalLine (x, (float) headerHeight, (float) h);
    for (int k = 1; k < rowsShown; ++k)
        g.drawHorizontalLine (headerHeight + rowHeight * k, (float) toggleWidth, (float) w);
}
