// A stream of a given size that holds a head of real bytes and then zeros, made up as they are
// read (a gigabyte costs no memory); it counts the bytes read, so tests can see that a reader
// took no more of a stream than its picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/streams.h"

namespace lx::testing_support {

class TZeroTailStream : public TStream {
 public:
  TZeroTailStream(std::vector<std::uint8_t> Head, std::int64_t Size)
      : FHead(std::move(Head)), FSize(Size) {}
  std::int64_t Read(void* Buffer, std::int64_t Count) override {
    const std::int64_t N = std::max<std::int64_t>(0, std::min(Count, FSize - FPos));
    auto* Out = static_cast<std::uint8_t*>(Buffer);
    const auto HeadSize = static_cast<std::int64_t>(FHead.size());
    for (std::int64_t I = 0; I < N; ++I) {
      const std::int64_t At = FPos + I;
      Out[I] = At < HeadSize ? FHead[static_cast<std::size_t>(At)] : 0;
    }
    FPos += N;
    FBytesRead += N;
    return N;
  }
  std::int64_t Write(const void*, std::int64_t) override { return 0; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override {
    const std::int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : FSize;
    if (Base + Offset < 0) return -1;
    FPos = Base + Offset;
    return FPos;
  }
  std::int64_t BytesRead() const { return FBytesRead; }

 private:
  std::vector<std::uint8_t> FHead;
  std::int64_t FSize;
  std::int64_t FPos = 0;
  std::int64_t FBytesRead = 0;
};

}  // namespace lx::testing_support
