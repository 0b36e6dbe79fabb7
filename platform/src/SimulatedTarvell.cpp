/*
 * Plays a synthesizer at the far end of a MIDI connection. Incoming bytes are split into SysEx and
 * channel messages, which change the current patch in a bank or ask for an answer; answers are cut
 * into events and handed to `sendEvent`. A parameter table read at construction links controller
 * and NRPN numbers to program bytes, and panel moves use it the other way round, storing a value
 * and then sending its messages. The entry points take `mutex`, while helpers such as `apply`,
 * `emit` and `dumpLocked` take no lock and rely on their caller's.
 */
#include "platform/SimulatedTarvell.h"

#include "platform/src/BoundedFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef TARVELL_PLATFORM_SOURCE_DIR
    // With this empty fallback and no TARVELL_SOURCE_DIR, the table is looked for at
    // `/resources/parameters.xml`.
    #define TARVELL_PLATFORM_SOURCE_DIR ""
#endif

namespace tarvell::sim
{
namespace
{
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Opens every dump and channel reply built here, and must open each request for `handleSysex` to
// look at it.
const std::uint8_t header[] = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01 };
// 8064, that is NRPN 63:0, in the form `handleController` computes from the two halves.
constexpr int patchStepNrpn = 63 * 128;
// How much of an incoming SysEx message is kept. A longer one is still read to its end but then
// ignored, so an endless message cannot grow the buffer.
constexpr std::size_t sysexLimit = 8192;
// 4,194,304 bytes; the "4 MB" given in `loadTable` must follow any change.
constexpr std::uintmax_t largestParameterTable = 4u << 20;
// 31250 baud, ten bits a byte.
constexpr auto dinByteTime = std::chrono::microseconds (320);

// One pass that never looks at its own output: `&amp;lt;` becomes `&lt;`, not `<`. Any other
// entity, numeric ones included, is copied as it stands.
std::string decodeEntities (const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {
        { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' }
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& [entity, c] : entities)
                if (text.compare (i, std::strlen (entity), entity) == 0)
                {
                    out += c;
                    // One less than the entity's length, as the loop's own `++i` takes the last
                    // step.
                    i += std::strlen (entity) - 1;
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += text[i];
    }
    return out;
}

/** The attributes of one element's start tag (the text between '<name' and '>'). */
std::map<std::string, std::string> attributesOf (const std::string& tag)
{
    std::map<std::string, std::string> result;
    std::size_t pos = 0;
    while (pos < tag.size())
    {
        const auto equals = tag.find ('=', pos);
        if (equals == std::string::npos || equals + 1 >= tag.size())
            break;
        // The name is found backwards from the equals sign. In `cc="74" min="0"` the second search
        // meets `=` at 11 and the blank at 7, so the name starts at 8. A malformed attribute ends
        // the scan and keeps those before it.
        auto nameStart = tag.find_last_of (" \t\r\n", equals);
        nameStart = nameStart == std::string::npos ? pos : nameStart + 1;
        const char quote = tag[equals + 1];
        if (quote != '"' && quote != '\'')
            break;
        const auto close = tag.find (quote, equals + 2);
        if (close == std::string::npos)
            break;
        result[tag.substr (nameStart, equals - nameStart)] =
            decodeEntities (tag.substr (equals + 2, close - equals - 2));
        pos = close + 1;
    }
    return result;
}

// On failure `value` is left alone, so an optional attribute keeps the default in its
// `Definition`. The bound of 100000 keeps sums such as `midiStart + midiRange` far from overflow.
bool readInt (const std::map<std::string, std::string>& attributes, const char* name, int& value)
{
    const auto found = attributes.find (name);
    if (found == attributes.end())
        return false;
    char* end = nullptr;
    const long number = std::strtol (found->second.c_str(), &end, 10);
    if (end == found->second.c_str() || number < -100000 || number > 100000)
        return false;
    value = static_cast<int> (number);
    return true;
}
} // namespace

// The table must come first, because `fillBank` derives the patch values from its definitions.
SimulatedTarvell::SimulatedTarvell (const std::string& parameterTable)
{
    loadTable (parameterTable.empty() ? defaultParameterTable() : parameterTable);
    fillBank();
}

std::string SimulatedTarvell::defaultParameterTable()
{
    const char* source = std::getenv ("TARVELL_SOURCE_DIR");
    const std::string folder =
        source != nullptr && *source != 0 ? source : TARVELL_PLATFORM_SOURCE_DIR;
    return folder + "/resources/parameters.xml";
}

void SimulatedTarvell::loadTable (const std::string& path)
{
    using platform::detail::BoundedFile;
    // The real table is about 200 kB; a table many times that is no table of this synthesizer.
    const auto file = platform::detail::readBoundedFile (path, largestParameterTable, "4 MB");
    if (file.outcome == BoundedFile::Outcome::missing)
    {
        std::fprintf (stderr, "[stand-in] simulated synthesizer: no parameter table at %s\n",
                      path.c_str());
        return;
    }
    if (file.outcome != BoundedFile::Outcome::read)
    {
        std::fprintf (stderr, "[stand-in] simulated synthesizer: parameter table %s not read: %s\n",
                      path.c_str(), file.refusal.c_str());
        return;
    }
    const auto& text = file.text;

    // Counts the definitions per program byte. Whether a byte is shared is known only after the
    // whole table has been read, hence the second loop below.
    std::map<int, int> perOffset;
    // The trailing blank keeps `<parameters>` from matching; the 11 used below is the length of
    // this search text.
    for (std::size_t pos = text.find ("<parameter "); pos != std::string::npos;
         pos = text.find ("<parameter ", pos + 1))
    {
        const auto end = text.find ('>', pos);
        if (end == std::string::npos)
            break;
        const auto attributes = attributesOf (text.substr (pos + 11, end - pos - 11));
        Definition d;
        const auto name = attributes.find ("name");
        if (name == attributes.end() || !readInt (attributes, "cc", d.cc)
            || !readInt (attributes, "midiStart", d.midiStart)
            || !readInt (attributes, "midiRange", d.midiRange))
            continue;
        d.name = name->second;
        readInt (attributes, "min", d.min);
        readInt (attributes, "progStart", d.progStart);
        readInt (attributes, "progRange", d.progRange);
        // A definition without a usable offset stays in the list with -1: it still matches its
        // controller, but no patch byte is written for it.
        if (!readInt (attributes, "progOffset", d.offset) || d.offset < firstProgramOffset
            || d.offset > lastProgramOffset)
            d.offset = -1;
        if (d.offset >= 0)
            ++perOffset[d.offset];
        definitions.push_back (d);
    }
    for (auto& d : definitions)
        d.shared = d.offset >= 0 && perOffset[d.offset] > 1;
    if (definitions.empty())
        std::fprintf (stderr,
                      "[stand-in] simulated synthesizer: parameter table %s not read: it defines "
                      "no parameter\n",
                      path.c_str());
}

void SimulatedTarvell::fillBank()
{
    bank.assign (programCount, {});
    names.clear();
    // Every patch gets a name and, for each parameter, a value inside its window.
    for (int program = 0; program < programCount; ++program)
    {
        // Sixteen characters, the most a dump carries, and the terminating zero.
        char name[17];
        std::snprintf (name, sizeof (name), "Simulated %03d", program + 1);
        names.emplace_back (name);
        // `store` writes into the current program, so the loop moves it along and resets it to 0
        // at the end.
        currentProgram = program;
        // The modulus keeps the value in its window: program 3, offset 100 and a `midiRange` of
        // 127 give (21 + 100) % 128 = 121 above `midiStart`. A range of -1 would divide by zero,
        // hence the test for negative ranges.
        for (const auto& d : definitions)
            if (d.offset >= 0 && d.midiRange >= 0)
                store (d, d.midiStart + (program * 7 + d.offset) % (d.midiRange + 1));
    }
    currentProgram = 0;
}

// Expects `d.offset` to be valid and `midiValue` to lie in the definition's window; the callers
// check both.
void SimulatedTarvell::store (const Definition& d, int midiValue)
{
    auto& byte =
        bank[static_cast<std::size_t> (currentProgram)][static_cast<std::size_t> (d.offset)];
    // The parameter's own value, counted from `min`. Only shared bytes use it; an unshared byte
    // takes the MIDI value itself, so 200 is kept as 72.
    const int value = d.min + midiValue - d.midiStart;
    if (!d.shared)
    {
        // The dump carries 7-bit bytes; a 14-bit value keeps its low seven bits.
        byte = static_cast<std::uint8_t> (midiValue & 0x7F);
        return;
    }
    // Bit fields of a shared byte, as the editor reads them back.
    if (d.name == "VocalTune Insert")
        byte = static_cast<std::uint8_t> ((byte & ~0x60) | ((value & 3) << 5));
    else if (d.name == "VocalTune Mode")
        byte = static_cast<std::uint8_t> ((byte & ~3) | (value & 3));
    else
    {
        // The length is kept as one less than its value; other fields are kept unchanged.
        const int field = d.name == "Arpeggiator Length" ? value - 1 : value;
        // Both clamps keep the shifts below defined whatever numbers the table holds.
        const int bits = std::max (0, std::min (d.progRange, 8));
        const int start = std::max (0, std::min (d.progStart, 7));
        // With `progStart` 2 and `progRange` 3 the mask is 0x1C, and a value of 5 is stored as
        // 0x14. Bits outside the mask belong to other parameters and are kept.
        const int mask = ((1 << bits) - 1) << start & 0x7F;
        byte = static_cast<std::uint8_t> ((byte & ~mask) | ((field << start) & mask));
    }
}

// The parser's state lives in members, so a message may be spread over several calls or several
// messages may come in one.
void SimulatedTarvell::receive (const Bytes& bytes)
{
    std::lock_guard held (mutex);
    record.insert (record.end(), bytes.begin(), bytes.end());
    // Sent before any new byte is parsed, so the garbage reaches the host ahead of the answer to
    // these bytes.
    if (!heldGarbage.empty())
    {
        emitCut (heldGarbage);
        heldGarbage.clear();
    }
    for (const auto b : bytes)
    {
        if (b >= 0xF8)
            continue; // real-time bytes may come anywhere
        // A new start drops an unfinished SysEx message without handling it.
        if (b == 0xF0)
        {
            inSysex = true;
            sysexOverflow = false;
            sysex.assign (1, b);
            continue;
        }
        if (inSysex)
        {
            if (b == 0xF7)
            {
                inSysex = false;
                // The closing byte is kept because `handleSysex` checks the length of the whole
                // message.
                sysex.push_back (b);
                if (!sysexOverflow)
                    handleSysex (sysex);
                sysex.clear();
            }
            else if (b >= 0x80)
            {
                inSysex = false; // a status byte ends an unfinished SysEx message
                sysex.clear();
            }
            else if (sysex.size() < sysexLimit)
                sysex.push_back (b);
            else
                sysexOverflow = true;
            // Data bytes and the closing F7 are used up here. Any other status byte that broke off
            // the message goes on below, where it starts a message of its own.
            if (inSysex || b == 0xF7)
                continue;
        }
        if (b >= 0x80)
        {
            // Only channel messages set a running status. After a system message it is 0, and the
            // data bytes that follow are dropped.
            runningStatus = b < 0xF0 ? b : 0;
            pending.assign (1, b);
            continue;
        }
        if (runningStatus == 0)
            continue; // a data byte without status
        // Running status: `B0 63 01 62 02` gives two controller messages, the second starting with
        // the remembered B0.
        if (pending.empty())
            pending.assign (1, runningStatus);
        pending.push_back (b);
        const auto kind = runningStatus & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        const std::size_t length = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
        if (pending.size() == length)
        {
            handleMessage (pending);
            pending.clear();
        }
    }
    // A waiter can go on only once this call releases the lock, so it finds the bytes recorded and
    // their effects on the patch already in place.
    receivedChanged.notify_all();
}

void SimulatedTarvell::handleMessage (const Bytes& message)
{
    if ((message[0] & 0x0F) != midiChannel)
        return;
    switch (message[0] & 0xF0)
    {
        case 0xB0:
            handleController (message[1], message[2]);
            break;
        case 0xC0:
            // A program change selects silently; only `stepPatch` sends a dump along with the
            // change.
            currentProgram = message[1] % programCount;
            break;
        default:
            break;
    }
}

// Follows the NRPN sequence across messages. A `break` hands the message to `apply` as a plain
// controller, so 6 and 38 are ordinary controllers while no NRPN is fully selected.
void SimulatedTarvell::handleController (int controller, int value)
{
    switch (controller)
    {
        case 99:
            // Forgetting `dataMsb` keeps the high half sent for the previous number from joining
            // the next value.
            nrpnMsb = value, dataMsb = -1, rpnSelected = false;
            return;
        case 98:
            nrpnLsb = value, dataMsb = -1, rpnSelected = false;
            return;
        case 101:
        case 100:
            // While an RPN is selected, data entry must not write to the NRPN chosen earlier.
            rpnSelected = true;
            return;
        case 6:
            if (rpnSelected || nrpnMsb < 0 || nrpnLsb < 0)
                break;
            if (nrpnMsb * 128 + nrpnLsb == patchStepNrpn)
            {
                // 2 steps up and 0 steps down; other values do nothing and are not kept as a high
                // half.
                if (value == 2 || value == 0)
                    stepPatch (value == 2);
                return;
            }
            dataMsb = value;
            return;
        case 38:
            // With 99=4, 98=3, 6=1 and 38=5 this applies value 133 to number 1515. The 1000 keeps
            // NRPN numbers apart from plain controllers, which end at 127.
            if (rpnSelected || nrpnMsb < 0 || nrpnLsb < 0)
                break;
            // A 7-bit value comes on controller 38 alone, a 14-bit one as 6 then 38.
            apply (1000 + nrpnMsb * 128 + nrpnLsb, dataMsb >= 0 ? dataMsb * 128 + value : value);
            dataMsb = -1;
            return;
        default:
            break;
    }
    apply (controller, value);
}

// Several definitions may share a controller, each with its own window of values. The first whose
// window holds the value takes it, and a value in no window is ignored.
void SimulatedTarvell::apply (int controller, int midiValue)
{
    for (const auto& d : definitions)
    {
        if (d.cc != controller || midiValue < d.midiStart || midiValue > d.midiStart + d.midiRange)
            continue;
        if (d.offset >= 0)
            store (d, midiValue);
        return;
    }
}

void SimulatedTarvell::stepPatch (bool up)
{
    // Adding `programCount - 1` steps back without going negative, so down from 0 leads to the
    // last program.
    currentProgram = (currentProgram + (up ? 1 : programCount - 1)) % programCount;
    answer ({ { static_cast<std::uint8_t> (0xC0 | midiChannel),
                static_cast<std::uint8_t> (currentProgram) },
              dumpLocked() });
}

void SimulatedTarvell::handleSysex (const Bytes& message)
{
    if (message.size() != 14
        || !std::equal (std::begin (header), std::end (header), message.begin()))
        return;
    switch (message[7])
    {
        // Byte 7 tells which request it is; the bytes around it are not checked.
        case 0x40:
            answer ({ dumpLocked() });
            break;
        case 0x60:
        {
            // The channel reply in its 15-byte form, the channel in byte 13.
            Bytes reply (std::begin (header), std::end (header));
            reply.insert (reply.end(), { 0x7F, 0x20, 0x01, 0x00, 0x2A, 0x00, 0x00,
                                         static_cast<std::uint8_t> (midiChannel & 0x7F), 0xF7 });
            answer ({ reply });
            break;
        }
        default:
            break;
    }
}

// Only replies pass through here. Panel moves and directly sent messages go straight to `emit`, so
// dropped replies and cut dumps do not affect them.
void SimulatedTarvell::answer (std::vector<Bytes> messages)
{
    if (repliesToDrop > 0)
    {
        // One count swallows the whole answer, both messages of a patch step included, and leaves
        // a pending truncation waiting for the next dump.
        --repliesToDrop;
        return;
    }
    for (auto& m : messages)
    {
        // A dump is recognised by its size alone.
        if (m.size() == dumpSize && truncateLength >= 0)
        {
            // A length of 10 with termination sends 11 bytes. Setting the length back to -1 below
            // makes the cut happen once.
            m.resize (std::min<std::size_t> (m.size(), static_cast<std::size_t> (truncateLength)));
            if (truncateTerminate)
                m.push_back (0xF7);
            truncateLength = -1;
        }
    }
    emit (messages);
}

void SimulatedTarvell::emit (const std::vector<Bytes>& messages)
{
    // Called with the lock held; the machine's own lock comes after it, never before.
    if (framing == Framing::packedMessages)
    {
        // Messages are joined before cutting, so one event may hold the end of one message and the
        // start of the next.
        Bytes all;
        for (const auto& m : messages)
            all.insert (all.end(), m.begin(), m.end());
        emitCut (all);
        return;
    }

    for (const auto& m : messages)
    {
        // A USB MIDI event carries a short message whole.
        const bool shortMessage = !m.empty() && m.front() != 0xF0 && m.size() <= 3;
        // Such a message stays whole even if `maxEventBytes` is smaller than its length.
        if (shortMessage && framing == Framing::wholeMessages)
            emitEvent (m);
        else
            emitCut (m);
    }
}

void SimulatedTarvell::emitCut (const Bytes& bytes)
{
    const auto size = static_cast<std::size_t> (maxEventBytes);
    // Ten bytes with a limit of 4 go out as 4, 4 and 2. A step of 0 would never end, which is why
    // `setMaxEventBytes` allows no less than 1.
    for (std::size_t start = 0; start < bytes.size(); start += size)
        emitEvent (
            Bytes (bytes.begin() + static_cast<long> (start),
                   bytes.begin() + static_cast<long> (std::min (bytes.size(), start + size))));
}

void SimulatedTarvell::emitEvent (Bytes event)
{
    auto readyAt = Clock::now();
    // An event is ready when its last byte has crossed the cable, and it starts only after the one
    // before. Two 3-byte events sent at once on an idle cable are ready after 960 and 1920
    // microseconds.
    if (dinPacing)
        readyAt = std::max (readyAt, lastReady) + dinByteTime * static_cast<int> (event.size());

    // Bytes that never leave the synthesizer (its cable pulled) take no time on the cable.
    if (sendEvent (std::move (event), readyAt) && dinPacing)
        lastReady = readyAt;
}

Bytes SimulatedTarvell::dumpLocked() const
{
    // Bytes not set below stay 0, including the rest of a short name. Text and patch bytes are
    // masked to seven bits, so none can pass for a status byte inside the message.
    Bytes dump (dumpSize, 0);
    std::copy (std::begin (header), std::end (header), dump.begin());
    dump[6] = 0x7F;
    dump[7] = 0x01;
    dump[8] = 0x00;
    dump[10] = static_cast<std::uint8_t> (currentProgram & 0x7F);
    const auto& name = names[static_cast<std::size_t> (currentProgram)];
    for (std::size_t i = 0; i < 16 && i < name.size(); ++i)
        dump[15 + i] = static_cast<std::uint8_t> (name[i] & 0x7F);
    const auto& patch = bank[static_cast<std::size_t> (currentProgram)];
    for (int offset = firstProgramOffset; offset <= lastProgramOffset; ++offset)
        dump[static_cast<std::size_t> (34 + offset - firstProgramOffset)] =
            patch[static_cast<std::size_t> (offset)] & 0x7F;
    dump[dumpSize - 1] = 0xF7;
    return dump;
}

int SimulatedTarvell::channel() const
{
    std::lock_guard held (mutex);
    return midiChannel;
}

void SimulatedTarvell::setChannel (int channel)
{
    std::lock_guard held (mutex);
    // Channels count from 0 and wrap, so 16 becomes 0.
    midiChannel = channel & 0x0F;
}

int SimulatedTarvell::program() const
{
    std::lock_guard held (mutex);
    return currentProgram;
}

std::string SimulatedTarvell::patchName() const
{
    std::lock_guard held (mutex);
    return names[static_cast<std::size_t> (currentProgram)];
}

void SimulatedTarvell::setPatchName (const std::string& name)
{
    std::lock_guard held (mutex);
    // Cut to the 16 characters that fit in a dump.
    names[static_cast<std::size_t> (currentProgram)] = name.substr (0, 16);
}

int SimulatedTarvell::programByte (int offset) const
{
    std::lock_guard held (mutex);
    if (offset < firstProgramOffset || offset > lastProgramOffset)
        return -1;
    return bank[static_cast<std::size_t> (currentProgram)][static_cast<std::size_t> (offset)];
}

// Changes the patch without telling the host, unlike a panel move; an offset outside the program
// range is ignored.
void SimulatedTarvell::setProgramByte (int offset, int value)
{
    std::lock_guard held (mutex);
    if (offset >= firstProgramOffset && offset <= lastProgramOffset)
        bank[static_cast<std::size_t> (currentProgram)][static_cast<std::size_t> (offset)] =
            static_cast<std::uint8_t> (value & 0x7F);
}

Bytes SimulatedTarvell::patchDump() const
{
    std::lock_guard held (mutex);
    return dumpLocked();
}

// Zero means that the table gave no usable definition, for instance because it was not found.
int SimulatedTarvell::parameterCount() const
{
    std::lock_guard held (mutex);
    return static_cast<int> (definitions.size());
}

void SimulatedTarvell::setDinPacing (bool enabled)
{
    std::lock_guard held (mutex);
    dinPacing = enabled;
}

// The moment the last event accepted under pacing is complete; it may lie in the future.
std::chrono::steady_clock::time_point SimulatedTarvell::lastPacedByteAt() const
{
    std::lock_guard held (mutex);
    return lastReady;
}

void SimulatedTarvell::setMaxEventBytes (int bytes)
{
    std::lock_guard held (mutex);
    maxEventBytes = std::max (1, std::min (bytes, 12));
}

void SimulatedTarvell::setFraming (Framing newFraming)
{
    std::lock_guard held (mutex);
    framing = newFraming;
}

bool SimulatedTarvell::movePanelControl (const std::string& parameterName, int value)
{
    return movePanelControls ({ { parameterName, value } }) == 1;
}

// All moves are gathered first and sent under one lock, so packed framing can join them and no
// answer slips in between. Unknown names are skipped and not counted.
int SimulatedTarvell::movePanelControls (const std::vector<std::pair<std::string, int>>& moves)
{
    std::lock_guard held (mutex);
    std::vector<Bytes> messages;
    int moved = 0;
    for (const auto& [name, value] : moves)
        if (panelMessages (name, value, messages))
            ++moved;
    emit (messages);
    return moved;
}

bool SimulatedTarvell::panelMessages (const std::string& parameterName, int value,
                                      std::vector<Bytes>& messages)
{
    for (const auto& d : definitions)
    {
        if (d.name != parameterName)
            continue;
        // The reverse of the conversion in `store`, clamped to the window: `min` -64, `midiStart`
        // 0 and a value of 10 give 74.
        const int midiValue = std::max (
            d.midiStart, std::min (d.midiStart + value - d.min, d.midiStart + d.midiRange));
        // The patch changes before the messages leave, so a dump requested in answer to them
        // already holds the new value.
        if (d.offset >= 0)
            store (d, midiValue);
        const auto status = static_cast<std::uint8_t> (0xB0 | midiChannel);
        const auto b = [] (int v) { return static_cast<std::uint8_t> (v & 0x7F); };
        if (d.cc < 1000)
        {
            messages.push_back ({ status, b (d.cc), b (midiValue) });
            return true;
        }
        // The number, then a 7-bit value on controller 38 alone; the tweak selectors
        // (NRPN 4:0 ... 4:7) and 14-bit values come as 6 (the high bits) and then 38.
        const int number = d.cc - 1000;
        messages.push_back ({ status, 99, b (number / 128) });
        messages.push_back ({ status, 98, b (number % 128) });
        const bool tweakSelector = number >= 4 * 128 && number <= 4 * 128 + 7;
        // The top of the window decides, not the value itself. With `cc` 1300 and a window up to
        // 255, 200 goes out as 99=2, 98=44, 6=1, 38=72, and a value of 5 still sends 6=0.
        if (tweakSelector || d.midiStart + d.midiRange > 127)
            messages.push_back ({ status, 6, b (midiValue / 128) });
        messages.push_back ({ status, 38, b (midiValue % 128) });
        return true;
    }
    return false;
}

// The bytes are neither checked nor applied to the patch; only the framing rules shape them.
void SimulatedTarvell::sendMessage (const Bytes& message)
{
    std::lock_guard held (mutex);
    emit ({ message });
}

void SimulatedTarvell::dropReplies (int count)
{
    std::lock_guard held (mutex);
    repliesToDrop = std::max (0, count);
}

void SimulatedTarvell::sendGarbage (const Bytes& bytes)
{
    std::lock_guard held (mutex);
    // Garbage is no message: it goes out cut like a SysEx message.
    emitCut (bytes);
}

void SimulatedTarvell::sendGarbageWhenAddressed (const Bytes& bytes)
{
    std::lock_guard held (mutex);
    // Repeated calls add up; the whole lot leaves with the next `receive`.
    heldGarbage.insert (heldGarbage.end(), bytes.begin(), bytes.end());
}

void SimulatedTarvell::truncateNextDump (int length, bool terminate)
{
    std::lock_guard held (mutex);
    // A negative length counts as 0, because -1 in this field means that no cut is wanted.
    truncateLength = std::max (0, length);
    truncateTerminate = terminate;
}

void SimulatedTarvell::sendOversizeSysex (std::size_t length)
{
    std::lock_guard held (mutex);
    // At least 9 bytes, so that the fixed bytes up to index 8 fit. The filler is a plain data
    // byte, which cannot end the message early.
    Bytes message (std::max<std::size_t> (length, 9), 0x11);
    std::copy (std::begin (header), std::end (header), message.begin());
    message[6] = 0x7F;
    message[7] = 0x01;
    message[8] = 0x00;
    message.back() = 0xF7;
    emit ({ message });
}

Bytes SimulatedTarvell::received() const
{
    std::lock_guard held (mutex);
    return record;
}

void SimulatedTarvell::clearReceived()
{
    std::lock_guard held (mutex);
    // Only the record is emptied; a message received halfway is still completed by later bytes.
    record.clear();
}

bool SimulatedTarvell::waitForReceived (const std::function<bool (const Bytes&)>& condition,
                                        std::chrono::milliseconds timeout) const
{
    std::unique_lock held (mutex);
    // The condition is tested before waiting, so bytes already recorded count. It runs with the
    // lock held and must not call back into methods that take it.
    return receivedChanged.wait_for (held, timeout, [&] { return condition (record); });
}
} // namespace tarvell::sim
