// Builds RIFF chunks and small WAV files byte by byte for the sound tests.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <cstdint>
#include <string>

inline void Append32(std::string& out, uint32_t value)
{
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// A chunk: its id, its stored size (the body's size unless given) and its body.
inline std::string Chunk(const char* id, const std::string& body, uint32_t storedSize = UINT32_MAX)
{
    std::string out(id, 4);
    Append32(out, storedSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : storedSize);
    return out + body;
}

inline std::string Riff(const std::string& chunks)
{
    std::string out = "RIFF";
    Append32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// The 16-byte body of a "fmt " chunk: 8-bit mono PCM at 8000 samples a second.
inline std::string PcmFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 8000;
    format.nAvgBytesPerSec = 8000;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    return std::string(reinterpret_cast<const char*>(&format), 16);
}
