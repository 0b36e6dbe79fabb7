#include "widgets/IconButton.h"

std::unique_ptr<juce::Drawable> IconButton::createStrokedDrawable (const char* svgText,
                                                                   juce::Colour colour)
{
    if (svgText == nullptr)
        return {};

    auto svg = juce::parseXML (juce::String::fromUTF8 (svgText));
    if (svg == nullptr)
        return {};

    // The false leaves out alpha, so a half-transparent red still gives #FF0000 and its
    // transparency is lost.
    svg->setAttribute ("stroke", "#" + colour.toDisplayString (false));
    return juce::Drawable::createFromSVG (*svg);
}

IconButton::IconButton (const char* svgText, juce::Colour colour)
    : GestureControl ({}, juce::DrawableButton::ImageFitted)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    const auto dim = createStrokedDrawable (svgText, colour.darker (0.4f));
    const auto plain = createStrokedDrawable (svgText, colour);
    const auto bright = createStrokedDrawable (svgText, colour.brighter (0.4f));

    if (dim == nullptr || plain == nullptr || bright == nullptr)
        return;

    // setImages keeps copies, so the same drawable may serve several states.
    setImages (dim.get(), plain.get(), dim.get(), nullptr, plain.get(), bright.get(), plain.get(),
               nullptr);
}
