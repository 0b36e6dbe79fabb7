/*
 * Loads a library by its path and lets a test call its control functions as ordinary methods with
 * vectors and default arguments. The constructor loads the module first and then looks up each
 * function by name; the methods pass their arguments on through the pointers found. Missing files
 * or names are reported as test failures without stopping the test, and the pointers concerned
 * stay null, so the methods may be used only after a complete load. The device state lives in the
 * loaded module, not in this object.
 */
#pragma once

#include "fake/FakeHidiControl.h"
#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tarvell::test
{
/** One copy of the fake KS-MIDI port library, loaded the way the synth link loads it, so that
    the test drives the very instance that the link bound. */
class FakeHidiLibrary
{
public:
    explicit FakeHidiLibrary (const std::string& pathToUse)
        : path (pathToUse)
    {
        module = LoadLibraryA (path.c_str());
        if (module == nullptr)
            ADD_FAILURE() << "cannot load " << path;

        bind (resetFunction, "FakeHidi_reset");
        bind (addDeviceFunction, "FakeHidi_addDevice");
        bind (removeDeviceFunction, "FakeHidi_removeDevice");
        bind (notifyFunction, "FakeHidi_notifyDeviceChange");
        bind (feedFunction, "FakeHidi_feedInput");
        bind (streamFunction, "FakeHidi_streamInput");
        bind (addReplyFunction, "FakeHidi_addReply");
        bind (waitFunction, "FakeHidi_waitForIdleInput");
        bind (sentBytesFunction, "FakeHidi_getSentBytes");
        bind (sendCountFunction, "FakeHidi_getSendCount");
        bind (statsFunction, "FakeHidi_getStats");
    }

    void reset() { resetFunction(); }

    // The name comes last here, unlike in the exported function, so that most tests can leave it
    // out.
    std::int32_t addDevice (std::int32_t productId, std::int32_t inputs = 1,
                            std::int32_t outputs = 1, const char* name = "Tarvell")
    {
        return addDeviceFunction (name, productId, inputs, outputs);
    }

    void removeDevice (std::int32_t id) { removeDeviceFunction (id); }
    void notifyDeviceChange() { notifyFunction(); }

    void feed (std::int32_t id, const std::vector<std::uint8_t>& bytes, int deliverySize = 12)
    {
        feedFunction (id, bytes.data(), static_cast<std::int32_t> (bytes.size()), deliverySize);
    }

    void stream (std::int32_t id, const std::vector<std::uint8_t>& bytes)
    {
        streamFunction (id, bytes.data(), static_cast<std::int32_t> (bytes.size()));
    }

    void addReply (std::int32_t id, const std::vector<std::uint8_t>& request,
                   const std::vector<std::uint8_t>& reply, int deliverySize = 12)
    {
        addReplyFunction (id, request.data(), static_cast<std::int32_t> (request.size()),
                          reply.data(), static_cast<std::int32_t> (reply.size()), deliverySize);
    }

    // The timeout is only an upper limit; the call returns as soon as the inputs are idle.
    bool waitForIdleInput (int timeoutMs = 10000) { return waitFunction (timeoutMs) != 0; }

    std::vector<std::uint8_t> sentBytes (std::int32_t id)
    {
        // The first call only asks for the size and the second fills the buffer. Writes that
        // arrive between the two are cut off, so let the link come to rest first.
        std::vector<std::uint8_t> bytes (static_cast<size_t> (sentBytesFunction (id, nullptr, 0)));
        sentBytesFunction (id, bytes.data(), static_cast<std::int32_t> (bytes.size()));
        return bytes;
    }

    int sendCount (std::int32_t id) { return sendCountFunction (id); }

    FakeHidiStats stats()
    {
        FakeHidiStats s{};
        statsFunction (&s);
        return s;
    }

    const std::string path;

private:
    template <typename Function>
    void bind (Function& function, const char* name)
    {
        // After a failed load this yields null without a lookup, so each name is then reported as
        // well.
        const auto address = module != nullptr ? GetProcAddress (module, name) : nullptr;
        static_assert (sizeof (address) == sizeof (function));
        // Copies the bits of the pointer instead of casting between unrelated function types; the
        // assertion above ensures that both have the same size.
        std::memcpy (&function, &address, sizeof (function));
        if (function == nullptr)
            ADD_FAILURE() << path << " lacks " << name;
    }

    // Has to be set before the first bind(), which reads it.
    HMODULE module = nullptr;
    FakeHidiResetFunction resetFunction = nullptr;
    FakeHidiAddDeviceFunction addDeviceFunction = nullptr;
    FakeHidiRemoveDeviceFunction removeDeviceFunction = nullptr;
    FakeHidiNotifyFunction notifyFunction = nullptr;
    FakeHidiFeedFunction feedFunction = nullptr;
    FakeHidiStreamFunction streamFunction = nullptr;
    FakeHidiAddReplyFunction addReplyFunction = nullptr;
    FakeHidiWaitFunction waitFunction = nullptr;
    FakeHidiSentBytesFunction sentBytesFunction = nullptr;
    FakeHidiSendCountFunction sendCountFunction = nullptr;
    FakeHidiGetStatsFunction statsFunction = nullptr;
};
} // namespace tarvell::test
