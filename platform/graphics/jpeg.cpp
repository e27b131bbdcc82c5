#include "platform/graphics/jpeg.h"

// jpeglib.h needs FILE from <cstdio> before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/graphics/pixel_math.h"

namespace lx {

namespace {

// ---- libjpeg glue -----------------------------------------------------------------------------
// libjpeg reports errors through error_exit, which here jumps back with longjmp. Every libjpeg
// call that can fail runs inside one of the small Jpeg* functions below, which hold no C++
// objects, so the jump never skips a destructor.

struct TJpegError {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX + 64];
};

void JpegErrorExit(j_common_ptr Info) {
  auto* Err = reinterpret_cast<TJpegError*>(Info->err);
  if (!Err->Message[0]) (*Info->err->format_message)(Info, Err->Message);
  std::longjmp(Err->Jump, 1);
}

// Warnings that mean damaged or missing image data are errors: a truncated or corrupt file is
// refused rather than shown with grey or garbled parts.
void JpegEmitMessage(j_common_ptr Info, int Level) {
  if (Level >= 0) return;  // trace messages
  switch (Info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: JpegErrorExit(Info); break;
    default: Info->err->num_warnings++;
  }
}

// Progressive files can hold any number of scans; each costs a pass over the coefficients.
void JpegProgress(j_common_ptr Info) {
  if (!Info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > TJPEGImage::MaxScans) {
    auto* Err = reinterpret_cast<TJpegError*>(Info->err);
    std::snprintf(Err->Message, sizeof Err->Message, "more than %d scans", TJPEGImage::MaxScans);
    JpegErrorExit(Info);
  }
}

void InitError(TJpegError* Err) {
  std::memset(Err, 0, sizeof *Err);
  jpeg_std_error(&Err->Pub);
  Err->Pub.error_exit = JpegErrorExit;
  Err->Pub.emit_message = JpegEmitMessage;
}

bool JpegCreateDecompress(j_decompress_ptr Info, TJpegError* Err) {
  if (setjmp(Err->Jump)) return false;
  jpeg_create_decompress(Info);
  return true;
}

bool JpegReadHeader(j_decompress_ptr Info, TJpegError* Err, const unsigned char* Data,
                    unsigned long Size) {
  if (setjmp(Err->Jump)) return false;
  jpeg_mem_src(Info, Data, Size);
  jpeg_read_header(Info, TRUE);
  return true;
}

bool JpegStart(j_decompress_ptr Info, TJpegError* Err) {
  if (setjmp(Err->Jump)) return false;
  jpeg_start_decompress(Info);
  return true;
}

bool JpegReadRow(j_decompress_ptr Info, TJpegError* Err, JSAMPLE* Row) {
  if (setjmp(Err->Jump)) return false;
  jpeg_read_scanlines(Info, &Row, 1);
  return true;
}

bool JpegFinish(j_decompress_ptr Info, TJpegError* Err) {
  if (setjmp(Err->Jump)) return false;
  jpeg_finish_decompress(Info);
  return true;
}

// Destination that collects the compressed data in a malloc'd buffer (freed by the caller).
struct TJpegDest {
  jpeg_destination_mgr Pub;
  JOCTET* Buffer;
  std::size_t Capacity;
  std::size_t Size;
};

void DestInit(j_compress_ptr Info) {
  auto* Dest = reinterpret_cast<TJpegDest*>(Info->dest);
  Dest->Capacity = 65536;
  Dest->Buffer = static_cast<JOCTET*>(std::malloc(Dest->Capacity));
  if (!Dest->Buffer) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
  Dest->Pub.next_output_byte = Dest->Buffer;
  Dest->Pub.free_in_buffer = Dest->Capacity;
}

boolean DestEmpty(j_compress_ptr Info) {
  auto* Dest = reinterpret_cast<TJpegDest*>(Info->dest);
  const std::size_t Old = Dest->Capacity;
  auto* Grown = static_cast<JOCTET*>(std::realloc(Dest->Buffer, Old * 2));
  if (!Grown) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 1);
  Dest->Buffer = Grown;
  Dest->Capacity = Old * 2;
  Dest->Pub.next_output_byte = Grown + Old;
  Dest->Pub.free_in_buffer = Old;
  return TRUE;
}

void DestTerm(j_compress_ptr Info) {
  auto* Dest = reinterpret_cast<TJpegDest*>(Info->dest);
  Dest->Size = Dest->Capacity - Dest->Pub.free_in_buffer;
}

