/*
 * Computes single-cycle oscillator shapes as plain functions of phase and scales them so their
 * sampled peak is 1. A call to valueAt picks a shape by index through rawValue, which builds it
 * from the small generators above it or hands the index on to sawPulse or wavetable. The result is
 * divided by a peak that peakOf measured over phases 0 to 1. Those peaks are the only stored
 * state, filled once on the first call. The formulas can therefore use any convenient amplitude.
 */
#include "Waveforms.h"

#include <cmath>
#include <functional>
#include <vector>

namespace Waveforms
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Uses floor rather than fmod so that negative phases also land in 0 to 1: -0.25 gives 0.75.
double wrap (double x)
{
    return x - std::floor (x);
}
// The half-cycle offset makes the ramp start at 0, climb towards 1 and jump to -1 at x = 0.5.
double sawUp (double x)
{
    return 2.0 * wrap (x + 0.5) - 1.0;
}
double pulse (double x, double duty)
{
    return wrap (x) < duty ? 1.0 : -1.0;
}

// The position in the list is the harmonic number, so a 0.0 entry must stay to keep later ones in
// place: { 1.0, 0.0, 0.9 } sounds harmonics 1 and 3.
double harmonics (double x, std::initializer_list<double> amplitudes)
{
    double sum = 0.0;
    int k = 1;
    for (auto a : amplitudes)
        sum += a * std::sin (twoPi * k++ * x);
    return sum;
}

// With whole-number ratio and carrier the curve ends where it began, so the cycle joins without a
// step.
double fm (double x, double ratio, double index, double carrier = 1.0)
{
    return std::sin (twoPi * carrier * x + index * std::sin (twoPi * ratio * x));
}

// A pulse whose high part falls like a saw: duty k / 10 for the "k:(10 - k)" shapes.
double sawPulse (double x, int k)
{
    const auto duty = k / 10.0;
    x = wrap (x);
    if (x < duty)
        return 1.0 - 0.6 * (x / duty);
    return -1.0 + 0.6 * ((x - duty) / (1.0 - duty));
}

// Six families of wavetables, each stepped through six positions.
double wavetable (double x, int number)
{
    // Numbers count from 1 and run through the families first: number 8 gives family 1, step 1.
    const int family = (number - 1) % 6;
    const int step = (number - 1) / 6;

    switch (family)
    {
        case 0: // sine growing into a saw
        {
            double sum = 0.0;
            for (int k = 1; k <= 2 + step * 2; ++k)
                sum += std::pow (1.0 / k, 2.2 - step * 0.25) * std::sin (twoPi * k * x);
            return sum;
        }
        case 1: // narrowing, band-limited pulse
        {
            // Duty shrinks from 0.5 at step 0 to 0.125 at step 5. Shifting by duty / 2 below puts
            // the high part at 0 to duty instead of centring it on 0.
            const auto duty = 0.5 - step * 0.075;
            double sum = 0.0;
            for (int k = 1; k <= 14; ++k)
                sum += std::sin (juce::MathConstants<double>::pi * k * duty) / k
                       * std::cos (twoPi * k * (x - duty / 2));
            return sum;
        }
        case 2: // a rising formant over the fundamental
            // The half-sine factor is 0 at both ends of the cycle, which fades the formant out at
            // the seam.
            return std::sin (twoPi * x) * 0.7
                   + std::sin (twoPi * (3 + step * 2) * x) * 0.5
                         * std::sin (juce::MathConstants<double>::pi * x);
        case 3: // frequency modulation of growing depth
            return fm (x, 2.0, 0.5 + step * 0.7);
        case 4: // hard-synced saw
            // Here x is not wrapped, so the fade from 1 to 0.4 holds only for phases 0 to 1.
            return sawUp (x * (1.5 + step * 0.5)) * (1.0 - x * 0.6);
        default: // stepped sine, fewer steps each time
        {
            const auto levels = 7 - step;
            return std::round (std::sin (twoPi * x) * levels) / levels;
        }
    }
}

double rawValue (int index, double x)
{
    switch (index)
    {
        case 0:
            return std::sin (twoPi * x);
        case 1:
            // Gives 0 at x = 0, 1 at 0.25 and -1 at 0.75, in step with the sine.
            return 1.0 - 4.0 * std::abs (wrap (x + 0.25) - 0.5);
        case 2:
            return sawUp (x);
        case 12:
            return pulse (x, 0.25);
        case 13:
            return pulse (x, 0.5);
        case 14:
            return harmonics (x, { 1.0, 0.6, 0.35, 0.2, 0.1 });
        case 15:
            return fm (x, 2.0, 1.6);
        case 16:
            return harmonics (x, { 1.0, 0.25, 0.08 });
        case 17:
            return fm (x, 4.0, 0.9);
        case 18:
            return harmonics (x, { 0.4, 0.8, 0.6, 0.5, 0.3, 0.25, 0.2 });
        case 19:
            return harmonics (x, { 0.3, 1.0, 0.8, 0.3, 0.2 });
        case 20:
            return std::round (std::sin (twoPi * x) * 3.0) / 3.0;
        case 21:
            return sawUp (x) + 0.6 * sawUp (2.0 * x + 0.1);
        case 22:
            return 0.6 * pulse (x, 0.5) + 0.6 * sawUp (x);
        case 23:
            return harmonics (x, { 1.0, 0.5, 0.3 });
        case 24:
            return harmonics (x, { 1.0, 0.6, 0.0, 0.45, 0.0, 0.0, 0.0, 0.3 });
        case 25:
            return juce::jlimit (-0.7, 0.7, harmonics (x, { 1.0, 0.0, 0.9, 0.0, 0.8 }));
        case 26:
            return harmonics (x, { 0.4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.9 });
        case 27:
            return fm (x, 3.0, 2.0);
        case 28:
            return fm (x, 5.0, 2.6);
        case 29:
            return fm (x, 7.0, 1.2);
        case 30:
            return harmonics (x, { 1.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.4 });
        case 31:
            return fm (x, 2.0, 3.0, 3.0);
        case 32:
            return harmonics (x, { 0.6, 0.9, 0.0, 0.0, 0.0, 0.7 });
        case 33:
            return harmonics (x, { 1.0, 0.3, 0.5, 0.2, 0.4 });
        default:
            break;
    }

    // Index 3 becomes k = 9 (duty 0.9) and index 11 becomes k = 1.
    if (index >= 3 && index <= 11) // "Saw 9:1 PW" down to "Saw 1:9 PW"
        return sawPulse (x, 12 - index);

    if (index >= firstWavetable && index < firstWavetable + numWavetables)
        return wavetable (x, index - firstWavetable + 1);

    return 0.0;
}

double peakOf (int index)
{
    double peak = 0.0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max (peak, std::abs (rawValue (index, i / 1000.0)));
    // A flat shape reports 1, so valueAt never divides by zero.
    return peak > 0.0 ? peak : 1.0;
}
} // namespace

float valueAt (int index, float phase)
{
    static const std::vector<double> peaks = []
    {
        std::vector<double> p;
        for (int i = 0; i < numOscillatorWaveforms; ++i)
            p.push_back (peakOf (i));
        return p;
    }();

    // Must come before the lookup below, as peaks has entries only for these indices.
    if (index < 0 || index >= numOscillatorWaveforms)
        return 0.0f;

    return (float) (rawValue (index, phase) / peaks[(size_t) index]);
}
} // namespace Waveforms
