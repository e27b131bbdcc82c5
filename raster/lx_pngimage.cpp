/*
 * Reads and writes PNG images through libpng and keeps them in memory as a TState: 8-bit samples
 * per pixel, a separate alpha plane for alpha colour types, and a palette with per-entry alpha or
 * a single transparent colour. Decode fills a TState and Encode builds rows from one. Every libpng
 * call that can fail runs in a setjmp wrapper, and a failure becomes an exception once the jump
 * has returned. The TlxPngImage methods read and edit that state (pixels, palette, transparency,
 * size, alpha plane), and each edit that reports a change ends in Changed(). Draw scales the image
 * by nearest neighbour and blends it over the canvas with BlendLine. The registration code at the
 * end adds the "png" file format and a "Data" binary property.
 */
#include "raster/lx_pngimage.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/core/typinfo.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/graphics_registrations.h"
#include "raster/lx_pixel_ops.h"

namespace lx {

namespace {

// Used only when libpng passes a null message to the error callback.
constexpr const char* kDefaultError = "Invalid PNG image";

// ---- libpng glue ------------------------------------------------------------------------------
// libpng reports errors by longjmp. Every libpng call that can fail runs inside one of the small
// Png* functions below, which hold no C++ objects, so the jump never skips a destructor; the C++
// callers turn a false result into an exception after the jump.

struct TPngIo {
  // Set for reading and left null for writing; Output is the reverse.
  TStream* Stream = nullptr;
  std::vector<BYTE>* Output = nullptr;
  // The callbacks cannot throw through libpng's C frames, so a stream exception is stored here and
  // rethrown by RaisePngError once libpng has jumped back.
  std::exception_ptr StreamError;  // what the stream raised, rethrown unchanged
  // A fixed buffer, so the error callback fills it without allocating.
  char Message[256] = {};
};

// Keeps a stream that ran dry (ioShort) apart from one that threw (ioFailed), so each gets its own
// libpng message.
enum TIoResult { ioOk, ioShort, ioFailed };

// Loops because Read may return fewer bytes than asked. A result of 0 or less ends it as ioShort.
// Any exception is caught and kept, because it must not unwind through libpng.
TIoResult ReadExact(TPngIo* Io, BYTE* Buffer, std::size_t Count) noexcept {
  try {
    while (Count > 0) {
      const std::int64_t Got = Io->Stream->Read(Buffer, static_cast<std::int64_t>(Count));
      if (Got <= 0) return ioShort;
      Buffer += Got;
      Count -= static_cast<std::size_t>(Got);
    }
    return ioOk;
  } catch (...) {
    Io->StreamError = std::current_exception();
    return ioFailed;
  }
}

// Swallows allocation failures so that the write callback can report them through png_error
// instead.
bool AppendOutput(TPngIo* Io, const BYTE* Data, std::size_t Count) noexcept {
  try {
    Io->Output->insert(Io->Output->end(), Data, Data + Count);
    return true;
  } catch (...) {
    return false;
  }
}

// png_error does not return: it reaches PngErrorCallback, which jumps back to the active wrapper,
// so the remaining bytes of the request are never used.
void PngReadCallback(png_structp Png, png_bytep Data, std::size_t Length) {
  auto* Io = static_cast<TPngIo*>(png_get_io_ptr(Png));
  const TIoResult Result = ReadExact(Io, Data, Length);
  if (Result == ioShort) png_error(Png, "Unexpected end of PNG data");
  if (Result == ioFailed) png_error(Png, "PNG stream read error");
}

void PngWriteCallback(png_structp Png, png_bytep Data, std::size_t Length) {
  auto* Io = static_cast<TPngIo*>(png_get_io_ptr(Png));
  if (!AppendOutput(Io, Data, Length)) png_error(Png, "Out of memory writing PNG data");
}

// Output is collected in memory and written out in one piece by Encode, so there is nothing to
// flush.
void PngFlushCallback(png_structp) {}

// Records the message in the TPngIo given at struct creation, then longjmps to the setjmp in
// whichever Png* wrapper is running.
void PngErrorCallback(png_structp Png, png_const_charp Message) {
  auto* Io = static_cast<TPngIo*>(png_get_error_ptr(Png));
  std::snprintf(Io->Message, sizeof Io->Message, "%s", Message ? Message : kDefaultError);
  png_longjmp(Png, 1);
}

// Warnings are dropped; only errors stop a read or write.
void PngWarningCallback(png_structp, png_const_charp) {}

// setjmp returns nonzero only when the error callback jumps back, and that case becomes false.
bool PngReadInfo(png_structp Png, png_infop Info) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_read_info(Png, Info);
  return true;
}

// The transforms must be set before png_read_update_info, so that the row size read afterwards
// describes the transformed rows: 16-bit samples become 8-bit, low-depth samples become one byte
// each, and interlaced images arrive as whole rows.
bool PngSetReadTransforms(png_structp Png, png_infop Info, int BitDepth) {
  if (setjmp(png_jmpbuf(Png))) return false;
  if (BitDepth == 16) png_set_scale_16(Png);
  if (BitDepth < 8) png_set_packing(Png);  // one byte per sample, values unscaled
  png_set_interlace_handling(Png);
  png_read_update_info(Png, Info);
  return true;
}

// Reads every row into the buffers Rows points to, then the chunks after the image data.
bool PngReadRows(png_structp Png, png_bytepp Rows) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_read_image(Png, Rows);
  png_read_end(Png, nullptr);
  return true;
}

