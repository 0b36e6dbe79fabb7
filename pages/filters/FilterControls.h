#pragma once

#include "controls/SharedShapeTables.h"
#include "widgets/FittedTextIndicator.h"
#include "widgets/MultiTextControl.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SpriteControl.h"

#include <array>
#include <functional>

/** Fills a filter-type menu: the 14 types, id = type + 1, the current one ticked. */
void fillFilterTypeMenu (juce::PopupMenu& menu, int current);

/** The controls of one filter: key tracking, envelope amount, frequency, resonance,
    Q normalisation, drive amount and type, and the filter type shown twice (its response and its
    name). It knows no parameters: every user change goes out through one callback member, and
    the owner refreshes the controls through the getters, without notification. */
class FilterControls : public juce::Component
{
public:
    /** filterIndex: 0 for the first filter, 1 for the second. */
    explicit FilterControls (int filterIndex);

    std::function<void (float)> onTrackChange;
    std::function<void (float)> onEnvAmountChange;
    std::function<void (float)> onFrequencyChange;
    std::function<void (float)> onResonanceChange;
    std::function<void (float)> onQNormaliseChange;
    std::function<void (float)> onDriveChange;
    std::function<void (int)> onDriveTypeChange;
    std::function<void (int)> onTypeChange;

    enum Knob
    {
        trackKnob = 0,
        envAmountKnob,
        frequencyKnob,
        resonanceKnob,
        qNormaliseKnob,
        driveKnob,
        numKnobs
    };

    enum Caption
    {
        trackCaption = 0,
        qNormaliseCaption,
        amountCaption,
        driveCaption,
        typeCaption,
        envAmountCaption,
        frequencyCaption,
        resonanceCaption,
        numCaptions
    };

    /** Shows a filter type on both strips (clamped into the 14 types); never calls back. */
    void setFilterType (int type);

    int getFilterIndex() const noexcept { return filterIndex; }
    SimpleKnob& getKnob (Knob knob) noexcept { return *knobs[(size_t) knob]; }
    FittedTextIndicator& getCaption (Caption caption) noexcept
    {
        return *captions[(size_t) caption];
    }
    MultiTextControl& getDriveTypeChoice() noexcept { return driveType; }
    SpriteControl& getShapeStrip() noexcept { return shapeStrip; }
    SpriteControl& getNameStrip() noexcept { return nameStrip; }
    /** The round area behind the response picture. */
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int filterIndex;
    std::array<std::unique_ptr<SimpleKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<FittedTextIndicator>, numCaptions> captions;
    MultiTextControl driveType;
    SpriteControl shapeStrip;
    SpriteControl nameStrip;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterControls)
};

/** The two buttons that link the filters' frequencies and resonances, each between the two
    filters' knobs it links. Reports through its callbacks; the owner sets the buttons' states
    without notification. */
class FilterLinkButtons : public juce::Component
{
public:
    FilterLinkButtons();

    std::function<void (bool)> onFrequencyLinkChange;
    std::function<void (bool)> onResonanceLinkChange;

    SharedSpriteButton& getFrequencyLinkButton() noexcept { return frequencyLink; }
    SharedSpriteButton& getResonanceLinkButton() noexcept { return resonanceLink; }
    FittedTextIndicator& getFrequencyLinkCaption() noexcept { return frequencyCaption; }
    FittedTextIndicator& getResonanceLinkCaption() noexcept { return resonanceCaption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::SharedResourcePointer<SharedShapeTables> shapeTables;
    FittedTextIndicator frequencyCaption;
    FittedTextIndicator resonanceCaption;
    SharedSpriteButton frequencyLink;
    SharedSpriteButton resonanceLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterLinkButtons)
};
