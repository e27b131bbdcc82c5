// The column filter of the stack blur, for the variant files: included inside an anonymous
// namespace, so every file compiles its own copy for its instruction set and nothing of it is
// shared between files compiled for different processors. It uses no library templates.
//
// BlurLanes filters Lanes independent byte lanes along a line of N records: record i starts at
// In + i * InStride and holds one byte per lane. Out record i receives, per lane,
//   sum over k = -R..R of (R + 1 - |k|) * lane value of record clamp(i + k, 0, N - 1),
// divided (truncating) by (R + 1)^2; when Opaque, every fourth lane (the alpha byte of a pixel)
// is 255 instead. The sums are kept in Sum (uint16_t while 255 (R + 1)^2 fits, else uint32_t);
// the running sums are updated incrementally, so the work per record does not depend on R. The
// division is the multiply-high method for a constant divisor, exact for every value of Sum.

template <class Sum>
struct TBlurWide;
template <>
struct TBlurWide<std::uint16_t> {
  using T = std::uint32_t;
  static constexpr int Bits = 16;
};
template <>
struct TBlurWide<std::uint32_t> {
  using T = std::uint64_t;
  static constexpr int Bits = 32;
};

template <class Sum, int Lanes>
void BlurLanes(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
               std::ptrdiff_t OutStride, int N, int R, std::uint32_t M, int Sh1, int Sh2,
               bool Opaque) {
  using Wide = typename TBlurWide<Sum>::T;
  constexpr int Bits = TBlurWide<Sum>::Bits;
  Sum S[Lanes], I[Lanes], O[Lanes];
  std::uint8_t AlphaOr[Lanes];
  for (int L = 0; L < Lanes; ++L) AlphaOr[L] = (Opaque && L % 4 == 3) ? 255 : 0;
  const Sum M16 = static_cast<Sum>(M);
  const std::uint8_t* First = In;
  for (int L = 0; L < Lanes; ++L) {
    S[L] = static_cast<Sum>(static_cast<Sum>(R + 1) * First[L]);
    O[L] = S[L];  // records -R..0 all repeat record 0
    I[L] = 0;
  }
  for (int K = 1; K <= R; ++K) {
    const std::uint8_t* Rec = In + static_cast<std::ptrdiff_t>(K < N - 1 ? K : N - 1) * InStride;
    const Sum W = static_cast<Sum>(R + 1 - K);
    for (int L = 0; L < Lanes; ++L) {
      S[L] = static_cast<Sum>(S[L] + W * static_cast<Sum>(First[L] + Rec[L]));
      I[L] = static_cast<Sum>(I[L] + Rec[L]);
    }
  }
  for (int Y = 0;; ++Y) {
    std::uint8_t* Dst = Out + static_cast<std::ptrdiff_t>(Y) * OutStride;
    for (int L = 0; L < Lanes; ++L) {
      const Sum Nv = S[L];
      const Sum T1 = static_cast<Sum>((static_cast<Wide>(Nv) * M16) >> Bits);
      const Sum Q = static_cast<Sum>((T1 + (static_cast<Sum>(Nv - T1) >> Sh1)) >> Sh2);
      Dst[L] = static_cast<std::uint8_t>(Q | AlphaOr[L]);
    }
    if (Y == N - 1) break;
    const std::uint8_t* Leaving =
        In + static_cast<std::ptrdiff_t>(Y - R > 0 ? Y - R : 0) * InStride;
    const std::uint8_t* Centre = In + static_cast<std::ptrdiff_t>(Y + 1) * InStride;
    const std::uint8_t* Entering =
        In + static_cast<std::ptrdiff_t>(Y + R + 1 < N - 1 ? Y + R + 1 : N - 1) * InStride;
    for (int L = 0; L < Lanes; ++L) {
      S[L] = static_cast<Sum>(S[L] + I[L] + Entering[L] - O[L]);
      O[L] = static_cast<Sum>(O[L] + Centre[L] - Leaving[L]);
      I[L] = static_cast<Sum>(I[L] + Entering[L] - Centre[L]);
    }
  }
}

// The vertical pass row by row: Lanes byte lanes side by side in each of N rows (row i at
// In + i * Stride), with the running sums of every lane in S, I and O (Lanes values each, kept
// by the caller); memory is read in order. Same sums and division as BlurLanes.
template <class Sum>
void BlurRows(const std::uint8_t* In, std::uint8_t* Out, std::ptrdiff_t Stride, int Lanes, int N,
              int R, std::uint32_t M, int Sh1, int Sh2, bool Opaque, Sum* __restrict S,
              Sum* __restrict I, Sum* __restrict O) {
  using Wide = typename TBlurWide<Sum>::T;
  constexpr int Bits = TBlurWide<Sum>::Bits;
  const Sum Mv = static_cast<Sum>(M);
  const std::uint32_t AlphaOr = Opaque ? 0xFF000000u : 0u;
  const std::uint8_t* First = In;
  for (int L = 0; L < Lanes; ++L) {
    S[L] = static_cast<Sum>(static_cast<Sum>(R + 1) * First[L]);
    O[L] = S[L];
    I[L] = 0;
  }
  for (int K = 1; K <= R; ++K) {
    const std::uint8_t* Rec = In + static_cast<std::ptrdiff_t>(K < N - 1 ? K : N - 1) * Stride;
    const Sum W = static_cast<Sum>(R + 1 - K);
    for (int L = 0; L < Lanes; ++L) {
      S[L] = static_cast<Sum>(S[L] + W * static_cast<Sum>(First[L] + Rec[L]));
      I[L] = static_cast<Sum>(I[L] + Rec[L]);
    }
  }
  for (int Y = 0; Y < N; ++Y) {
    std::uint8_t* __restrict Dst = Out + static_cast<std::ptrdiff_t>(Y) * Stride;
    const bool Last = Y == N - 1;
    const std::uint8_t* __restrict Leaving =
        In + static_cast<std::ptrdiff_t>(Y - R > 0 ? Y - R : 0) * Stride;
    const std::uint8_t* __restrict Centre =
        In + static_cast<std::ptrdiff_t>(Last ? Y : Y + 1) * Stride;
    const std::uint8_t* __restrict Entering =
        In + static_cast<std::ptrdiff_t>(Y + R + 1 < N - 1 ? Y + R + 1 : N - 1) * Stride;
    for (int L = 0; L < Lanes; ++L) {
      const Sum Nv = S[L];
      const Sum T1 = static_cast<Sum>((static_cast<Wide>(Nv) * Mv) >> Bits);
      const Sum Q = static_cast<Sum>((T1 + (static_cast<Sum>(Nv - T1) >> Sh1)) >> Sh2);
      Dst[L] = static_cast<std::uint8_t>(Q);
      S[L] = static_cast<Sum>(Nv + I[L] + Entering[L] - O[L]);
      O[L] = static_cast<Sum>(O[L] + Centre[L] - Leaving[L]);
      I[L] = static_cast<Sum>(I[L] + Entering[L] - Centre[L]);
    }
    if (AlphaOr) {
      auto* Px = reinterpret_cast<std::uint32_t*>(Dst);
      for (int L = 0; L < Lanes / 4; ++L) Px[L] |= AlphaOr;
    }
  }
}