// Plain data only, so PngWriteImage can take everything from it while holding no C++ objects
// across the jump.
struct TPngWriteJob {
  png_uint_32 Width, Height;
  int BitDepth, ColorType, Interlace;
  const png_color* Palette;
  int PaletteCount;
  const png_byte* TransAlpha;
  int TransCount;
  const png_color_16* TransColor;  // null: none
  png_bytepp Rows;
};

// The packing transform follows png_write_info because Raw holds one byte per sample, which libpng
// packs down to BitDepth bits. PLTE and tRNS are set only when Encode has something for them.
bool PngWriteImage(png_structp Png, png_infop Info, const TPngWriteJob* Job) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_set_IHDR(Png, Info, Job->Width, Job->Height, Job->BitDepth, Job->ColorType, Job->Interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (Job->PaletteCount > 0) png_set_PLTE(Png, Info, Job->Palette, Job->PaletteCount);
  if (Job->TransCount > 0 || Job->TransColor)
    png_set_tRNS(Png, Info, Job->TransAlpha, Job->TransCount, Job->TransColor);
  png_write_info(Png, Info);
  if (Job->BitDepth < 8) png_set_packing(Png);
  png_write_image(Png, Job->Rows);
  png_write_end(Png, nullptr);
  return true;
}

// Frees the libpng read structures on every way out of Decode, exceptions included; the info
// struct is passed only once it has been created.
struct TPngReadHandle {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TPngReadHandle() {
    if (Png) png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
  }
};

// The same for the write structures in Encode.
struct TPngWriteHandle {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TPngWriteHandle() {
    if (Png) png_destroy_write_struct(&Png, Info ? &Info : nullptr);
  }
};

// A stored stream exception wins and is rethrown unchanged; otherwise the libpng message becomes
// an EInvalidGraphic.
[[noreturn]] void RaisePngError(const TPngIo& Io) {
  if (Io.StreamError) std::rethrow_exception(Io.StreamError);
  throw EInvalidGraphic(std::string("Invalid PNG image: ") +
                        (Io.Message[0] ? Io.Message : "unknown error"));
}

// ---- sample helpers ---------------------------------------------------------------------------

// Grey level of a colour (weights summing to 256, so grey colours keep their level).
BYTE GreyOf(BYTE R, BYTE G, BYTE B) {
  // Example: pure red (255, 0, 0) gives (255*77 + 128) >> 8 = 77, and grey 100 gives (100*256 +
  // 128) >> 8 = 100.
  return static_cast<BYTE>((R * 77 + G * 151 + B * 28 + 128) >> 8);
}

// Rounds a 16-bit sample to 8 bits: 65535 gives 16744320 >> 16 = 255, 257 gives 98430 >> 16 = 1,
// and 0 gives 0.
BYTE Scale16To8(unsigned V) { return static_cast<BYTE>((V * 255 + 32895) >> 16); }

// Highest sample value at a bit depth: 1 for depth 1, 3 for depth 2, 15 for depth 4 and 255 for
// depth 8.
int MaxLevel(int BitDepth) { return (1 << BitDepth) - 1; }

// The colour-type and depth pairs the PNG standard allows; anything else is refused before any
// pixel memory is taken.
bool ValidTypeAndDepth(int ColorType, int BitDepth) {
  switch (ColorType) {
    case COLOR_GRAYSCALE:
      return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8 || BitDepth == 16;
    case COLOR_PALETTE: return BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return BitDepth == 8 || BitDepth == 16;
    default: return false;
  }
}

// The product is taken in 64 bits, so two large 32-bit sides cannot overflow before the comparison
// with MaxPixels.
void CheckSize(std::int64_t W, std::int64_t H) {
  if (W <= 0 || H <= 0 || W * H > TlxPngImage::MaxPixels)
    throw EInvalidGraphic("Invalid PNG image size " + std::to_string(W) + " x " +
                          std::to_string(H) + " (at most 2^28 pixels)");
}

}  // namespace

// ---- codec ------------------------------------------------------------------------------------

