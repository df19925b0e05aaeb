#pragma once

#include <cstdint>
#include <cstring>

// The input of a fuzz target read from the front: past its end every byte reads as 0, so a short
// input is a valid one with zeros at the end. Targets derive their own fields from it.
struct XFuzzByteReader
{
    XFuzzByteReader (const uint8_t* bytes, size_t count) noexcept : data (bytes), size (count) {}

    uint8_t xbyte() noexcept    { return offset < size ? data[offset++] : 0; }

    // A little-endian number of 1 to 8 bytes.
    uint64_t xnumber (int bytes) noexcept
    {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= (uint64_t) xbyte() << (8 * i);
        return value;
    }

    int32_t xint() noexcept
    {
        const auto bits = (uint32_t) xnumber (4);
        int32_t value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    // A value of any plain type from its bytes in memory order.
    template <typename Value>
    Value xvalue() noexcept
    {
        uint8_t bytes[sizeof (Value)] = {};
        for (auto& byte : bytes)
            byte = xbyte();
        Value value;
        std::memcpy (&value, bytes, sizeof (value));
        return value;
    }

    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};
