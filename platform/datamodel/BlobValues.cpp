/*
 * Turns stored blobs of little-endian floats and doubles into vectors of double. Floats and
 * Doubles share one template that checks the size and then builds each value byte by byte; Pairs
 * decodes through Doubles and splits the interleaved result.
 */
#include "platform/datamodel/BlobValues.h"

#include <bit>
#include <cstdint>

namespace zvr::blob {

namespace {

template <typename Bits> Bits LittleEndian(const BYTE* p) {
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(Bits); ++i) {
        // Widened before the shift: a byte promotes to int, too narrow for the upper shifts of a
        // 64-bit value.
        bits |= static_cast<Bits>(p[i]) << (8 * i);
    }
    return bits;
}

template <typename Value, typename Bits>
bool Decode(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
    // A negative count takes any whole number of values; a refusal leaves `values` untouched.
    if (bytes.size() % sizeof(Bits) != 0 ||
        (count >= 0 && bytes.size() != static_cast<size_t>(count) * sizeof(Bits))) {
        return false;
    }
    values.resize(bytes.size() / sizeof(Bits));
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = std::bit_cast<Value>(LittleEndian<Bits>(bytes.data() + i * sizeof(Bits)));
    }
    return true;
}

} // namespace

bool Floats(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
    return Decode<float, uint32_t>(bytes, values, count);
}

bool Doubles(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
    return Decode<double, uint64_t>(bytes, values, count);
}

bool Pairs(const std::vector<BYTE>& bytes, std::vector<double>& x, std::vector<double>& y) {
    std::vector<double> all;
    // A pair takes 16 bytes, x first: 48 bytes give three points.
    if (bytes.size() % 16 != 0 || !Doubles(bytes, all)) {
        return false;
    }
    x.resize(all.size() / 2);
    y.resize(all.size() / 2);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = all[2 * i];
        y[i] = all[2 * i + 1];
    }
    return true;
}

} // namespace zvr::blob