void TlxPngImage::Decode(TStream* Stream, TState& State) {
  // Io outlives every libpng call below, because it is both the error pointer and the I/O pointer.
  TPngIo Io;
  Io.Stream = Stream;
  TPngReadHandle H;
  H.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Io, PngErrorCallback, PngWarningCallback);
  if (!H.Png) throw EOutOfResources("Cannot create the PNG reader");
  H.Info = png_create_info_struct(H.Png);
  if (!H.Info) throw EOutOfResources("Cannot create the PNG reader");
  png_set_read_fn(H.Png, &Io, PngReadCallback);
  // libpng's own limit is lower than ours for long thin images; the pixel count is checked below.
  png_set_user_limits(H.Png, 0x7FFFFFFF, 0x7FFFFFFF);

  // Reads everything up to the image data; the header values are available only after this.
  if (!PngReadInfo(H.Png, H.Info)) RaisePngError(Io);

  png_uint_32 W = 0, Ht = 0;
  int Depth = 0, Type = 0, Interlace = 0, Compression = 0, Filter = 0;
  png_get_IHDR(H.Png, H.Info, &W, &Ht, &Depth, &Type, &Interlace, &Compression, &Filter);
  // Checked before any buffer sized from W and Ht is allocated.
  CheckSize(W, Ht);
  if (!ValidTypeAndDepth(Type, Depth))
    throw EInvalidGraphic("Invalid PNG image: unsupported colour type " + std::to_string(Type) +
                          " at " + std::to_string(Depth) + " bits");
  // Deflate expands data at most 1032-fold: a picture whose rows cannot fit in what is left of
  // the stream is refused before memory for it is taken.
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  // Bytes one row takes in the file, with the filter byte that starts each row. Example: 100
  // pixels of 8-bit RGB give (100*24 + 7) / 8 + 1 = 301.
  const std::uint64_t FileRowBytes =
      (std::uint64_t{W} * static_cast<std::uint64_t>(kChannels[Type] * Depth) + 7) / 8 + 1;
  // A negative remainder is treated as 0, so the comparison below refuses any nonzero image.
  const std::int64_t Left = std::max<std::int64_t>(Stream->Size() - Stream->Position(), 0);
  if (FileRowBytes * Ht > static_cast<std::uint64_t>(Left) * 1032)
    throw EInvalidGraphic("Invalid PNG image: " + std::to_string(W) + " x " + std::to_string(Ht) +
                          " pixels are more than its data can hold");

  if (!PngSetReadTransforms(H.Png, H.Info, Depth)) RaisePngError(Io);

  // Taken after the transforms, so it is one byte per sample: 16-bit RGBA gives 4 bytes per pixel,
  // not 8.
  const std::size_t RowBytes = png_get_rowbytes(H.Png, H.Info);
  const std::size_t Width = W, Height = Ht;
  // All rows live in one block, and Rows holds a pointer to the start of each.
  std::vector<BYTE> Raw(RowBytes * Height);
  std::vector<png_bytep> Rows(Height);
  for (std::size_t Y = 0; Y < Height; ++Y) Rows[Y] = Raw.data() + Y * RowBytes;
  if (!PngReadRows(H.Png, Rows.data())) RaisePngError(Io);

  // State is touched only from here on, so a failed read returns with the caller's state as it
  // was.
  State = TState{};
  State.PaletteAlpha.fill(255);
  TlxPngHeader& Hd = State.Header;
  Hd.Width = static_cast<int>(W);
  Hd.Height = static_cast<int>(Ht);
  // 16-bit files are recorded as 8-bit because their samples were scaled down while reading.
  Hd.BitDepth = static_cast<BYTE>(Depth == 16 ? 8 : Depth);
  Hd.ColorType = static_cast<BYTE>(Type);
  Hd.CompressionMethod = static_cast<BYTE>(Compression);
  Hd.FilterMethod = static_cast<BYTE>(Filter);
  Hd.InterlaceMethod = static_cast<BYTE>(Interlace);

  const std::size_t Count = Width * Height;
  // Low-depth grey comes unpacked but unscaled (0 .. 2^depth - 1); 16-bit samples come scaled
  // by libpng, but the tRNS value is still the file's.
  const unsigned Levels = static_cast<unsigned>(Depth < 8 ? MaxLevel(Depth) : 255);
  // Stretches a low-depth level to 0..255: at depth 2, level 2 gives 2*255/3 = 170.
  auto ExpandGrey = [&](unsigned V) { return static_cast<BYTE>(V * 255 / Levels); };
  // Used only for tRNS values, which libpng leaves at the file's scale; it maps them the same way
  // the samples were mapped, so a pixel's sample and the transparent value can match.
  auto FileSample = [&](unsigned V) {
    return Depth == 16 ? Scale16To8(V) : Depth < 8 ? ExpandGrey(V) : static_cast<BYTE>(V);
  };

  switch (Type) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE:
      State.Samples.resize(Count);
      for (std::size_t Y = 0; Y < Height; ++Y) {
        const BYTE* Src = Rows[Y];
        BYTE* Dst = State.Samples.data() + Y * Width;
        // Palette indices are kept as indices, and 8-bit grey is already one byte per pixel; only
        // low-depth grey needs stretching.
        if (Type == COLOR_PALETTE || Depth >= 8)
          std::memcpy(Dst, Src, Width);
        else
          for (std::size_t X = 0; X < Width; ++X) Dst[X] = ExpandGrey(Src[X]);
      }
      break;
    case COLOR_RGB:
      State.Samples.resize(Count * 3);
      for (std::size_t Y = 0; Y < Height; ++Y)
        std::memcpy(State.Samples.data() + Y * Width * 3, Rows[Y], Width * 3);
      break;
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: {
      // Splits each interleaved pixel into its colour samples (Samples) and its alpha (Alpha).
      const std::size_t C = Type == COLOR_RGBALPHA ? 3 : 1;
      State.Samples.resize(Count * C);
      State.Alpha.resize(Count);
      for (std::size_t Y = 0; Y < Height; ++Y) {
        const BYTE* Src = Rows[Y];
        BYTE* Dst = State.Samples.data() + Y * Width * C;
        BYTE* A = State.Alpha.data() + Y * Width;
        for (std::size_t X = 0; X < Width; ++X) {
          for (std::size_t I = 0; I < C; ++I) *Dst++ = *Src++;
          A[X] = *Src++;
        }
      }
      break;
    }
  }

  if (Type == COLOR_PALETTE) {
    png_colorp Plte = nullptr;
    int N = 0;
    // Up to 256 entries are copied; without a PLTE chunk PaletteCount stays 0.
    if (png_get_PLTE(H.Png, H.Info, &Plte, &N) && Plte) {
      N = std::clamp(N, 0, 256);
      for (int I = 0; I < N; ++I) {
        State.Palette[I * 3] = Plte[I].red;
        State.Palette[I * 3 + 1] = Plte[I].green;
        State.Palette[I * 3 + 2] = Plte[I].blue;
      }
      State.PaletteCount = static_cast<unsigned>(N);
    }
    // A pixel whose index has no palette entry has no colour: refused, as strict readers do.
    BYTE MaxIndex = 0;
    for (BYTE V : State.Samples) MaxIndex = std::max(MaxIndex, V);
    // With PaletteCount 0 every index fails this test, so a palette image without a palette is
    // refused as well.
    if (State.Samples.empty() || MaxIndex >= State.PaletteCount)
      throw EInvalidGraphic("Invalid PNG image: a pixel's index lies past the palette of " +
                            std::to_string(State.PaletteCount) + " colours");
  }

  png_bytep TransAlpha = nullptr;
  int TransCount = 0;
  png_color_16p TransColor = nullptr;
  // Palette images get per-entry alpha. Grey and RGB images get one transparent colour, with grey
  // stored in all three components.
  if (png_get_tRNS(H.Png, H.Info, &TransAlpha, &TransCount, &TransColor)) {
    if (Type == COLOR_PALETTE && TransAlpha) {
      TransCount = std::clamp(TransCount, 0, 256);
      for (int I = 0; I < TransCount; ++I) State.PaletteAlpha[I] = TransAlpha[I];
    } else if (Type == COLOR_GRAYSCALE && TransColor) {
      // Example: at depth 2 a tRNS grey of 2 becomes 170, the same value ExpandGrey gave the
      // matching pixels.
      const BYTE G = FileSample(TransColor->gray);
      State.HasTransparentColor = true;
      State.TransRed = State.TransGreen = State.TransBlue = G;
    } else if (Type == COLOR_RGB && TransColor) {
      State.HasTransparentColor = true;
      State.TransRed = FileSample(TransColor->red);
      State.TransGreen = FileSample(TransColor->green);
      State.TransBlue = FileSample(TransColor->blue);
    }
  }
}

