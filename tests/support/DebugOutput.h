#pragma once

// The debugger output as tests see it. On this platform the framework's logger writes each
// message and its line end to the standard error stream; the platform stand-in's
// OutputDebugString hands each call's text to a hook instead (StandInDebugOutput.h takes those
// too). Both arrive here, in order, from any thread.

#include <algorithm>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>
#include <vector>

namespace tarvell::test
{
/** Collects the debugger output while it lives: what is written to std::cerr, and every text
    handed over through add(). */
class DebugOutputCapture
{
public:
    DebugOutputCapture()
        : stream (*this)
        , previous (std::cerr.rdbuf (&stream))
    {
    }

    virtual ~DebugOutputCapture() { std::cerr.rdbuf (previous); }

    DebugOutputCapture (const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator= (const DebugOutputCapture&) = delete;

    /** One debugger call's text, line end included when the caller wrote one. */
    void add (const std::string& text)
    {
        const std::lock_guard<std::mutex> held (lock);
        texts.push_back (text);
    }

    /** Every text so far, in order: one per debugger call, one per write of the stream. */
    std::vector<std::string> taken() const
    {
        const std::lock_guard<std::mutex> held (lock);
        return texts;
    }

    /** The output so far as lines, without their line ends ("\n" or "\r\n"); empty lines are
        left out. */
    std::vector<std::string> lines() const
    {
        std::string all;
        for (const auto& text : taken())
            all += text;

        std::vector<std::string> result;
        std::string::size_type start = 0;
        while (start < all.size())
        {
            auto end = all.find ('\n', start);
            if (end == std::string::npos)
                end = all.size();
            auto line = all.substr (start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                result.push_back (std::move (line));
            start = end + 1;
        }
        return result;
    }

    bool contains (const std::string& line) const
    {
        const auto all = lines();
        return std::find (all.begin(), all.end(), line) != all.end();
    }

private:
    /** Hands every write of the stream over as it comes; the stream keeps no buffer of its own,
        so writes from several threads never share one. */
    class Stream final : public std::streambuf
    {
    public:
        explicit Stream (DebugOutputCapture& o)
            : owner (o)
        {
        }

    protected:
        int_type overflow (int_type c) override
        {
            if (!traits_type::eq_int_type (c, traits_type::eof()))
                owner.add (std::string (1, traits_type::to_char_type (c)));
            return traits_type::not_eof (c);
        }

        std::streamsize xsputn (const char* text, std::streamsize count) override
        {
            owner.add (std::string (text, static_cast<std::string::size_type> (count)));
            return count;
        }

    private:
        DebugOutputCapture& owner;
    };

    mutable std::mutex lock;
    std::vector<std::string> texts;
    Stream stream;
    std::streambuf* previous;
};
} // namespace tarvell::test
