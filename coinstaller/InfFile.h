#pragma once

#include <string_view>

namespace coinstaller
{

/** True when the driver INF file at `infPath` names `ownFileName` as its class co-installer:
    the key "UseClassCoInstaller" of its section "CustomClassCoInstaller", read with the
    system's profile reader, holds that file name (see infValueNamesFile).
*/
bool infFileNamesCoInstaller (const char* infPath, std::string_view ownFileName);

} // namespace coinstaller
