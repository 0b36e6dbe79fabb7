#pragma once

// Paths of the build machine as a program under wine names them.

#include <string>

namespace tarvell::test
{
/** The host's absolute path `hostPath` (as the build passes it in) seen from Windows: wine
    maps the host's root folder to drive Z:. */
inline std::string windowsPathOf (const std::string& hostPath)
{
    std::string path = "Z:" + hostPath;
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
} // namespace tarvell::test
