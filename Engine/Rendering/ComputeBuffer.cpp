/*
 * Allocates, checks and frees the byte block behind a compute buffer. The valid flag gates writes,
 * and once Release clears it nothing sets it again.
 */
#include "Engine/Rendering/ComputeBuffer.h"

namespace Engine {

ComputeBuffer::ComputeBuffer(int count, int stride, ComputeBufferType type) : bufferType(type) {
    if (count < 0 || stride < 1) {
        Console::LogError("ComputeBuffer: count must be 0 or more and stride 1 or more (count " +
                          std::to_string(count) + ", stride " + std::to_string(stride) + ")");
        return;
    }
    elementCount = count;
    elementStride = stride;
    // Widened before multiplying, since 50000 * 50000 would overflow an int. A count of 0 still
    // makes a valid, empty buffer.
    storage.assign(size_t(count) * size_t(stride), uint8_t{0});
    valid = true;
}

bool ComputeBuffer::CheckWrite(size_t bytes) const {
    if (!valid) {
        Console::LogError("ComputeBuffer: cannot set data on a released buffer");
        return false;
    }
    if (bytes > storage.size()) {
        Console::LogError("ComputeBuffer: " + std::to_string(bytes) + " bytes do not fit in a buffer of " +
                          std::to_string(storage.size()) + " bytes");
        return false;
    }
    return true;
}

void ComputeBuffer::Release() {
    if (!valid) return;
    valid = false;
    ++releases;
    storage.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back.
    storage.shrink_to_fit();
}

}  // namespace Engine
