#pragma once
// Appending little-endian binary values to a byte string, whatever the machine's byte order.

#include <bit>
#include <cstdint>
#include <string>

namespace solimbra::cli {

inline void appendUint16(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xffu));
    bytes.push_back(static_cast<char>((value >> 8) & 0xffu));
}

inline void appendUint32(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xffu));
    }
}

inline void appendFloat(std::string& bytes, float value) {
    appendUint32(bytes, std::bit_cast<uint32_t>(value));
}

}  // namespace solimbra::cli
