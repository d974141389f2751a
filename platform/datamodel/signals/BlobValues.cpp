#include "platform/datamodel/signals/BlobValues.h"

#include "platform/framework/database/SqlBlob.h"
#include "platform/win32/kernel/FaultInBeside.h"

#include <bit>
#include <cstdint>

namespace zvr::blob {

namespace {

template <typename Bits> Bits LittleEndian(const BYTE* p) {
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(Bits); ++i) {
        bits |= static_cast<Bits>(p[i]) << (8 * i);
    }
    return bits;
}

template <typename Value, typename Bits>
bool Decode(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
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

bool Floats(const SqlBlob& blob, zvr::win32::LargeVector<float>& values, long count) {
    if (count < 0 || blob.Size() != static_cast<int64_t>(count) * 4)
        return false;
    // Left unset by the resize: the read fills every value, or none are kept.
    values.resize(static_cast<size_t>(count));
    bool read = false;
    {
        const zvr::win32::FaultInBeside faultIn(values.data(), values.size() * sizeof(float));
        read = blob.Read(values.data(), blob.Size(), 0);
    }
    if (!read) {
        values.clear();
        return false;
    }
    if constexpr (std::endian::native != std::endian::little) {
        for (float& v : values)
            v = std::bit_cast<float>(LittleEndian<uint32_t>(reinterpret_cast<const BYTE*>(&v)));
    }
    return true;
}

bool Doubles(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
    return Decode<double, uint64_t>(bytes, values, count);
}

bool Pairs(const std::vector<BYTE>& bytes, std::vector<double>& x, std::vector<double>& y) {
    std::vector<double> all;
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
