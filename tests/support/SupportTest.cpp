/*
 * Checks the snapshot and message pump helpers by their results: a PNG is read back for size and
 * colour, and the pump must run a queued call, then report a timeout.
 */
#include "MessagePump.h"
#include "Snapshot.h"

#include <gtest/gtest.h>

namespace
{
struct Filled : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff204060)); }
};
} // namespace

TEST (Snapshot, WritesAPngOfTheComponentAtItsSize)
{
    Filled c;
    c.setSize (40, 30);
    auto file = tarvell::test::saveSnapshot (c, "support-filled");
    ASSERT_TRUE (file.existsAsFile());

    auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 40);
    EXPECT_EQ (image.getHeight(), 30);
    // fillAll covers every pixel with one opaque colour, so the centre must match exactly.
    EXPECT_EQ (image.getPixelAt (20, 15).getARGB(), 0xff204060u);
}

TEST (MessagePump, RunsPostedCallsAndGivesUpAfterItsTimeout)
{
    int calls = 0;
    juce::MessageManager::callAsync ([&calls] { ++calls; });
    tarvell::test::pumpPending();
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (tarvell::test::pumpUntil ([] { return false; }, 20));
}
