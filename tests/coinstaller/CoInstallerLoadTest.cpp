// The library's own file name, from loading to unloading.

#include "CoInstallerTest.h"

#include "coinstaller/LoadReasons.h"

#include <filesystem>

namespace
{
const std::string classA = "{4d36e96c-e325-11ce-bfc1-08002be10318}";
const std::string classB = "{c166523c-fe0c-4a94-a586-f1a80cfbbf3e}";
const auto ownList = tarvell::test::list (
    std::string ("QuorlanUsbMidiCoinstaller.dll,ClassCoInstaller_Entry") + '\0' + '\0');

class CoInstallerLoad : public tarvell::test::CoInstallerTest
{
protected:
    void SetUp() override
    {
        CoInstallerTest::SetUp();
        createListKey();
    }

    // On Windows a module handle is the module's address; any address inside it will do here.
    HINSTANCE instanceOf (HMODULE loaded)
    {
        return reinterpret_cast<HINSTANCE> (reinterpret_cast<void*> (
            exported<CommandLineEntry> ("ClassCoInstaller_Register", loaded)));
    }
};
} // namespace

TEST_F (CoInstallerLoad, ForgetsItsFileNameWhenUnloadedAndRegistersNothingThen)
{
    auto dllMain = exported<LoadEntry> ("DllMain");
    ASSERT_NE (dllMain, nullptr);

    run ("Register", classA);
    EXPECT_EQ (get (classA), ownList);

    EXPECT_TRUE (dllMain (instanceOf (module), DLL_PROCESS_DETACH, nullptr));
    run ("Register", classB);
    EXPECT_EQ (get (classB), std::nullopt);
    run ("Unregister", classA);
    EXPECT_EQ (get (classA), ownList);

    // Thread notifications change nothing; only loading again brings the name back.
    EXPECT_TRUE (dllMain (instanceOf (module), DLL_THREAD_ATTACH, nullptr));
    run ("Register", classB);
    EXPECT_EQ (get (classB), std::nullopt);

    EXPECT_TRUE (dllMain (instanceOf (module), DLL_PROCESS_ATTACH, nullptr));
    run ("Register", classB);
    EXPECT_EQ (get (classB), ownList);
}

TEST_F (CoInstallerLoad, RefusesToLoadWhenItsPathDoesNotFitItsBuffer)
{
    // A path of more than 259 characters would be cut, and a cut path names another file.
    auto longFolder = folder;
    while (longFolder.string().size() < 300)
        longFolder /= std::string (50, 'd');
    std::filesystem::create_directories (longFolder);
    const auto copy = longFolder / "QuorlanUsbMidiCoinstaller.dll";
    std::filesystem::copy_file (TARVELL_COINSTALLER_PATH, copy);

    HMODULE loaded = LoadLibraryA (copy.string().c_str());
    ASSERT_NE (loaded, nullptr);
    auto dllMain = exported<LoadEntry> ("DllMain", loaded);
    ASSERT_NE (dllMain, nullptr);
    EXPECT_FALSE (dllMain (instanceOf (loaded), DLL_PROCESS_ATTACH, nullptr));

    run ("Register", classA, loaded);
    EXPECT_EQ (get (classA), std::nullopt);
}