bool JpegCreateCompress(j_compress_ptr Info, TJpegError* Err) {
  if (setjmp(Err->Jump)) return false;
  jpeg_create_compress(Info);
  return true;
}

bool JpegCompress(j_compress_ptr Info, TJpegError* Err, const JSAMPLE* Pixels, std::size_t Stride,
                  int Quality, bool Progressive) {
  if (setjmp(Err->Jump)) return false;
  jpeg_set_defaults(Info);
  jpeg_set_quality(Info, Quality, TRUE);
  if (Progressive) jpeg_simple_progression(Info);
  jpeg_start_compress(Info, TRUE);
  while (Info->next_scanline < Info->image_height) {
    JSAMPROW Row =
        const_cast<JSAMPLE*>(Pixels) + static_cast<std::size_t>(Info->next_scanline) * Stride;
    jpeg_write_scanlines(Info, &Row, 1);
  }
  jpeg_finish_compress(Info);
  return true;
}

struct TDecompressor {
  jpeg_decompress_struct Info{};
  TJpegError Err;
  jpeg_progress_mgr Progress{};
  bool Created = false;
  ~TDecompressor() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
};

struct TCompressor {
  jpeg_compress_struct Info{};
  TJpegError Err;
  TJpegDest Dest{};
  bool Created = false;
  ~TCompressor() {
    if (Created) jpeg_destroy_compress(&Info);
    std::free(Dest.Buffer);
  }
};

[[noreturn]] void RaiseJpegError(const TJpegError& Err) {
  // libjpeg asks for backing store when the coefficient budget set below runs out.
  if (Err.Pub.msg_code == JERR_NO_BACKING_STORE)
    throw EInvalidGraphic("Invalid JPEG image: the image is too large for its data");
  throw EInvalidGraphic(std::string("Invalid JPEG image: ") +
                        (Err.Message[0] ? Err.Message : "unknown error"));
}

// Progressive (and other multi-scan) files are decoded through a buffer of every coefficient
// of the image, allocated before the first scan is read. Each scan codes an 8x8 block in at
// least one bit, so a real file holds at most some 4 KB of coefficients per byte of data;
// twice that, and at least 64 MB, is granted, so a tiny file cannot claim gigabytes.
long CoefficientBudget(std::size_t DataSize) {
  constexpr long Floor = 64L << 20;
  constexpr long Ceiling = 3L << 30;
  if (DataSize > static_cast<std::size_t>(Ceiling / 8192)) return Ceiling;
  return std::max(Floor, static_cast<long>(DataSize) * 8192);
}

// Decoding work is bounded by the data for every coding. A Huffman-coded 8x8 block costs at
// least one bit (a DC code; progressive AC scans can skip blocks in runs), so real files carry
// at most 512 pixels per byte of coded data; an arithmetic-coded block can cost almost nothing,
// which would let a few hundred bytes claim gigabytes and seconds of decoding. Pictures up to
// MinFreePixels are allowed whatever their data.
constexpr std::int64_t PixelsPerCodedByte = 512;
constexpr std::int64_t MinFreePixels = std::int64_t{1} << 22;

// Bytes of marker segments a file may carry before its frame header (metadata, profiles), and
// per declared sample after it: far above what any coding needs, far below a runaway read.
constexpr std::int64_t HeaderAllowance = std::int64_t{64} << 20;
constexpr std::int64_t BytesPerSample = 8;

// One JPEG picture as read from a stream.
struct TJpegData {
  std::vector<std::uint8_t> Bytes;
  std::int64_t CodedBytes = 0;  // entropy-coded bytes of the scans
};

bool IsSofMarker(unsigned M) {
  return M >= 0xC0 && M <= 0xCF && M != 0xC4 && M != 0xC8 && M != 0xCC;
}

