#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <initializer_list>

/** A fixed list of one to three colours that a text widget picks from by its colour index.
    Widgets receive it as (size(), data()) and keep their own copy. */
class ColourSet
{
public:
    ColourSet (std::initializer_list<juce::Colour> members) noexcept
    {
        jassert (members.size() >= 1 && members.size() <= maxColours);
        for (auto colour : members)
            if (count < maxColours)
                colours[(size_t) count++] = colour;
    }

    int size() const noexcept { return count; }
    const juce::Colour* data() const noexcept { return colours.data(); }
    const juce::Colour& operator[] (int index) const noexcept { return colours[(size_t) index]; }
    const juce::Colour* begin() const noexcept { return colours.data(); }
    const juce::Colour* end() const noexcept { return colours.data() + count; }

    static constexpr int maxColours = 3;

private:
    std::array<juce::Colour, maxColours> colours{};
    int count = 0;
};
