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

}  // namespace

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {32, Lines16Avx2, Lines32Avx2};

#else

extern constinit const TlxBlurLineKernels GBlurLinesAvx2 = {0, nullptr, nullptr};

#endif

}  // namespace lx::detail
