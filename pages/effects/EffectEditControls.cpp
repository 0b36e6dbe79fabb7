/*
 * Shows one effect editor at a time beside a matrix of effect types, under a title made from the
 * selected slot and type. Makers are added in type order and run on first need; the list index is
 * the type number throughout. A choice in the matrix is only passed on through onTypeSelected: the
 * callback's owner decides what follows and calls showEditor, setTypeLit and setSelectedSlot,
 * which do not call one another.
 */
#include "pages/effects/EffectEditControls.h"

#include "pages/effects/EffectNames.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <utility>

EffectEditControls::EffectEditControls()
    : matrix (8, 2, true, quorlan::effectTypeShortNames, Palette::textBrightAquaDimColours.data(),
              Palette::darkPanelGrey, Palette::pureBlack, Palette::pureBlack, getRegularFont10())
{
    matrix.cornerSize = 2.5f;
    matrix.cellPaddingX = 2;
    matrix.onSelect = [this] (int cell)
    {
        // The cell number is passed on as the type, so the matrix texts and the added makers must
        // share one order.
        if (onTypeSelected)
            onTypeSelected (cell);
    };
    matrix.setSelectedIndex (0, false);
    addAndMakeVisible (matrix);
}

void EffectEditControls::addEffectEditor (EditorMaker makeEditor)
{
    if (!makeEditor)
        juce::Logger::outputDebugString ("oh no");
    editors.push_back ({ std::move (makeEditor), nullptr });
}

juce::Component* EffectEditControls::getEditor (int type)
{
    if (!juce::isPositiveAndBelow (type, (int) editors.size()))
        return nullptr;

    // This reference is held while the maker runs, so a maker must not call addEffectEditor:
    // growing the vector can move its entries.
    auto& entry = editors[(size_t) type];
    if (entry.editor == nullptr && entry.make)
    {
        // Made once: a maker that makes nothing is not asked again.
        entry.editor = std::exchange (entry.make, nullptr)();
        // The maker is taken out of the entry before it is called, so a request for the same type
        // from inside it gets nullptr instead of starting it again.
        if (entry.editor == nullptr)
        {
            juce::Logger::outputDebugString ("oh no");
            return nullptr;
        }
        // Placed here because resized passes over entries that have no editor yet.
        entry.editor->setBounds (getEditorArea());
        addChildComponent (entry.editor);
    }
    return entry.editor;
}

void EffectEditControls::showEditor (int type)
{
    // Goes through the entries directly, since getEditor would make every editor just to hide it.
    // Hiding comes first, so a type without an editor leaves none visible.
    for (auto& entry : editors)
        if (entry.editor != nullptr)
            entry.editor->setVisible (false);
    if (juce::isPositiveAndBelow (type, quorlan::numEffectTypes))
        if (auto* editor = getEditor (type))
            editor->setVisible (true);
}

void EffectEditControls::setSelectedSlot (int slot)
{
    if (!juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
        return;
    selectedSlot = slot;
    repaint();
}

void EffectEditControls::setTypeLit (int type, bool lit)
{
    if (!juce::isPositiveAndBelow (type, quorlan::numEffectTypes))
        return;
    // With `lit` false the selection is cleared, yet the type is still remembered: setTypeLit (3,
    // false) leaves no cell selected while the title names type 3.
    matrix.setSelectedIndex (lit ? type : -1, false);
    currentType = type;
    repaint();
}

void EffectEditControls::setTypeDisabled (int type, bool disabled)
{
    matrix.setCellDisabled (type, disabled);
}

void EffectEditControls::clearTypes()
{
    for (int i = 0; i < quorlan::numEffectTypes; ++i)
        matrix.setCellDisabled (i, false);
    // `currentType` is left alone, so the title goes on naming the last type.
    matrix.setSelectedIndex (-1, false);
    repaint();
}

juce::String EffectEditControls::getTitle() const
{
    // Needs no range check, because the setters refuse any slot or type outside their tables; slot
    // 0 reads as "Slot 1".
    return "Slot " + juce::String (selectedSlot + 1) + ": " + quorlan::effectTypeNames[currentType];
}

void EffectEditControls::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().reduced (1).toFloat();
    g.setGradientFill (juce::ColourGradient (Palette::gradientGrey, b.getCentreX(), b.getY(),
                                             Palette::sectionBackground, b.getCentreX(),
                                             b.getY() + 50.0f, false));
    g.fillRoundedRectangle (b, 5.0f);
    g.setColour (Palette::lightSkyBlue);
    g.drawRoundedRectangle (b, 5.0f, 1.0f);

    // The same width that resized gives the matrix, so the title is centred over the space to its
    // right: at a width of 600 it runs from x = 148 to 592.
    const auto m = juce::jmin (140, getWidth() - 16);
    g.setColour (Palette::textDim);
    g.setFont (juce::Font (20.0f));
    g.drawText (getTitle(), 8 + m, 1, juce::jmax (0, getWidth() - 16 - m),
                juce::jmax (0, juce::jmin (20, getHeight() - 16)), juce::Justification::centred,
                true);
}

void EffectEditControls::resized()
{
    auto r = getLocalBounds().reduced (8);
    // The matrix must be sized before the editors, because getEditorArea subtracts its current
    // width. At a width of 600 the matrix takes 140 and the editors get x = 154 to 586.
    matrix.setBounds (r.removeFromLeft (juce::jmin (140, r.getWidth())));
    for (auto& entry : editors)
        if (entry.editor != nullptr)
            entry.editor->setBounds (getEditorArea());
}

juce::Rectangle<int> EffectEditControls::getEditorArea() const
{
    // Right of the matrix as resized lays it out, so an editor made later stands where the
    // others do.
    return getLocalBounds().reduced (8).withTrimmedLeft (matrix.getWidth()).reduced (6);
}
