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

// The sums of Lanes lanes at record Y0 of a line of N records, record y (already clamped to
// 0 .. N - 1) at Rec(y): S the weighted window sum, O the plain sum of records Y0 - R .. Y0,
// I that of records Y0 + 1 .. Y0 + R (Half may be narrower than Sum where they fit).
template <class Sum, class Half = Sum, class RecordAt>
void StartSums(RecordAt Rec, int Lanes, int N, int R, int Y0, Sum* S, Half* I, Half* O) {
  const std::uint8_t* Centre = Rec(Y0);
  for (int L = 0; L < Lanes; ++L) {
    S[L] = static_cast<Sum>(static_cast<Sum>(R + 1) * Centre[L]);
    O[L] = Centre[L];
    I[L] = 0;
  }
  for (int K = 1; K <= R; ++K) {
    const std::uint8_t* Up = Rec(Y0 - K > 0 ? Y0 - K : 0);
    const std::uint8_t* Down = Rec(Y0 + K < N - 1 ? Y0 + K : N - 1);
    const Sum W = static_cast<Sum>(R + 1 - K);
    for (int L = 0; L < Lanes; ++L) {
      S[L] = static_cast<Sum>(S[L] + W * static_cast<Sum>(Up[L] + Down[L]));
      O[L] = static_cast<Half>(O[L] + Up[L]);
      I[L] = static_cast<Half>(I[L] + Down[L]);
    }
  }
}

// Record y of a line of records Stride bytes apart.
struct TLineRecords {
  const std::uint8_t* In;
  std::ptrdiff_t Stride;
  const std::uint8_t* operator()(int Y) const {
    return In + static_cast<std::ptrdiff_t>(Y) * Stride;
  }
};

// Row y of the vertical pass's input, in its ring.
struct TRingRows {
  const std::uint8_t* In;
  std::ptrdiff_t Stride;
  int Ring;
  const std::uint8_t* operator()(int Y) const {
    return In + static_cast<std::ptrdiff_t>(Y % Ring) * Stride;
  }
};

// The quotient of Nv by the divisor through its multiply-high constants.
template <class Sum>
inline Sum BlurQuotient(Sum Nv, const lx::detail::TlxBlurDivisor& Div) {
  using Wide = typename TBlurWide<Sum>::T;
  constexpr int Bits = TBlurWide<Sum>::Bits;
  const Sum T1 = static_cast<Sum>((static_cast<Wide>(Nv) * static_cast<Sum>(Div.M)) >> Bits);
  return static_cast<Sum>((T1 + (static_cast<Sum>(Nv - T1) >> Div.Sh1)) >> Div.Sh2);
}

// The records leaving, passing the centre and entering the window when it moves from record Y
// to record Y + 1 (at the last record, the centre stays).
struct TBlurStepRows {
  const std::uint8_t *Leaving, *Centre, *Entering;
};
template <class RecordAt>
inline TBlurStepRows StepRows(const RecordAt& Row, int Y, int N, int R) {
  return {Row(Y - R > 0 ? Y - R : 0), Row(Y == N - 1 ? Y : Y + 1),
          Row(Y + R + 1 < N - 1 ? Y + R + 1 : N - 1)};
}

template <class Sum, int Lanes>
void BlurLanes(const std::uint8_t* In, std::ptrdiff_t InStride, std::uint8_t* Out,
               std::ptrdiff_t OutStride, int N, int R, const lx::detail::TlxBlurDivisor& Div,
               bool Opaque) {
  Sum S[Lanes], I[Lanes], O[Lanes];
  std::uint8_t AlphaOr[Lanes];
  for (int L = 0; L < Lanes; ++L) AlphaOr[L] = (Opaque && L % 4 == 3) ? 255 : 0;
  StartSums<Sum>(TLineRecords{In, InStride}, Lanes, N, R, 0, S, I, O);
  const lx::detail::TlxBlurDivisor D = Div;  // a copy the byte stores cannot alias
  for (int Y = 0;; ++Y) {
    std::uint8_t* Dst = Out + static_cast<std::ptrdiff_t>(Y) * OutStride;
    for (int L = 0; L < Lanes; ++L)
      Dst[L] = static_cast<std::uint8_t>(BlurQuotient(S[L], D) | AlphaOr[L]);
    if (Y == N - 1) break;
    const TBlurStepRows Step = StepRows(TLineRecords{In, InStride}, Y, N, R);
    for (int L = 0; L < Lanes; ++L) {
      S[L] = static_cast<Sum>(S[L] + I[L] + Step.Entering[L] - O[L]);
      O[L] = static_cast<Sum>(O[L] + Step.Centre[L] - Step.Leaving[L]);
      I[L] = static_cast<Sum>(I[L] + Step.Entering[L] - Step.Centre[L]);
    }
  }
}

// The vertical pass row by row over rows [Y0, Y1): the lanes of C side by side in each row,
// with the running sums of every lane in S, I and O (Lanes values each, kept by the caller
// between calls); memory is read in order. Same sums and division as BlurLanes.
template <class Sum>
void BlurRows(const lx::detail::TlxBlurColumns& C, int Y0, int Y1, bool Start, Sum* __restrict S,
              Sum* __restrict I, Sum* __restrict O) {
  const TRingRows Row{C.In, C.InStride, C.Ring};
  const int Lanes = C.Lanes, N = C.N, R = C.R;
  std::uint8_t* const Out = C.Out;
  const std::ptrdiff_t OutStride = C.OutStride;
  const lx::detail::TlxBlurDivisor Div = C.Div;  // copies the byte stores cannot alias
  if (Start) StartSums<Sum>(Row, Lanes, N, R, Y0, S, I, O);
  const std::uint32_t AlphaOr = C.Opaque ? 0xFF000000u : 0u;
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* __restrict Dst = Out + static_cast<std::ptrdiff_t>(Y) * OutStride;
    const TBlurStepRows Step = StepRows(Row, Y, N, R);
    const std::uint8_t* __restrict Leaving = Step.Leaving;
    const std::uint8_t* __restrict Centre = Step.Centre;
    const std::uint8_t* __restrict Entering = Step.Entering;
    for (int L = 0; L < Lanes; ++L) {
      const Sum Nv = S[L];
      Dst[L] = static_cast<std::uint8_t>(BlurQuotient(Nv, Div));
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

// The lanes from First on of C, for a kernel that leaves them to BlurRows.
inline lx::detail::TlxBlurColumns TailLanes(const lx::detail::TlxBlurColumns& C, int First) {
  lx::detail::TlxBlurColumns T = C;
  T.In += First;
  T.Out += First;
  T.Lanes -= First;
  return T;
}
