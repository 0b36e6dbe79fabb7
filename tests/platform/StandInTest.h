#pragma once

// A fixture for tests of the stand-in: each test gets its own empty registry store in a
// temporary folder, and ends with a check that it left no handle or window open and closed
// nothing twice.

#include "platform/StandIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tarvell::test
{
class StandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per process: several checkouts may run their suites on one machine at once.
        folder = std::filesystem::path (::testing::TempDir())
                 / ("standin-" + std::to_string (static_cast<long> (getpid())))
                 / (std::string (info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all (folder);
        std::filesystem::create_directories (folder);
        storeFile = (folder / "registry.txt").string();
        setenv ("TARVELL_REGISTRY", storeFile.c_str(), 1);
        platform::reloadRegistry();
        platform::takeHandleFaults();
        checkpoint = platform::handleCheckpoint();
    }

    void TearDown() override
    {
        EXPECT_THAT (platform::handlesOpenSince (checkpoint), ::testing::IsEmpty());
        EXPECT_THAT (platform::windowsCreatedSince (checkpoint), ::testing::IsEmpty());
        EXPECT_THAT (platform::takeHandleFaults(), ::testing::IsEmpty());
    }

    std::filesystem::path folder;
    std::string storeFile;
    std::uint64_t checkpoint = 0;
};
} // namespace tarvell::test