// Reads one picture from the stream in chunks, following its marker segments and the coded
// data of its scans up to the end-of-image marker, so that what follows the picture is neither
// read nor kept. Where the structure breaks off, reading stops and the decoder reports what is
// wrong with what was read (Bytes may then hold up to a chunk more than the picture; the
// caller hands back what the decoder did not use).
TJpegData ReadJpegData(TStream* Stream) {
  constexpr std::size_t Chunk = 65536;
  TJpegData D;
  std::vector<std::uint8_t>& Data = D.Bytes;
  bool Ended = false;
  std::int64_t Limit = HeaderAllowance;
  // Makes at least N bytes available; false when the stream ends first.
  auto Need = [&](std::size_t N) {
    while (Data.size() < N && !Ended) {
      if (static_cast<std::int64_t>(Data.size()) > Limit)
        throw EInvalidGraphic("Invalid JPEG image: more data than the image can hold");
      const std::size_t Old = Data.size();
      const std::size_t Want = std::max(Chunk, N - Old);
      Data.resize(Old + Want);
      const std::int64_t Got = Stream->Read(Data.data() + Old, static_cast<std::int64_t>(Want));
      Data.resize(Old + static_cast<std::size_t>(std::max<std::int64_t>(Got, 0)));
      if (Got <= 0) Ended = true;
    }
    return Data.size() >= N;
  };
  if (!Need(2) || Data[0] != 0xFF || Data[1] != 0xD8) return D;
  std::size_t Pos = 2;
  for (;;) {
    // The next marker; stray bytes before it are the decoder's to judge.
    for (;;) {
      if (!Need(Pos + 2)) return D;
      if (Data[Pos] == 0xFF && Data[Pos + 1] != 0xFF) break;
      ++Pos;
    }
    const unsigned M = Data[Pos + 1];
    Pos += 2;
    if (M == 0xD9) break;  // end of image
    if (M == 0xD8 || M == 0x01 || M == 0x00 || (M >= 0xD0 && M <= 0xD7)) continue;
    if (!Need(Pos + 2)) return D;
    const std::size_t Length = (std::size_t{Data[Pos]} << 8) | Data[Pos + 1];
    if (Length < 2) return D;
    if (IsSofMarker(M) && Need(Pos + 8)) {
      const std::int64_t H = (Data[Pos + 3] << 8) | Data[Pos + 4];
      const std::int64_t W = (Data[Pos + 5] << 8) | Data[Pos + 6];
      const std::int64_t Components = std::max(1, static_cast<int>(Data[Pos + 7]));
      Limit = HeaderAllowance + W * H * Components * BytesPerSample;
    }
    if (!Need(Pos + Length)) return D;
    Pos += Length;
    if (M != 0xDA) continue;
    // Coded data up to the next marker other than a restart; FF 00 is a coded FF.
    const std::size_t ScanStart = Pos;
    for (;;) {
      if (!Need(Pos + 2)) {
        D.CodedBytes += static_cast<std::int64_t>(Data.size() - ScanStart);
        return D;
      }
      const auto* Hit = static_cast<const std::uint8_t*>(
          std::memchr(Data.data() + Pos, 0xFF, Data.size() - 1 - Pos));
      if (!Hit) {
        Pos = Data.size() - 1;
        continue;
      }
      Pos = static_cast<std::size_t>(Hit - Data.data());
      const unsigned Next = Data[Pos + 1];
      if (Next == 0x00 || (Next >= 0xD0 && Next <= 0xD7)) {
        Pos += 2;
      } else if (Next == 0xFF) {
        Pos += 1;
      } else {
        break;
      }
    }
    D.CodedBytes += static_cast<std::int64_t>(Pos - ScanStart);
  }
  Data.resize(Pos);
  return D;
}

}  // namespace

// ---- TJPEGImage -------------------------------------------------------------------------------

TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    FWidth = FHeight = 0;
    FPixels.clear();
    PixelsChanged();
    Changed();
  } else if (auto* Jpeg = dynamic_cast<TJPEGImage*>(Source)) {
    if (Jpeg == this) return;
    FWidth = Jpeg->FWidth;
    FHeight = Jpeg->FHeight;
    FPixels = Jpeg->FPixels;
    FQuality = Jpeg->FQuality;
    FProgressive = Jpeg->FProgressive;
    PixelsChanged();
    FData = Jpeg->FData;
    Changed();
  } else if (auto* Bitmap = dynamic_cast<TBitmap*>(Source)) {
    AssignFromBitmap(Bitmap);
  } else {
    TGraphic::Assign(Source);
  }
}

void TJPEGImage::AssignFromBitmap(TBitmap* Source) {
  if (Source->Empty()) {
    Assign(nullptr);
    return;
  }
  const int W = Source->Width(), H = Source->Height();
  if (static_cast<std::int64_t>(W) * H > MaxPixels)
    throw EInvalidGraphic("Bitmap too large for a JPEG image");
  FPixels = BitmapToRGB24(Source);
  FWidth = W;
  FHeight = H;
  PixelsChanged();
  Changed();
}

