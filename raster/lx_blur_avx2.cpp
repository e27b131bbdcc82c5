// The AVX2 column filters of the stack blur: the kernel of lx_blur_lines.h over 32 byte
// lanes (the bytes of 8 pixels) at a time, bit-identical with the scalar reference.
// This file is compiled with -mavx2: nothing here may run before the processor check, so it
// holds no initialisation code and uses no inline functions shared with other files.
#include <cstddef>
#include <cstdint>

#include "raster/lx_blur.h"

namespace lx::detail {

#if defined(__AVX2__)

namespace {

#include "raster/lx_blur_lines.h"

void Lines16Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                 bool Opaque) {
  BlurLanes<std::uint16_t, 32>(In, InStride, Out, OutStride, N, R, M, Sh1, Sh2, Opaque);
}

void Lines32Avx2(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
                 std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
                 bool Opaque) {
  BlurLanes<std::uint32_t, 32>(In, InStride, Out, OutStride, N, R, M, Sh1, Sh2, Opaque);
}

void Rows16Avx2(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
                int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, void* State) {
  auto* S = static_cast<std::uint16_t*>(State);
  BlurRows<std::uint16_t>(In, Out, Stride, Lanes, N, R, M, Sh1, Sh2, Opaque, S, S + Lanes,
                          S + 2 * Lanes);
}

void Rows32Avx2(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
                int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, void* State) {
  auto* S = static_cast<std::uint32_t*>(State);
  BlurRows<std::uint32_t>(In, Out, Stride, Lanes, N, R, M, Sh1, Sh2, Opaque, S, S + Lanes,
                          S + 2 * Lanes);
}

}  // namespace

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {32, Lines16Avx2, Lines32Avx2,
                                                            Rows16Avx2, Rows32Avx2};

#else

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {0, nullptr, nullptr, nullptr, nullptr};

#endif

}  // namespace lx::detail
