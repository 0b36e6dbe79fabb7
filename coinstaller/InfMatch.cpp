#include "coinstaller/InfMatch.h"

#include "coinstaller/CoInstallerList.h"

namespace coinstaller
{

namespace
{
bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed (std::string_view text)
{
    while (!text.empty() && isBlank (text.front()))
        text.remove_prefix (1);

    while (!text.empty() && isBlank (text.back()))
        text.remove_suffix (1);

    return text;
}

// The name in an INF value, and whether something after it (a closing quote or a comment)
// shows that the name is complete.
std::string_view nameInValue (std::string_view value, bool& closed)
{
    value = trimmed (value);

    if (!value.empty() && value.front() == '"')
    {
        const auto close = value.find ('"', 1);
        closed = close != std::string_view::npos;
        return closed ? value.substr (1, close - 1) : std::string_view();
    }

    const auto comment = value.find (';');
    closed = comment != std::string_view::npos;
    return trimmed (value.substr (0, comment));
}
} // namespace

bool infValueNamesFile (std::string_view value, std::string_view ownFileName, bool valueWasCut)
{
    bool closed = false;
    const auto name = nameInValue (value, closed);

    return !ownFileName.empty() && (closed || !valueWasCut)
           && equalsIgnoringCase (name, ownFileName);
}

} // namespace coinstaller