// The state always holds 8-bit samples. This rebuilds file rows at the header's depth and colour
// type, encodes them into memory and writes the result to Stream only if encoding succeeded.
void TlxPngImage::Encode(const TState& State, TStream* Stream) {
  const TlxPngHeader& Hd = State.Header;
  const std::size_t Width = static_cast<std::size_t>(Hd.Width);
  const std::size_t Height = static_cast<std::size_t>(Hd.Height);
  const int Type = Hd.ColorType;
  // Not const, because a palette image may need a larger depth than its header records.
  int Depth = Hd.BitDepth;

  png_color Palette[256];
  int PaletteCount = 0;
  png_byte TransAlpha[256];
  int TransCount = 0;
  png_color_16 TransColor{};
  bool HasTransColor = false;

  if (Type == COLOR_PALETTE) {
    // Indices beyond the palette (tolerated on reading) get black entries: libpng refuses them.
    int MaxIndex = 0;
    for (BYTE V : State.Samples) MaxIndex = std::max<int>(MaxIndex, V);
    // At least one entry, and enough entries for the largest index present.
    PaletteCount = std::max<int>({static_cast<int>(State.PaletteCount), MaxIndex + 1, 1});
    while (PaletteCount > MaxLevel(Depth) + 1) Depth *= 2;
    for (int I = 0; I < PaletteCount; ++I) {
      const bool Known = I < static_cast<int>(State.PaletteCount);
      Palette[I].red = Known ? State.Palette[I * 3] : 0;
      Palette[I].green = Known ? State.Palette[I * 3 + 1] : 0;
      Palette[I].blue = Known ? State.Palette[I * 3 + 2] : 0;
      TransAlpha[I] = Known ? State.PaletteAlpha[I] : 255;
      // TransCount ends just after the last entry that is not opaque, so opaque entries at the end
      // are left out of tRNS.
      if (TransAlpha[I] != 255) TransCount = I + 1;
    }
  } else if (State.HasTransparentColor && (Type == COLOR_GRAYSCALE || Type == COLOR_RGB)) {
    HasTransColor = true;
    if (Type == COLOR_GRAYSCALE)
      TransColor.gray = static_cast<png_uint_16>(State.TransRed * MaxLevel(Depth) / 255);
    TransColor.red = State.TransRed;
    TransColor.green = State.TransGreen;
    TransColor.blue = State.TransBlue;
  }

  // Channels counts the bytes per pixel in a file row, alpha included; SampleChannels counts those
  // in Samples.
  const std::size_t Channels = Type == COLOR_RGBALPHA         ? 4
                               : Type == COLOR_RGB            ? 3
                               : Type == COLOR_GRAYSCALEALPHA ? 2
                                                              : 1;
  const std::size_t SampleChannels = Type == COLOR_RGB || Type == COLOR_RGBALPHA ? 3 : 1;
  // One byte per sample even at low depth; the packing transform in PngWriteImage narrows them.
  std::vector<BYTE> Raw(Width * Height * Channels);
  std::vector<png_bytep> Rows(Height);
  const int Levels = MaxLevel(Depth);
  for (std::size_t Y = 0; Y < Height; ++Y) {
    BYTE* Dst = Raw.data() + Y * Width * Channels;
    Rows[Y] = Dst;
    const BYTE* Src = State.Samples.data() + Y * Width * SampleChannels;
    const BYTE* A = State.Alpha.empty() ? nullptr : State.Alpha.data() + Y * Width;
    for (std::size_t X = 0; X < Width; ++X) {
      if (Type == COLOR_GRAYSCALE && Depth < 8) {
        *Dst++ = static_cast<BYTE>((*Src++ * Levels + 127) / 255);
      } else {
        for (std::size_t I = 0; I < SampleChannels; ++I) *Dst++ = *Src++;
      }
      // Without an alpha plane, the alpha byte of every pixel is 255.
      if (Channels == 2 || Channels == 4) *Dst++ = A ? A[X] : 255;
    }
  }

  // Everything is encoded here first, so a failure leaves Stream untouched.
  std::vector<BYTE> Output;
  TPngIo Io;
  Io.Output = &Output;
  TPngWriteHandle H;
  H.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &Io, PngErrorCallback, PngWarningCallback);
  if (!H.Png) throw EOutOfResources("Cannot create the PNG writer");
  H.Info = png_create_info_struct(H.Png);
  if (!H.Info) throw EOutOfResources("Cannot create the PNG writer");
  png_set_write_fn(H.Png, &Io, PngWriteCallback, PngFlushCallback);

  const TPngWriteJob Job{static_cast<png_uint_32>(Width),
                         static_cast<png_uint_32>(Height),
                         Depth,
                         Type,
                         Hd.InterlaceMethod ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                         Palette,
                         PaletteCount,
                         TransAlpha,
                         TransCount,
                         HasTransColor ? &TransColor : nullptr,
                         Rows.data()};
  if (!PngWriteImage(H.Png, H.Info, &Job)) RaisePngError(Io);
  Stream->WriteBuffer(Output.data(), static_cast<std::int64_t>(Output.size()));
}

