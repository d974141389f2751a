/*
 * Turns stored little-endian bytes into numbers, by two routes. Byte vectors are decoded value by
 * value into doubles, and pairs are split from such a decoded run. A stored BLOB is instead read
 * straight into a float buffer, while a caller's function follows the part already filled. In
 * both, the length is checked before any output is changed.
 */
#include "platform/datamodel/signals/BlobValues.h"

#include "platform/framework/database/SqlBlob.h"
#include "platform/win32/kernel/FaultInBeside.h"
#include "platform/win32/kernel/FollowFill.h"

#include <bit>
#include <cstdint>

namespace zvr::blob {

namespace {

// Bytes of a value from which it is followed on a thread of its own while it is read: a shorter one
// is read sooner than a thread takes the work over.
constexpr size_t kFollowFrom = size_t{1} << 20;

// Builds the number by place value, so the machine's own byte order does not matter: 00 00 80 3F
// gives 0x3F800000, which is 1.0 as a float.
template <typename Bits> Bits LittleEndian(const BYTE* p) {
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(Bits); ++i) {
        bits |= static_cast<Bits>(p[i]) << (8 * i);
    }
    return bits;
}

template <typename Value, typename Bits>
bool Decode(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
    // A negative count accepts any whole number of values: 12 bytes make three floats, 10 bytes
    // are refused.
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

bool Floats(const SqlBlob& blob, zvr::win32::LargeVector<float>& values, long count,
            const FollowFloats& follow) {
    if (count < 0 || blob.Size() != static_cast<int64_t>(count) * 4)
        return false;
    // Left unset by the resize: the read fills every value, or none are kept.
    values.resize(static_cast<size_t>(count));
    bool read = false;
    const auto fill = [&](const std::function<void(size_t)>& filled) {
        const zvr::win32::FaultInBeside faultIn(values.data(), values.size() * sizeof(float));
        size_t done = 0;
        // The byte count is taken as the total so far and rounded down to whole floats: at 4,098
        // bytes, 1,024 values are passed on and the split one waits.
        read = blob.Read(values.data(), blob.Size(), 0, [&](int64_t bytes) {
            const size_t end = static_cast<size_t>(bytes) / sizeof(float);
            if constexpr (std::endian::native != std::endian::little) {
                // `done` lasts across the calls, so each value is converted exactly once; a second
                // pass would swap its bytes back.
                for (; done < end; ++done)
                    values[done] = std::bit_cast<float>(
                        LittleEndian<uint32_t>(reinterpret_cast<const BYTE*>(&values[done])));
            }
            filled(end);
        });
    };
    // The limit is in bytes: 1,048,576 of them, or 262,144 floats.
    if (values.size() * sizeof(float) >= kFollowFrom) {
        zvr::win32::FollowFill(fill, [&](size_t begin, size_t end) { follow(values.data(), begin, end); });
    } else {
        fill([](size_t) {});
        // A short value is followed in one call over the whole range, and not at all if its read
        // failed.
        if (read)
            follow(values.data(), 0, values.size());
    }
    if (!read) {
        values.clear();
        return false;
    }
    return true;
}

bool Doubles(const std::vector<BYTE>& bytes, std::vector<double>& values, long count) {
    return Decode<double, uint64_t>(bytes, values, count);
}

bool Pairs(const std::vector<BYTE>& bytes, std::vector<double>& x, std::vector<double>& y) {
    std::vector<double> all;
    // Checked here as well because 24 bytes are three valid doubles but only one and a half pairs.
    // On refusal `x` and `y` are unchanged.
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
