#pragma once

#include "controls/SharedShapeTables.h"
#include "pages/effects/editors/GatorLCD.h"
#include "widgets/MultiTextControl.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"
#include "widgets/SpriteIndicator.h"

#include <functional>

/** The editor of the effect type "Gator": on, latch and key-sync toggles, edge slew, hold and
    delay knobs, rate sync, mode with its picture and the 32 level steps. Binds nothing itself;
    the setters never call back. */
class GatorControls : public juce::Component
{
public:
    GatorControls();

    void setGatorOn (bool on);
    void setLatch (bool on);
    void setKeySync (bool on);
    void setEdgeSlew (float x);
    void setHold (float x);
    void setDelay (float x);
    void setRateSync (int index);
    /** The mode chooser and the mode picture. */
    void setMode (int index);

    GatorLCD& getLCD() noexcept { return lcd; }

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (bool)> onGatorOnChange, onLatchChange, onKeySyncChange;
    std::function<void (float)> onEdgeSlewChange, onHoldChange, onDelayChange;
    std::function<void (int)> onRateSyncChange, onModeChange;

private:
    juce::SharedResourcePointer<SharedShapeTables> shapes;

public:
    SharedSpriteButton onToggle, latchToggle, keySyncToggle;
    SimpleTextIndicator onCaption, latchCaption, keySyncCaption;
    SimpleKnob edgeSlewKnob{ 0.0, 1.0 }, holdKnob{ 0.0, 1.0 }, delayKnob{ 0.0, 1.0 };
    SimpleTextIndicator edgeSlewCaption, holdCaption, delayCaption;
    MultiTextControl rateSyncChooser;
    SimpleTextIndicator rateSyncCaption;
    MultiTextControl modeChooser;
    SpriteIndicator modePicture;

private:
    GatorLCD lcd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GatorControls)
};
