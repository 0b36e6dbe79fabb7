#pragma once

#include "widgets/ControlGestures.h"
#include "widgets/GestureControl.h"

#include <functional>

/** The user side of the film-strip controls, over an indicator that offers setIndex (clamping,
    true when the index changed) and getIndex: drag (one frame per 6 pixels, up = next), wheel
    (one frame per notch) or, when menuBuilder is set, a pop-up menu whose item ids are
    index + 1. Every change by the user calls onChange with the stored index. */
template <class Indicator>
class SpriteControlBase : public GestureControl<Indicator>
{
public:
    template <typename... Args>
    explicit SpriteControlBase (Args&&... args)
        : GestureControl<Indicator> (std::forward<Args> (args)...)
    {
        this->setInterceptsMouseClicks (true, true);
    }

    /** The menu a click shows: the one menuBuilder fills (empty without a builder). */
    juce::PopupMenu buildMenu() const
    {
        juce::PopupMenu menu;
        if (menuBuilder)
            menuBuilder (menu, this->getIndex());
        return menu;
    }

    /** Applies a menu result: 0 (dismissed) changes nothing, other ids are clamped into the
        strip. */
    void handleMenuResult (int result)
    {
        if (result > 0)
            changeByUser (result - 1);
    }

    std::function<void (juce::PopupMenu&, int current)> menuBuilder;
    std::function<void (int)> onChange;

protected:
    void enabledMouseDown (const juce::MouseEvent&) override
    {
        if (menuBuilder)
            ControlGestures::showMenu (buildMenu(), *this,
                                       [this] (int result) { handleMenuResult (result); });
        else
            dragStartIndex = this->getIndex();
    }

    void enabledMouseDrag (const juce::MouseEvent& e) override
    {
        if (menuBuilder)
            return;

        changeByUser (ControlGestures::dragTarget (dragStartIndex, e, 6));
    }

    void enabledMouseWheelMove (const juce::MouseEvent&,
                                const juce::MouseWheelDetails& wheel) override
    {
        if (const auto step = ControlGestures::wheelStep (wheel); step != 0)
            changeByUser (this->getIndex() + step);
    }

private:
    void changeByUser (int newIndex)
    {
        if (this->setIndex (newIndex) && onChange)
            onChange (this->getIndex());
    }

    int dragStartIndex = 0;
};