void TJPEGImage::SetSize(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  if (AWidth <= 0 || AHeight <= 0) {
    Assign(nullptr);
    return;
  }
  if (static_cast<std::int64_t>(AWidth) * AHeight > MaxPixels)
    throw EInvalidGraphic("JPEG image size too large");
  const std::size_t NewW = static_cast<std::size_t>(AWidth),
                    OldW = static_cast<std::size_t>(FWidth);
  std::vector<std::uint8_t> Pixels(NewW * static_cast<std::size_t>(AHeight) * 3, 0);
  const std::size_t CopyW = std::min(NewW, OldW);
  for (int Y = 0; Y < std::min(AHeight, FHeight); ++Y)
    std::memcpy(Pixels.data() + static_cast<std::size_t>(Y) * NewW * 3,
                FPixels.data() + static_cast<std::size_t>(Y) * OldW * 3, CopyW * 3);
  FWidth = AWidth;
  FHeight = AHeight;
  FPixels = std::move(Pixels);
  PixelsChanged();
  Changed();
}

void TJPEGImage::SetQuality(int Value) {
  Value = std::clamp(Value, 1, 100);
  if (Value == FQuality) return;
  FQuality = Value;
  FData.clear();
  Changed();
}

void TJPEGImage::SetProgressiveEncoding(bool Value) {
  if (Value == FProgressive) return;
  FProgressive = Value;
  FData.clear();
  Changed();
}

TColor TJPEGImage::Pixels(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  const std::uint8_t* P =
      FPixels.data() + (static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) +
                        static_cast<std::size_t>(X)) *
                           3;
  return static_cast<TColor>(RGB(P[0], P[1], P[2]));
}

void TJPEGImage::SetPixels(int X, int Y, TColor Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(Value));
  std::uint8_t* P =
      FPixels.data() + (static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) +
                        static_cast<std::size_t>(X)) *
                           3;
  P[0] = GetRValue(C);
  P[1] = GetGValue(C);
  P[2] = GetBValue(C);
  PixelsChanged();
}

