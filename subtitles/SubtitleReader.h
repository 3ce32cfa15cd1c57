#pragma once

#include <cstdio>
#include <string>

// Reads a subtitle file forward, one line at a time, bytes unchanged.
// FIXME: placeholder until the reader lands; the subtitle work replaces this file.
class SubtitleReader
{
public:
    SubtitleReader() = default;
    SubtitleReader(const SubtitleReader&) = delete;
    SubtitleReader& operator=(const SubtitleReader&) = delete;
    ~SubtitleReader() = default;

    bool IsOpen() const { return false; }
};
