/*
 * Looks up the child controls of an LfoControls panel by exact type and child order, so a test can
 * reach them without names or ids. LfoParts collects them once on construction, through
 * childrenOfType, and keeps plain pointers into the panel. The panel must outlive it.
 */
#pragma once

#include "controls/ControlBinder.h"
#include "controls/LfoControls.h"

#include <typeinfo>
#include <vector>

namespace lfo_test
{
/** The direct children of exactly type T (subclasses excluded), in child order. */
template <class T>
std::vector<T*> childrenOfType (juce::Component& parent)
{
    std::vector<T*> found;
    for (auto* child : parent.getChildren())
        if (typeid (*child) == typeid (T))
            found.push_back (static_cast<T*> (child));
    return found;
}

/** What the modulation page does for LFO `lfo` (1 to 3). */
inline void bindLfo (ControlBinder& bind, LfoControls& panel, int lfo)
{
    ::bindLfo (panel, lfo, bind);
}

/** The controls of one panel, found by kind and order. */
struct LfoParts
{
    explicit LfoParts (LfoControls& panel)
    {
        // at() throws when the panel has no such child, so a changed layout stops the test here
        // rather than through a stray pointer.
        display = childrenOfType<LfoWaveformControl> (panel).at (0);
        selector = childrenOfType<SpriteControl> (panel).at (0);
        const auto knobs = childrenOfType<SimpleKnob> (panel);
        // Child order alone tells the knobs apart: reordering them in the panel would swap these
        // pointers silently.
        rate = knobs.at (0);
        slew = knobs.at (1);
        delay = knobs.at (2);
        const auto buttons = childrenOfType<SharedSpriteButton> (panel);
        common = buttons.at (0);
        oneShot = buttons.at (1);
        keySync = buttons.at (2);
        const auto choosers = childrenOfType<MultiTextControl> (panel);
        rateSync = choosers.at (0);
        delaySync = choosers.at (1);
        delayTrigger = choosers.at (2);
        fadeType = choosers.at (3);
        // dynamic_cast also accepts subclasses, unlike childrenOfType; the last match wins, and
        // phase stays null without one.
        for (auto* child : panel.getChildren())
            if (auto* p = dynamic_cast<PhaseAngleTextControl*> (child))
                phase = p;
        captions = childrenOfType<SimpleTextIndicator> (panel);
    }

    LfoWaveformControl* display;
    SpriteControl* selector;
    SimpleKnob *rate, *slew, *delay;
    SharedSpriteButton *common, *oneShot, *keySync;
    MultiTextControl *rateSync, *delaySync, *delayTrigger, *fadeType;
    PhaseAngleTextControl* phase = nullptr;
    std::vector<SimpleTextIndicator*> captions;
};
} // namespace lfo_test
