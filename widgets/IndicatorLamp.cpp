#include "widgets/IndicatorLamp.h"

IndicatorLamp::IndicatorLamp (juce::Colour colour)
    : lampColour (colour)
{
    setInterceptsMouseClicks (false, false);
}

void IndicatorLamp::setOn (bool shouldBeOn)
{
    if (on == shouldBeOn)
        return;

    on = shouldBeOn;
    repaint();
}

void IndicatorLamp::flash (int milliseconds)
{
    setOn (true);
    startTimer (milliseconds);
}

void IndicatorLamp::timerCallback()
{
    // One tick ends the flash; a timer left running would wake the message loop for nothing.
    stopTimer();
    setOn (false);
}

void IndicatorLamp::paint (juce::Graphics& g)
{
    if (on)
        g.fillAll (lampColour);
}
