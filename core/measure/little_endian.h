#pragma once
// Reading and writing little-endian numbers in byte buffers: every binary measurement record and file
// header is laid out this way whatever the host's byte order.

#include <bit>
#include <cstdint>

namespace terrix {

inline uint16_t LoadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void StoreLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline float LoadLeFloat(const uint8_t* p) {
    return std::bit_cast<float>(LoadLe32(p));
}
inline void StoreLeFloat(uint8_t* p, float v) {
    StoreLe32(p, std::bit_cast<uint32_t>(v));
}

} // namespace terrix