// ---- TlxPngImage ------------------------------------------------------------------------------

TlxPngImage::TlxPngImage() { FState.PaletteAlpha.fill(255); }

TlxPngImage::~TlxPngImage() = default;

// Null clears the image. Another TlxPngImage copies its state unless it is this image. A TBitmap
// is converted; any other source goes to the base class.
void TlxPngImage::Assign(TPersistent* Source) {
  if (!Source) {
    FState = TState{};
    FState.PaletteAlpha.fill(255);
    Changed();
  } else if (auto* Png = dynamic_cast<TlxPngImage*>(Source)) {
    if (Png != this) {
      FState = Png->FState;
      Changed();
    }
  } else if (auto* Bitmap = dynamic_cast<TBitmap*>(Source)) {
    AssignFromBitmap(Bitmap);
  } else {
    TGraphic::Assign(Source);
  }
}

// An empty bitmap clears the image; any other becomes 8-bit RGB without an alpha plane.
void TlxPngImage::AssignFromBitmap(TBitmap* Source) {
  if (Source->Empty()) {
    Assign(nullptr);
    return;
  }
  const int W = Source->Width(), H = Source->Height();
  CheckSize(W, H);

  TState S;
  S.PaletteAlpha.fill(255);
  S.Header.Width = W;
  S.Header.Height = H;
  S.Header.BitDepth = 8;
  S.Header.ColorType = COLOR_RGB;
  S.Samples = BitmapToRGB24(Source);
  FState = std::move(S);
  Changed();
}

// Samples start at 0, and so does the alpha plane of alpha types (fully clear). Palette images get
// one entry so that index 0 is valid. A depth of 16 is recorded as 8, as Decode does.
void TlxPngImage::CreateBlank(BYTE ColorType, BYTE BitDepth, int AWidth, int AHeight) {
  if (!ValidTypeAndDepth(ColorType, BitDepth))
    throw EInvalidGraphic("Invalid PNG colour type " + std::to_string(ColorType) + " at " +
                          std::to_string(BitDepth) + " bits");
  CheckSize(AWidth, AHeight);
  TState S;
  S.PaletteAlpha.fill(255);
  S.Header.Width = AWidth;
  S.Header.Height = AHeight;
  S.Header.BitDepth = BitDepth == 16 ? 8 : BitDepth;
  S.Header.ColorType = ColorType;
  const std::size_t Count = static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight);
  const bool Rgb = ColorType == COLOR_RGB || ColorType == COLOR_RGBALPHA;
  S.Samples.assign(Count * (Rgb ? 3 : 1), 0);
  if (ColorType == COLOR_GRAYSCALEALPHA || ColorType == COLOR_RGBALPHA) S.Alpha.assign(Count, 0);
  if (ColorType == COLOR_PALETTE) S.PaletteCount = 1;
  FState = std::move(S);
  Changed();
}

// Keeps the overlap of the old and new sizes at the top left and sets new pixels to 0. A size of 0
// or less clears the image, and an empty image becomes 8-bit RGB.
void TlxPngImage::SetSize(int AWidth, int AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  if (AWidth <= 0 || AHeight <= 0) {
    Assign(nullptr);
    return;
  }
  CheckSize(AWidth, AHeight);
  TState S = FState;
  if (Empty()) {
    S = TState{};
    S.PaletteAlpha.fill(255);
    S.Header.BitDepth = 8;
    S.Header.ColorType = COLOR_RGB;
  }
  // Channels() still reads the old state; it is 0 only when the image is empty, and such an image
  // has just become RGB, hence 3.
  const std::size_t C = static_cast<std::size_t>(Channels() == 0 ? 3 : Channels());
  const std::size_t NewW = static_cast<std::size_t>(AWidth);
  const std::size_t Count = NewW * static_cast<std::size_t>(AHeight);
  S.Header.Width = AWidth;
  S.Header.Height = AHeight;
  S.Samples.assign(Count * C, 0);
  if (!FState.Alpha.empty()) S.Alpha.assign(Count, 0);
  // Width() and Height() still report the old size because FState is replaced only at the end.
  const std::size_t OldW = static_cast<std::size_t>(Width());
  const std::size_t CopyW = std::min(OldW, NewW);
  const int CopyH = std::min(AHeight, Height());
  for (int Y = 0; Y < CopyH; ++Y) {
    const std::size_t Row = static_cast<std::size_t>(Y);
    std::memcpy(S.Samples.data() + Row * NewW * C, FState.Samples.data() + Row * OldW * C,
                CopyW * C);
    if (!S.Alpha.empty())
      std::memcpy(S.Alpha.data() + Row * NewW, FState.Alpha.data() + Row * OldW, CopyW);
  }
  FState = std::move(S);
  Changed();
}

// Sample bytes per pixel, not counting alpha: 3 for RGB types and 1 for grey and palette.
int TlxPngImage::Channels() const {
  if (Empty()) return 0;
  const BYTE T = FState.Header.ColorType;
  return T == COLOR_RGB || T == COLOR_RGBALPHA ? 3 : 1;
}

