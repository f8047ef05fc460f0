// A fixed-layout message as the bytes a peer sends.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

template <typename Message>
std::vector<uint8_t> Bytes(const Message& message)
{
    std::vector<uint8_t> bytes(sizeof message);
    memcpy(bytes.data(), &message, sizeof message);
    return bytes;
}
