#pragma once

#include "widgets/ControlGestures.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of every control of the kit that a user can press, drag, turn with the wheel or drive
    with keys. The framework delivers mouse and key events to disabled components too and leaves
    refusing them to each one; here that is done once: while the control or any parent is
    disabled (a dimmed page while the synthesizer is unplugged), the gesture goes nowhere, so no
    menu opens, no value changes and no callback runs. A wheel turn is handed on to the parent as
    over any picture. The control's own handling goes into the `enabled...` overrides, whose
    defaults are the base's handlers. */
template <class Base>
class GestureControl : public Base
{
public:
    using Base::Base;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (ControlGestures::takesGestures (*this))
            enabledMouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (ControlGestures::takesGestures (*this))
            enabledMouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (ControlGestures::takesGestures (*this))
            enabledMouseUp (e);
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (ControlGestures::takesGestures (*this))
            enabledMouseDoubleClick (e);
    }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        if (ControlGestures::takesGestures (*this))
            enabledMouseWheelMove (e, wheel);
        else
            juce::Component::mouseWheelMove (e, wheel);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        return ControlGestures::takesGestures (*this) && enabledKeyPressed (key);
    }

    bool keyStateChanged (bool isKeyDown) override
    {
        return ControlGestures::takesGestures (*this) && enabledKeyStateChanged (isKeyDown);
    }

protected:
    virtual void enabledMouseDown (const juce::MouseEvent& e) { Base::mouseDown (e); }
    virtual void enabledMouseDrag (const juce::MouseEvent& e) { Base::mouseDrag (e); }
    virtual void enabledMouseUp (const juce::MouseEvent& e) { Base::mouseUp (e); }
    virtual void enabledMouseDoubleClick (const juce::MouseEvent& e) { Base::mouseDoubleClick (e); }
    virtual void enabledMouseWheelMove (const juce::MouseEvent& e,
                                        const juce::MouseWheelDetails& wheel)
    {
        Base::mouseWheelMove (e, wheel);
    }
    virtual bool enabledKeyPressed (const juce::KeyPress& key) { return Base::keyPressed (key); }
    virtual bool enabledKeyStateChanged (bool isKeyDown)
    {
        return Base::keyStateChanged (isKeyDown);
    }
};
