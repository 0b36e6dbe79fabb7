#pragma once

#include "controls/EnvelopeShape.h"
#include "widgets/GestureControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace quorlan
{
/** The graphic envelope editor: attack, decay, a sustain stage of fixed width and release, each
    stage a quarter of the inner width, edited with three handles. Handle 0 drags the attack time,
    handle 2 the decay time and the sustain level, handle 6 the release time; the handle indices
    are those of the shape's fields. A drag sets the value from the absolute mouse position, so
    the point where the drag started does not matter. */
class Envelope : public GestureControl<juce::Component>
{
public:
    Envelope();

    EnvelopeShape getShape() const noexcept { return shape; }

    /** Takes all seven fields (each clamped to 0..1; a NaN keeps the field's value) and rebuilds
        the path. Never calls onChange. */
    void setShape (const EnvelopeShape& newShape);

    /** Rebuilds the outline and the handles from the shape and the current size, and repaints. */
    void updatePath();

    /** Called after every drag step, before the outline follows. */
    std::function<void()> onChange;

    const juce::Path& getPath() const noexcept { return path; }

    /** The handle rectangle of a shape field; empty for the fields without a handle and for
        indices outside 0..6. */
    juce::Rectangle<float> getHandleBounds (int index) const;

    int getSelectedHandle() const noexcept { return selectedHandle; }
    bool isDragging() const noexcept { return dragging; }
    juce::Point<float> getHoverPosition() const noexcept { return hover; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr float margin = 10.0f;
    static constexpr float handleSize = 10.0f;

protected:
    void enabledMouseDown (const juce::MouseEvent&) override;
    void enabledMouseDrag (const juce::MouseEvent&) override;
    void enabledMouseUp (const juce::MouseEvent&) override;

private:
    /** Where the stages start and end for the current size and shape. */
    struct Geometry
    {
        float left, top, width, height, bottom, quarter;
        float attackEnd, decayEnd, sustainEnd, releaseEnd;
        float decayLevel, sustainEndLevel;
    };

    Geometry computeGeometry() const;
    static bool handleContains (juce::Rectangle<float> handle, juce::Point<float> p);

    EnvelopeShape shape;
    juce::Path path;
    std::array<juce::Rectangle<float>, EnvelopeShape::numFields> handles{};
    juce::Point<float> hover{ -1.0f, -1.0f };
    bool dragging = false;
    int selectedHandle = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envelope)
};
} // namespace quorlan
