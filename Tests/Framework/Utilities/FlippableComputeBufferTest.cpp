/*
 * Tests a pair of compute buffers whose read and write roles are exchanged by Flip, so that one
 * pass can read what the previous one wrote. The cases cover the role swap, filling both buffers
 * at once and repeated release. The last test turns to the engine's own ComputeBuffer and the
 * errors it logs for data or sizes it cannot accept.
 */
#include "Z_External/QuorvelFramework/Utils/FlippableComputeBuffer.h"

#include <gtest/gtest.h>

#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Utils::FlippableComputeBuffer;

class FlippableComputeBufferTest : public World {};

TEST_F(FlippableComputeBufferTest, FlipSwapsTheReadAndWriteRolesBackAndForth) {
    FlippableComputeBuffer buffers(4, sizeof(float), ComputeBufferType::Structured);
    EXPECT_EQ(buffers.Count(), 4);
    EXPECT_EQ(buffers.Stride(), 4);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(buffers.Buffer(i).count(), 4);
        EXPECT_EQ(buffers.Buffer(i).stride(), 4);
        EXPECT_EQ(buffers.Buffer(i).type(), ComputeBufferType::Structured);
    }
    // Buffer 0 starts as the write side and buffer 1 as the read side. Comparing addresses shows
    // that a flip changes roles and moves no data.
    EXPECT_EQ(&buffers.ReadBuffer(), &buffers.Buffer(1));
    EXPECT_EQ(&buffers.WriteBuffer(), &buffers.Buffer(0));
    buffers.Flip();
    EXPECT_EQ(&buffers.ReadBuffer(), &buffers.Buffer(0));
    EXPECT_EQ(&buffers.WriteBuffer(), &buffers.Buffer(1));
    buffers.Flip();
    EXPECT_EQ(&buffers.ReadBuffer(), &buffers.Buffer(1));

    // A pass writes into the write buffer; after the flip the next pass reads what was written.
    buffers.WriteBuffer().SetData(std::vector<float>{1, 2, 3, 4});
    buffers.Flip();
    std::vector<float> read;
    buffers.ReadBuffer().GetData(read);
    EXPECT_EQ(read, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(FlippableComputeBufferTest, SetDataFillsBothBuffersWhicheverIsRead) {
    for (bool flipped : {false, true}) {
        FlippableComputeBuffer buffers(3, sizeof(int));
        // SetData must reach both buffers in either role order, so it is tried before and after a
        // flip.
        if (flipped) buffers.Flip();
        buffers.SetData(std::vector<int>{7, 8, 9});
        std::vector<int> a, b;
        buffers.ReadBuffer().GetData(a);
        buffers.WriteBuffer().GetData(b);
        EXPECT_EQ(a, (std::vector<int>{7, 8, 9})) << flipped;
        EXPECT_EQ(b, a) << flipped;
    }
}

TEST_F(FlippableComputeBufferTest, ReleaseFreesBothOnceEvenWhenTheDestructorReleasesAgain) {
    auto buffers = std::make_unique<FlippableComputeBuffer>(2, 8);
    // The reference stays usable after Release, which frees the buffer's storage but not the
    // object. It must not be touched once the owner is reset below.
    ComputeBuffer& first = buffers->Buffer(0);
    buffers->Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(buffers->Buffer(1).IsValid());
    buffers->Release();
    // Two Release calls count as one, because a buffer that is already freed is skipped.
    EXPECT_EQ(first.releaseCount(), 1);
    EXPECT_EQ(buffers->Buffer(1).releaseCount(), 1);
    buffers.reset();  // the automatic release finds nothing left to free
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(FlippableComputeBufferTest, TheEngineBufferRefusesDataItCannotHold) {
    ComputeBuffer buffer(2, sizeof(int));
    // Three 4-byte ints need 12 bytes and the buffer has 2 * 4 = 8. The write is refused as a
    // whole and not cut to fit, so the zeros remain.
    EXPECT_FALSE(buffer.SetData(std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(console().Contains(LogType::Error, "12 bytes do not fit in a buffer of 8 bytes"));
    std::vector<int> data;
    buffer.GetData(data);
    EXPECT_EQ(data, (std::vector<int>{0, 0})) << "a refused write changes nothing";
    buffer.Release();
    EXPECT_FALSE(buffer.SetData(std::vector<int>{1}));
    EXPECT_TRUE(console().Contains(LogType::Error, "released buffer"));

    // A negative count with a zero stride gives an invalid buffer that reports a count of 0, and
    // the rejected values appear in the log.
    ComputeBuffer bad(-1, 0);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(bad.count(), 0);
    EXPECT_TRUE(console().Contains(LogType::Error, "count -1, stride 0"));
}

}  // namespace
}  // namespace Engine::Testing
