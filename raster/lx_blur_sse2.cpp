// The SSE2 column filters of the stack blur: the kernel of lx_blur_lines.h over 16 byte
// lanes (the bytes of 4 pixels) at a time, bit-identical with the scalar reference.

#include <cstddef>
#include <cstdint>

#include "raster/lx_blur.h"

namespace lx::detail {

#if defined(__SSE2__)

namespace {

#include "raster/lx_blur_lines.h"

void Lines16Sse2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                 bool Opaque) {
  BlurLanes<std::uint16_t, 16>(In, InStride, Out, OutStride, N, R, M, Sh1, Sh2, Opaque);
}

void Lines32Sse2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                 bool Opaque) {
  BlurLanes<std::uint32_t, 16>(In, InStride, Out, OutStride, N, R, M, Sh1, Sh2, Opaque);
}

void Rows16Sse2(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
                int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, void* State) {
  auto* S = static_cast<std::uint16_t*>(State);
  BlurRows<std::uint16_t>(In, Out, Stride, Lanes, N, R, M, Sh1, Sh2, Opaque, S, S + Lanes,
                          S + 2 * Lanes);
}

void Rows32Sse2(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
                int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, void* State) {
  auto* S = static_cast<std::uint32_t*>(State);
  BlurRows<std::uint32_t>(In, Out, Stride, Lanes, N, R, M, Sh1, Sh2, Opaque, S, S + Lanes,
                          S + 2 * Lanes);
}

}  // namespace

extern constinit const TlxBlurLineKernels GBlurLinesSse2 = {
    16, Lines16Sse2, Lines32Sse2, Rows16Sse2, Rows32Sse2, nullptr, nullptr};

#else

extern constinit const TlxBlurLineKernels GBlurLinesSse2 = {0,       nullptr, nullptr, nullptr,
                                                            nullptr, nullptr, nullptr};

#endif

}  // namespace lx::detail