// An alpha plane is used first, then palette alpha, then the transparent colour. Grey compares
// with TransRed alone because grey transparency is stored in all three components.
BYTE TlxPngImage::PixelAlpha(std::size_t Index) const {
  const TState& S = FState;
  if (!S.Alpha.empty()) return S.Alpha[Index];
  switch (S.Header.ColorType) {
    case COLOR_PALETTE: return S.PaletteAlpha[S.Samples[Index]];
    case COLOR_GRAYSCALE: return S.HasTransparentColor && S.Samples[Index] == S.TransRed ? 0 : 255;
    case COLOR_RGB: {
      const BYTE* P = S.Samples.data() + Index * 3;
      return S.HasTransparentColor && P[0] == S.TransRed && P[1] == S.TransGreen &&
                     P[2] == S.TransBlue
                 ? 0
                 : 255;
    }
    default: return 255;
  }
}

// Example: a palette whose entries have alpha 255, 0 and 0, with both clear entries the same
// colour, gives ptmBit; if the two colours differ, or any alpha lies between 0 and 255, it gives
// ptmPartial.
TlxPngTransparencyMode TlxPngImage::TransparencyMode() const {
  if (Empty()) return ptmNone;
  switch (FState.Header.ColorType) {
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return ptmPartial;
    case COLOR_PALETTE: {
      // Bit mode only when every entry is opaque or clear and the clear ones share one colour.
      int Clear = -1;
      for (unsigned I = 0; I < FState.PaletteCount; ++I) {
        const BYTE A = FState.PaletteAlpha[I];
        if (A == 255) continue;
        if (A != 0) return ptmPartial;
        if (Clear < 0)
          Clear = static_cast<int>(I);
        else if (PaletteColor(Clear) != PaletteColor(static_cast<int>(I)))
          return ptmPartial;
      }
      return Clear < 0 ? ptmNone : ptmBit;
    }
    default: return FState.HasTransparentColor ? ptmBit : ptmNone;
  }
}

// For a palette, the colour of the first clear entry; otherwise the stored transparent colour.
TColor TlxPngImage::TransparentColor() const {
  if (TransparencyMode() != ptmBit) return clNone;
  if (FState.Header.ColorType == COLOR_PALETTE) {
    for (unsigned I = 0; I < FState.PaletteCount; ++I)
      if (FState.PaletteAlpha[I] == 0) return PaletteColor(static_cast<int>(I));
    return clNone;
  }
  return static_cast<TColor>(RGB(FState.TransRed, FState.TransGreen, FState.TransBlue));
}

// Grey is quantised to the image's depth so the value can equal stored samples. In a palette,
// every entry of exactly that colour becomes clear. Alpha colour types throw.
void TlxPngImage::SetTransparentColor(TColor Value) {
  if (Empty()) return;
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(Value)) & 0xFFFFFF;
  const BYTE R = GetRValue(C), G = GetGValue(C), B = GetBValue(C);
  switch (FState.Header.ColorType) {
    case COLOR_GRAYSCALE:
      FState.HasTransparentColor = true;
      FState.TransRed = FState.TransGreen = FState.TransBlue = QuantizeGrey(GreyOf(R, G, B));
      break;
    case COLOR_RGB:
      FState.HasTransparentColor = true;
      FState.TransRed = R;
      FState.TransGreen = G;
      FState.TransBlue = B;
      break;
    case COLOR_PALETTE:
      for (unsigned I = 0; I < FState.PaletteCount; ++I)
        if (PaletteColor(static_cast<int>(I)) == static_cast<TColor>(C)) FState.PaletteAlpha[I] = 0;
      break;
    default:
      throw EInvalidGraphic("A PNG image with an alpha channel cannot have a transparent colour");
  }
  Changed();
}

// Converts alpha colour types to their plain counterparts and releases the alpha plane's memory.
void TlxPngImage::RemoveTransparency() {
  if (Empty()) return;
  TState& S = FState;
  S.HasTransparentColor = false;
  S.PaletteAlpha.fill(255);
  S.Alpha.clear();
  S.Alpha.shrink_to_fit();
  if (S.Header.ColorType == COLOR_GRAYSCALEALPHA) S.Header.ColorType = COLOR_GRAYSCALE;
  if (S.Header.ColorType == COLOR_RGBALPHA) S.Header.ColorType = COLOR_RGB;
  Changed();
}

// Snaps a grey to the nearest level of a low depth and back to 0..255: at depth 2, 100 gives (300
// + 127) / 255 = 1, and 1*255/3 = 85.
BYTE TlxPngImage::QuantizeGrey(int Grey) const {
  const int Depth = FState.Header.BitDepth;
  if (Depth >= 8) return static_cast<BYTE>(Grey);
  const int Levels = MaxLevel(Depth);
  const int Level = (Grey * Levels + 127) / 255;
  return static_cast<BYTE>(Level * 255 / Levels);
}

// Coordinates outside the image give 0. Alpha is ignored; PixelAlpha supplies it.
TColor TlxPngImage::Pixels(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  const std::size_t I = PixelIndex(X, Y);
  switch (FState.Header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_GRAYSCALEALPHA: {
      const BYTE G = FState.Samples[I];
      return static_cast<TColor>(RGB(G, G, G));
    }
    case COLOR_PALETTE: return PaletteColor(FState.Samples[I]);
    default: {
      const BYTE* P = FState.Samples.data() + I * 3;
      return static_cast<TColor>(RGB(P[0], P[1], P[2]));
    }
  }
}

