#pragma once

#include "hidi/QuorlanHiddenMIDI.h"
#include "hidi/directks/filter.h"

#include <cstdint>

/** One synthesizer filter as the host sees it, with one input and one output port. Holds one
    counted reference to the filter it was made from; the ports it opens hold their own, on a
    filter of their own from a fresh enumeration, so they outlive the device object. */
class ClientDevice final : public QuorlanHiddenMIDI::Device
{
public:
    static constexpr std::int32_t deviceCode = 67;

    /** Takes over one counted reference to `filter` (never null); `position` is where the filter
        stood in the enumeration that found it. */
    ClientDevice (CKsMidiFilter* filter, std::int32_t position);
    ~ClientDevice() override;

    ClientDevice (const ClientDevice&) = delete;
    ClientDevice& operator= (const ClientDevice&) = delete;

    const char* getName() override;
    std::int32_t getDeviceCode() override { return deviceCode; }
    std::int32_t getProductId() override;
    std::int32_t getNumInputs() override { return 1; }
    std::int32_t getNumOutputs() override { return 1; }

    /** A port on this device's own interface, found again by its path in a fresh enumeration:
        null for a port number outside the device's ports, or when the interface is gone (a
        device that came in its place at the same position is never opened). */
    QuorlanHiddenMIDI::Input* openInput (std::int32_t portNumber) override;
    QuorlanHiddenMIDI::Output* openOutput (std::int32_t portNumber) override;

    std::int32_t getPosition() const { return position; }
    const char* getInterfacePath() const { return filter->GetName(); }

private:
    CKsMidiFilter* filter;
    const std::int32_t position;
};
