#pragma once

#include <functional>

/** A callback that passes its arguments on to `target`, which an owner may assign later or
    never: a group's widgets report through the group's own members this way. */
template <class... Args>
std::function<void (Args...)> forwardTo (std::function<void (Args...)>& target)
{
    return [&target] (Args... args)
    {
        if (target)
            target (args...);
    };
}

/** Passes a bipolar bar's value (-1 to 1) on as the normalised (v + 1) * 0.5. */
inline std::function<void (float)> forwardAsNormalised (std::function<void (float)>& target)
{
    return [&target] (float v)
    {
        if (target)
            target ((v + 1.0f) * 0.5f);
    };
}