// Coordinates outside the image are ignored. Grey pixels store the quantised grey of the colour,
// and palette pixels store an index from FindOrAddPaletteEntry.
void TlxPngImage::SetPixels(int X, int Y, TColor Value) {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(Value));
  const BYTE R = GetRValue(C), G = GetGValue(C), B = GetBValue(C);
  const std::size_t I = PixelIndex(X, Y);
  switch (FState.Header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_GRAYSCALEALPHA: FState.Samples[I] = QuantizeGrey(GreyOf(R, G, B)); break;
    case COLOR_PALETTE:
      FState.Samples[I] = static_cast<BYTE>(FindOrAddPaletteEntry(R, G, B));
      break;
    default: {
      BYTE* P = FState.Samples.data() + I * 3;
      P[0] = R;
      P[1] = G;
      P[2] = B;
    }
  }
}

// An exact match returns the first equal entry. Otherwise a new entry is added while the bit depth
// has room, else the nearest entry by squared RGB distance is returned, the lowest index on ties.
// Example: at depth 1 with black and white, (200, 200, 200) gets white (distance 3*55² = 9075).
int TlxPngImage::FindOrAddPaletteEntry(BYTE R, BYTE G, BYTE B) {
  TState& S = FState;
  int Best = 0;
  long BestDistance = -1;
  for (unsigned I = 0; I < S.PaletteCount; ++I) {
    const int DR = S.Palette[I * 3] - R, DG = S.Palette[I * 3 + 1] - G,
              DB = S.Palette[I * 3 + 2] - B;
    const long D =
        static_cast<long>(DR) * DR + static_cast<long>(DG) * DG + static_cast<long>(DB) * DB;
    if (D == 0) return static_cast<int>(I);
    if (BestDistance < 0 || D < BestDistance) {
      BestDistance = D;
      Best = static_cast<int>(I);
    }
  }
  if (S.PaletteCount < static_cast<unsigned>(MaxLevel(S.Header.BitDepth) + 1)) {
    const unsigned I = S.PaletteCount++;
    S.Palette[I * 3] = R;
    S.Palette[I * 3 + 1] = G;
    S.Palette[I * 3 + 2] = B;
    S.PaletteAlpha[I] = 255;
    return static_cast<int>(I);
  }
  return Best;
}

// Null when there is no alpha plane or Y is outside the image. Otherwise a pointer into
// FState.Alpha, which any later change of state can move.
BYTE* TlxPngImage::AlphaScanline(int Y) {
  if (FState.Alpha.empty() || Y < 0 || Y >= Height()) return nullptr;
  return FState.Alpha.data() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width());
}

const BYTE* TlxPngImage::AlphaScanline(int Y) const {
  return const_cast<TlxPngImage*>(this)->AlphaScanline(Y);
}

void TlxPngImage::CreateAlpha() {
  if (Empty() || !FState.Alpha.empty()) return;
  // Samples holds Channels() bytes per pixel, so this division is the pixel count.
  const std::size_t Count = FState.Samples.size() / static_cast<std::size_t>(Channels());
  std::vector<BYTE> Alpha(Count);
  // Alpha is computed before the colour type changes, because PixelAlpha reads the palette and the
  // transparent colour that are reset below.
  for (std::size_t I = 0; I < Count; ++I) Alpha[I] = PixelAlpha(I);
  TState& S = FState;
  if (S.Header.ColorType == COLOR_PALETTE) {
    std::vector<BYTE> Rgb(Count * 3);
    // Palette images are expanded to RGB, since an alpha colour type cannot keep a palette.
    for (std::size_t I = 0; I < Count; ++I)
      std::memcpy(&Rgb[I * 3], &S.Palette[S.Samples[I] * 3u], 3);
    S.Samples = std::move(Rgb);
    S.Palette.fill(0);
    S.PaletteAlpha.fill(255);
    S.PaletteCount = 0;
    S.Header.ColorType = COLOR_RGBALPHA;
  } else {
    S.Header.ColorType =
        S.Header.ColorType == COLOR_GRAYSCALE ? COLOR_GRAYSCALEALPHA : COLOR_RGBALPHA;
  }
  S.Header.BitDepth = 8;
  S.HasTransparentColor = false;
  S.Alpha = std::move(Alpha);
  Changed();
}

// Indices outside 0..255 give black, and entries past PaletteCount give whatever the array holds
// there.
TColor TlxPngImage::PaletteColor(int Index) const {
  if (Index < 0 || Index > 255) return 0;
  const BYTE* P = FState.Palette.data() + Index * 3;
  return static_cast<TColor>(RGB(P[0], P[1], P[2]));
}

BYTE TlxPngImage::PaletteAlpha(int Index) const {
  if (Index < 0 || Index > 255) return 255;
  return FState.PaletteAlpha[static_cast<std::size_t>(Index)];
}

// Index may lie past the current palette but within the bit depth's range. Entries skipped between
// the old count and Index become opaque black.
void TlxPngImage::SetPaletteEntry(int Index, TColor Color, BYTE Alpha) {
  if (FState.Header.ColorType != COLOR_PALETTE || Empty())
    throw EInvalidGraphic("The PNG image has no palette");
  if (Index < 0 || Index > MaxLevel(FState.Header.BitDepth))
    throw EInvalidGraphic("Palette index " + std::to_string(Index) + " out of range");
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(Color));
  TState& S = FState;
  for (unsigned I = S.PaletteCount; I < static_cast<unsigned>(Index); ++I) {
    S.Palette[I * 3] = S.Palette[I * 3 + 1] = S.Palette[I * 3 + 2] = 0;
    S.PaletteAlpha[I] = 255;
  }
  S.Palette[Index * 3] = GetRValue(C);
  S.Palette[Index * 3 + 1] = GetGValue(C);
  S.Palette[Index * 3 + 2] = GetBValue(C);
  S.PaletteAlpha[Index] = Alpha;
  S.PaletteCount = std::max(S.PaletteCount, static_cast<unsigned>(Index + 1));
  Changed();
}

