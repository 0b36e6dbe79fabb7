#pragma once

#include <string_view>

namespace coinstaller
{

/** Where a driver's INF names the class co-installer it relies on. */
constexpr const char* infSection = "CustomClassCoInstaller";
constexpr const char* infKey = "UseClassCoInstaller";

/** What the profile reader returns when the key is missing; it matches no file name. */
constexpr const char* infMissingValue = "NULL";

/** True when the INF value read for the co-installer key names `ownFileName`. File names
    compare without regard to ASCII case. The value is taken as INF text: blanks around it, a
    trailing ";" comment and enclosing double quotes are not part of the name. An empty own
    name (the library's path is unknown) matches nothing. When the reader had to cut the value
    (`valueWasCut`), only a name that ends inside the text read (before a ";" or a closing
    quote) can match, since the rest of a bare name is unknown.
*/
bool infValueNamesFile (std::string_view value, std::string_view ownFileName,
                        bool valueWasCut = false);

} // namespace coinstaller
