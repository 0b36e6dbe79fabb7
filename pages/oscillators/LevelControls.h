#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/IconComponent.h"
#include "widgets/SimpleKnob.h"

#include <functional>

/** The levels before and after the effects, over the routing picture that shows where each
    sits. Binds nothing: callbacks out, silent setters in. */
class LevelControls : public juce::Component
{
public:
    LevelControls();

    std::function<void (float)> onPreFxLevelChange;
    std::function<void (float)> onPostFxLevelChange;

    void setPreFxLevel (float value);
    void setPostFxLevel (float value);

    SimpleKnob& getPreFxKnob() noexcept { return preFxKnob; }
    SimpleKnob& getPostFxKnob() noexcept { return postFxKnob; }
    FittedTextIndicator& getEffectsCaption() noexcept { return effectsCaption; }
    FittedTextIndicator& getOutputCaption() noexcept { return outputCaption; }
    quorlan::IconComponent& getRoutingPicture() noexcept { return routing; }

    void resized() override;

private:
    FittedTextIndicator effectsCaption;
    FittedTextIndicator outputCaption;
    quorlan::IconComponent routing;
    SimpleKnob preFxKnob{ 0.0, 1.0 };
    SimpleKnob postFxKnob{ 0.0, 1.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelControls)
};
