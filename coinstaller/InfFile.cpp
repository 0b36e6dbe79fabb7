#include "coinstaller/InfFile.h"

#include "coinstaller/InfMatch.h"
#include "platform/Win32.h"

namespace coinstaller
{

bool infFileNamesCoInstaller (const char* infPath, std::string_view ownFileName)
{
    if (infPath == nullptr || infPath[0] == 0 || ownFileName.empty())
        return false;

    char value[MAX_PATH] = {};
    const DWORD length = GetPrivateProfileStringA (infSection, infKey, infMissingValue, value,
                                                   sizeof (value), infPath);

    // The reader returns the buffer size less one when it had to cut the value.
    const bool cut = length >= sizeof (value) - 1;
    const std::string_view text (value, cut ? sizeof (value) - 1 : length);

    return infValueNamesFile (text, ownFileName, cut);
}

} // namespace coinstaller
