#pragma once
// Two identical compute buffers for ping-pong passes: one is read while the other is written, and Flip
// swaps their roles. Both buffers are released when the object goes away; an earlier Release is fine.
#include <array>
#include <vector>

#include "Engine/Rendering/ComputeBuffer.h"

namespace Quorvel::Utils {

class FlippableComputeBuffer {
public:
    FlippableComputeBuffer(int count, int stride,
                           Engine::ComputeBufferType type = Engine::ComputeBufferType::Default)
        : computeBuffers{Engine::ComputeBuffer(count, stride, type),
                         Engine::ComputeBuffer(count, stride, type)},
          bufferCount(count),
          bufferStride(stride) {}
    FlippableComputeBuffer(const FlippableComputeBuffer&) = delete;
    FlippableComputeBuffer& operator=(const FlippableComputeBuffer&) = delete;
    ~FlippableComputeBuffer() { Release(); }

    Engine::ComputeBuffer& ReadBuffer() { return computeBuffers[size_t(read)]; }
    Engine::ComputeBuffer& WriteBuffer() { return computeBuffers[size_t(write)]; }
    Engine::ComputeBuffer& Buffer(int index) { return computeBuffers[size_t(index)]; }
    int Count() const { return bufferCount; }
    int Stride() const { return bufferStride; }

    void Flip() { std::swap(read, write); }

    // The same data goes into both buffers, whichever one is read.
    template <class T>
    void SetData(const std::vector<T>& data) {
        computeBuffers[0].SetData(data);
        computeBuffers[1].SetData(data);
    }

    void Release() {
        computeBuffers[0].Release();
        computeBuffers[1].Release();
    }

private:
    std::array<Engine::ComputeBuffer, 2> computeBuffers;
    int read = 1;
    int write = 0;
    int bufferCount;
    int bufferStride;
};

}  // namespace Quorvel::Utils