// Decodes into a local state, so a failed load leaves this image unchanged.
void TlxPngImage::LoadFromStream(TStream* Stream) {
  TState S;
  Decode(Stream, S);
  FState = std::move(S);
  Changed();
}

void TlxPngImage::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  Encode(FState, Stream);
}

// Blends the image, scaled to Rect, over what the canvas already shows, through a 32-bit temporary
// bitmap.
void TlxPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty() || Rect.IsEmpty()) return;
  HDC DC = ACanvas->Handle();
  if (!DC) return;
  // Only the part that can show is read, blended and written back.
  TRect Area = Rect;
  RECT Clip;
  // When the clip box is known and does not meet Rect, nothing is drawn; Area becomes the visible
  // part.
  if (GetClipBox(DC, &Clip) != ERROR_REGION && !IntersectRect(Area, Rect, Clip)) return;
  const int W = Area.Width(), H = Area.Height();
  const int SrcW = Width(), SrcH = Height();
  const int DstW = Rect.Width(), DstH = Rect.Height();

  // Nearest neighbour sampled at pixel centres, as StretchBlt maps.
  auto Map = [](int K, int Src, int Dst) {
    // Example: scaling 10 source pixels to 20, K = 0 and 1 map to 0, and K = 2 maps to 50 / 40 =
    // 1.
    return static_cast<int>((2 * static_cast<std::int64_t>(K) + 1) * Src /
                            (2 * static_cast<std::int64_t>(Dst)));
  };
  std::vector<int> Columns(static_cast<std::size_t>(W));
  for (int I = 0; I < W; ++I) Columns[I] = Map(Area.Left - Rect.Left + I, SrcW, DstW);

  // Opaque images skip reading the canvas and only copy.
  const bool Blend = TransparencyMode() != ptmNone;
  TBitmap Temp;
  Temp.SetPixelFormat(pf32bit);
  Temp.SetSize(W, H);
  HDC TempDC = Temp.Canvas()->Handle();
  // The canvas under Area is copied in so that BlendLine has a destination to blend over.
  if (Blend) BitBlt(TempDC, 0, 0, W, H, DC, Area.Left, Area.Top, SRCCOPY);

  std::vector<TlxColor> Line(static_cast<std::size_t>(W));
  int LastRow = -1;
  for (int J = 0; J < H; ++J) {
    const int SrcY = Map(Area.Top - Rect.Top + J, SrcH, DstH);
    // When enlarging, consecutive output rows often map to the same source row, and Line is reused
    // for them.
    if (SrcY != LastRow) {
      for (int I = 0; I < W; ++I) {
        const std::size_t Index = PixelIndex(Columns[I], SrcY);
        const COLORREF C = static_cast<COLORREF>(Pixels(Columns[I], SrcY));
        // The COLORREF is split and rebuilt as 0xAARRGGBB, the layout BlendLine works in.
        const TlxColor A = Blend ? PixelAlpha(Index) : 255;
        Line[I] = (A << 24) | (static_cast<TlxColor>(GetRValue(C)) << 16) |
                  (static_cast<TlxColor>(GetGValue(C)) << 8) | GetBValue(C);
      }
      LastRow = SrcY;
    }
    auto* Dst = static_cast<TlxColor*>(Temp.ScanLine(J));
    if (Blend)
      BlendLine(Line.data(), Dst, W);
    else
      std::memcpy(Dst, Line.data(), Line.size() * sizeof(TlxColor));
  }
  // Copies the finished block back to the canvas at the visible area.
  BitBlt(DC, Area.Left, Area.Top, W, H, TempDC, 0, 0, SRCCOPY);
}

// ---- registration -----------------------------------------------------------------------------

namespace {

// PNG data is the file itself; a byte count in front of the signature, as the counted
// formats carry, is accepted too.
void ReadPngData(TlxPngImage& Image, TStream& S) {
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::uint8_t Head[12] = {};
  const std::int64_t Avail = S.Size() - S.Position();
  const std::int64_t Start = S.Position();
  // Looks at up to 12 bytes and rewinds, so either loader below starts at the same position.
  S.ReadBuffer(Head, std::min<std::int64_t>(Avail, 12));
  S.SetPosition(Start);
  // Different first 4 bytes followed by the signature at offset 4 mean a 4-byte count comes before
  // the PNG data.
  const bool Counted = Avail >= 12 && std::memcmp(Head, kPngSignature, 4) != 0 &&
                       std::memcmp(Head + 4, kPngSignature, 8) == 0;
  if (Counted) {
    ReadCountedPictureData(Image, S);
    return;
  }
  // Load into a copy so that bytes left after the image leave this one unchanged.
  TlxPngImage Loaded;
  LoadWholePictureData(Loaded, S);
  Image.Assign(&Loaded);
}

}  // namespace

// Registers the "png" file format with a factory, and a "Data" binary property whose reader
// accepts counted or plain data and which is written only for a non-empty image.
void RegisterPngImageFileFormat() {
  TPicture::RegisterFileFormat("png", "Portable Network Graphics", "TlxPngImage",
                               [] { return static_cast<TGraphic*>(new TlxPngImage); });
  Published<TlxPngImage>("TlxPngImage")
      .Binary(
          "Data", &ReadPngData, [](TlxPngImage& P, TStream& S) { P.SaveToStream(&S); },
          [](TlxPngImage& P) { return !P.Empty(); });
}

}  // namespace lx
