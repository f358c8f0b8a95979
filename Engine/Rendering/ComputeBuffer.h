#pragma once
// A compute buffer: `count` elements of `stride` bytes each, filled and read back by code. Headless, the
// "device memory" is a byte block kept here; Release frees it, and releasing again does nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Console.h"

namespace Engine {

enum class ComputeBufferType { Default = 0, Raw = 1, Append = 2, Counter = 4, Constant = 8, Structured = 16 };

class ComputeBuffer {
public:
    // A count below 0 or a stride below 1 is refused with an error and leaves an empty, released buffer.
    ComputeBuffer(int count, int stride, ComputeBufferType type = ComputeBufferType::Default);
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int count() const { return elementCount; }
    int stride() const { return elementStride; }
    ComputeBufferType type() const { return bufferType; }
    bool IsValid() const { return valid; }

    // Copies `data` into the buffer from its first byte. Data larger than the buffer, or a released
    // buffer, is refused with an error and changes nothing.
    template <class T>
    bool SetData(const std::vector<T>& data) {
        static_assert(std::is_trivially_copyable_v<T>, "compute buffer data must be plain values");
        const size_t bytes = data.size() * sizeof(T);
        if (!CheckWrite(bytes)) return false;
        if (bytes > 0) std::memcpy(storage.data(), data.data(), bytes);
        return true;
    }

    // Fills `out` with as many whole elements of T as the buffer holds.
    template <class T>
    void GetData(std::vector<T>& out) const {
        static_assert(std::is_trivially_copyable_v<T>, "compute buffer data must be plain values");
        out.resize(storage.size() / sizeof(T));
        if (!out.empty()) std::memcpy(out.data(), storage.data(), out.size() * sizeof(T));
    }

    // Frees the buffer's memory; the buffer is no longer valid. A second release does nothing.
    void Release();
    // How many releases actually freed memory (0 or 1).
    int releaseCount() const { return releases; }

private:
    bool CheckWrite(size_t bytes) const;

    int elementCount = 0;
    int elementStride = 0;
    ComputeBufferType bufferType;
    bool valid = false;
    int releases = 0;
    std::vector<uint8_t> storage;
};

}  // namespace Engine
