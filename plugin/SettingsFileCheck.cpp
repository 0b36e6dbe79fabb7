/*
 * Decides whether a settings file may go to the framework's reader, and renames the standalone
 * wrapper's file when it may not. whyNotReadable() checks the file's type, then its size, then
 * hands the bytes to a scanner that follows tags without building a tree. The first failed check
 * ends the work, and its reason travels up as text, where an empty string means acceptable.
 */
#include "plugin/SettingsFileCheck.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <fstream>
#include <string>

namespace SettingsFileCheck
{
namespace
{
// These are XML's four white-space characters; std::isspace would depend on the locale and is
// undefined for negative char values.
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** The nesting and the shape of an XML text, scanned once from left to right: one list with
    nothing but comments, declarations and white space around it. */
juce::String whyNotASettingsList (const std::string& text)
{
    // Searching backwards from position 0 tests the start of the text only. An unskipped
    // byte-order mark would count as text outside the list.
    std::size_t at = text.rfind ("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // Elements open at `at`; tags are counted, not matched by name.
    int depth = 0;
    bool listSeen = false;
    const auto skipPast = [&] (const char* end) -> bool
    {
        const auto found = text.find (end, at);
        if (found == std::string::npos)
            return false;
        at = found + std::strlen (end);
        return true;
    };

    while (at < text.size())
    {
        if (text[at] != '<')
        {
            if (depth == 0 && !isSpace (text[at]))
                return "it holds text outside its settings list";
            ++at;
            continue;
        }
        if (text.compare (at, 4, "<!--") == 0)
        {
            if (!skipPast ("-->"))
                return "it ends inside a comment";
            continue;
        }
        if (text.compare (at, 2, "<?") == 0)
        {
            if (!skipPast ("?>"))
                return "it ends inside a declaration";
            continue;
        }
        // Outside an element this does not match, so the section falls through to the "<!" refusal
        // below. That test must stay after the comment and text-section tests, whose openings also
        // begin with "<!".
        if (text.compare (at, 9, "<![CDATA[") == 0 && depth > 0)
        {
            if (!skipPast ("]]>"))
                return "it ends inside a text section";
            continue;
        }
        if (text.compare (at, 2, "<!") == 0)
            return "it holds a document type, which a settings list never has";
        // In "<a/><b/>" the first tag leaves the depth at 0 with the list seen, so the second is
        // refused here.
        if (depth == 0 && listSeen)
            return "it holds more after its settings list";

        const bool closing = text.compare (at, 2, "</") == 0;
        // The end of the tag, past attribute values that may hold a '>'.
        char quote = 0;
        std::size_t end = at + 1;
        for (; end < text.size(); ++end)
        {
            if (quote != 0)
                quote = text[end] == quote ? 0 : quote;
            else if (text[end] == '"' || text[end] == '\'')
                quote = text[end];
            else if (text[end] == '>')
                break;
        }
        // Reached without a '>' or with a quote left open, as the loop then runs to the end of the
        // text.
        if (end >= text.size())
            return "it ends inside a tag";

        if (closing)
        {
            if (--depth < 0)
                return "it closes an element that was never opened";
        }
        else if (text[end - 1] != '/')
        {
            // A self-closing tag skips this and leaves the depth alone. Sixteen open elements
            // pass; the seventeenth is refused.
            if (++depth > deepestNesting)
                return "it is nested deeper than " + juce::String (deepestNesting) + " levels";
        }
        listSeen = true;
        at = end + 1;
    }
    if (depth > 0)
        return "it ends inside its settings list";
    // An empty file ends up here, so it is refused, unlike a missing one.
    if (!listSeen)
        return "it holds no settings list";
    return {};
}
} // namespace

std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

juce::String whyNotReadable (const juce::File& file)
{
    const auto path = pathOf (file);
    std::error_code error;
    // Links are followed, so a link to a regular file passes and a dangling one counts as missing.
    // A status that cannot be determined is reported as not regular.
    const auto status = std::filesystem::status (path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    if (status.type() != std::filesystem::file_type::regular)
        return "it is not a regular file";
    // On failure file_size gives the largest uintmax_t, so an unknown size is refused as well.
    if (std::filesystem::file_size (path, error) > (std::uintmax_t) largestFile)
        return "it is larger than 1 MB";

    std::ifstream in (path, std::ios::binary);
    if (!in)
        return "it cannot be opened";
    // Bounded again while reading: the file may have grown since its size was read.
    std::string text ((std::size_t) largestFile + 1, '\0');
    // A shorter file sets the stream's fail bit, which is expected; gcount() tells how much
    // arrived. 1048576 bytes pass, and the extra byte reveals a longer file.
    in.read (text.data(), (std::streamsize) text.size());
    text.resize ((std::size_t) in.gcount());
    if ((juce::int64) text.size() > largestFile)
        return "it is larger than 1 MB";
    return whyNotASettingsList (text);
}

juce::File wrapperSettingsFile (const juce::String& applicationName)
{
    // As the framework's standalone application describes its file.
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    // Must name the folder the wrapper uses, or the check would look at a different file.
    options.folderName = "~/.config";
#endif
    return options.getDefaultFile();
}

void setAsideUnreadableWrapperSettings (const juce::String& applicationName)
{
    const auto file = wrapperSettingsFile (applicationName);
    const auto reason = whyNotReadable (file);
    if (reason.isEmpty())
        return;

    // A free name matters because rename may replace an existing target, which would lose a file
    // kept earlier.
    const auto kept =
        file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false);
    std::error_code error;
    // With the error code a failed move does not throw; it only changes the message below.
    std::filesystem::rename (pathOf (file), pathOf (kept), error);
    juce::Logger::outputDebugString (
        "Settings file \"" + file.getFullPathName() + "\" not read (" + reason
        + "): starting with the default settings; "
        + (error ? "it could not be moved aside (" + juce::String (error.message()) + ")"
                 : "the file is kept as \"" + kept.getFullPathName() + "\""));
}
} // namespace SettingsFileCheck