void TJPEGImage::PixelsChanged() {
  FData.clear();
  FBitmap.reset();
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  // JPEG data carries no length: the picture is read up to its end-of-image marker, and what
  // the decoder did not use is given back.
  const std::int64_t Start = Stream->Position();
  TJpegData Read = ReadJpegData(Stream);
  std::vector<std::uint8_t>& Data = Read.Bytes;
  if (Data.empty()) throw EInvalidGraphic("Invalid JPEG image: no data");

  TDecompressor D;
  InitError(&D.Err);
  D.Info.err = &D.Err.Pub;
  if (!JpegCreateDecompress(&D.Info, &D.Err)) RaiseJpegError(D.Err);
  D.Created = true;
  D.Progress.progress_monitor = JpegProgress;
  D.Info.progress = &D.Progress;
  if (!JpegReadHeader(&D.Info, &D.Err, Data.data(), static_cast<unsigned long>(Data.size())))
    RaiseJpegError(D.Err);

  const std::int64_t W = D.Info.image_width, H = D.Info.image_height;
  if (W <= 0 || H <= 0 || W * H > MaxPixels)
    throw EInvalidGraphic("Invalid JPEG image size " + std::to_string(W) + " x " +
                          std::to_string(H) + " (at most 2^28 pixels)");
  if (W * H > std::max(MinFreePixels, Read.CodedBytes * PixelsPerCodedByte))
    throw EInvalidGraphic("Invalid JPEG image: the image is too large for its data");
  int Components = 3;
  switch (D.Info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: D.Info.out_color_space = JCS_RGB; break;
    case JCS_CMYK:
    case JCS_YCCK:
      D.Info.out_color_space = JCS_CMYK;
      Components = 4;
      break;
    default: throw EInvalidGraphic("Invalid JPEG image: unsupported colour space");
  }
  const std::size_t Width = static_cast<std::size_t>(W), Height = static_cast<std::size_t>(H);
  const std::size_t Stride = Width * static_cast<std::size_t>(Components);
  D.Info.mem->max_memory_to_use = CoefficientBudget(Data.size());
  if (!JpegStart(&D.Info, &D.Err)) RaiseJpegError(D.Err);
  // The rows grow with what is decoded: data that ends early is refused before a picture of
  // the declared size is allocated.
  std::vector<std::uint8_t> Pixels;
  while (D.Info.output_scanline < D.Info.output_height) {
    const std::size_t Row = D.Info.output_scanline;
    if (Pixels.size() < (Row + 1) * Stride)
      Pixels.resize(std::min(std::max(Pixels.size() * 2, (Row + 1) * Stride), Stride * Height));
    if (!JpegReadRow(&D.Info, &D.Err, Pixels.data() + Row * Stride)) RaiseJpegError(D.Err);
  }
  if (!JpegFinish(&D.Info, &D.Err)) RaiseJpegError(D.Err);

  if (Components == 4) {
    // Adobe writes CMYK inverted; others store plain ink amounts.
    const bool Inverted = D.Info.saw_Adobe_marker;
    const std::size_t Count = Width * Height;
    for (std::size_t I = 0; I < Count; ++I) {
      const std::uint8_t* S = &Pixels[I * 4];
      unsigned C = S[0], M = S[1], Y = S[2], K = S[3];
      if (!Inverted) {
        C = 255 - C;
        M = 255 - M;
        Y = 255 - Y;
        K = 255 - K;
      }
      Pixels[I * 3] = static_cast<std::uint8_t>(MulDiv255(C, K));
      Pixels[I * 3 + 1] = static_cast<std::uint8_t>(MulDiv255(M, K));
      Pixels[I * 3 + 2] = static_cast<std::uint8_t>(MulDiv255(Y, K));
    }
    Pixels.resize(Count * 3);
  }

  const std::size_t Consumed = Data.size() - D.Info.src->bytes_in_buffer;
  Data.resize(Consumed);
  Stream->SetPosition(Start + static_cast<std::int64_t>(Consumed));

  FWidth = static_cast<int>(W);
  FHeight = static_cast<int>(H);
  FPixels = std::move(Pixels);
  FProgressive = D.Info.progressive_mode;
  PixelsChanged();
  FData = std::move(Data);
  Changed();
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  if (!FData.empty()) {
    Stream->WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
    return;
  }
  TCompressor C;
  InitError(&C.Err);
  C.Info.err = &C.Err.Pub;
  if (!JpegCreateCompress(&C.Info, &C.Err)) RaiseJpegError(C.Err);
  C.Created = true;
  C.Dest.Pub.init_destination = DestInit;
  C.Dest.Pub.empty_output_buffer = DestEmpty;
  C.Dest.Pub.term_destination = DestTerm;
  C.Info.dest = &C.Dest.Pub;
  C.Info.image_width = static_cast<JDIMENSION>(FWidth);
  C.Info.image_height = static_cast<JDIMENSION>(FHeight);
  C.Info.input_components = 3;
  C.Info.in_color_space = JCS_RGB;
  if (!JpegCompress(&C.Info, &C.Err, FPixels.data(), static_cast<std::size_t>(FWidth) * 3, FQuality,
                    FProgressive))
    RaiseJpegError(C.Err);
  Stream->WriteBuffer(C.Dest.Buffer, static_cast<std::int64_t>(C.Dest.Size));
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty() || Rect.IsEmpty()) return;
  HDC DC = ACanvas->Handle();
  if (!DC) return;
  if (!FBitmap) {
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetPixelFormat(pf32bit);
    Bitmap->SetSize(FWidth, FHeight);
    for (int Y = 0; Y < FHeight; ++Y) {
      auto* Dst = static_cast<std::uint8_t*>(Bitmap->ScanLine(Y));
      const std::uint8_t* Src =
          FPixels.data() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) * 3;
      for (int X = 0; X < FWidth; ++X, Src += 3) {
        *Dst++ = Src[2];
        *Dst++ = Src[1];
        *Dst++ = Src[0];
        *Dst++ = 255;
      }
    }
    FBitmap = std::move(Bitmap);
  }
  const int OldMode = SetStretchBltMode(DC, COLORONCOLOR);
  StretchBlt(DC, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), FBitmap->Canvas()->Handle(), 0,
             0, FWidth, FHeight, SRCCOPY);
  if (OldMode) SetStretchBltMode(DC, OldMode);
}

// ---- registration -----------------------------------------------------------------------------

void RegisterJPEGImageFileFormat() {
  auto Factory = [] { return static_cast<TGraphic*>(new TJPEGImage); };
  TPicture::RegisterFileFormat("jpg", "JPEG Image File", "TJPEGImage", Factory);
  TPicture::RegisterFileFormat("jpeg", "JPEG Image File", "TJPEGImage", Factory);
}

}  // namespace lx
