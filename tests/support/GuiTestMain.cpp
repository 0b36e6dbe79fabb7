// GoogleTest main for suites that need JUCE's message loop: one GUI initialiser lives for the
// whole run, because JUCE cannot be initialised twice in one process.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
    #include <X11/Xlib.h>

namespace
{
// JUCE installs its X error handler only in applications; a test process that puts a window on
// an X server would otherwise be killed by the first harmless protocol error.
int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace
#endif

namespace
{
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
} // namespace

int main (int argc, char** argv)
{
#if JUCE_LINUX
    XSetErrorHandler (ignoreXErrors);
#endif
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
