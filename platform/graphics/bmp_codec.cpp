// BMP data: reading every depth and compression of the format, writing 8, 24 and 32 bits.
// Every length and offset is checked against the data before it is used.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/object.h"
#include "platform/graphics/gdi_internal.h"

namespace lx {

namespace {

// Cap of 2^28 pixels: DecodeBmp refuses larger pictures and BmpFileLength stops there, which keeps
// Width * Bits and every byte count below well inside 64-bit range.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
// The file header is 14 bytes: "BM", then little-endian fields, of which this code reads only the
// pixel data offset at byte 10.
constexpr std::size_t kFileHeaderSize = 14;

// Every refusal of DecodeBmp goes through here, so a caller sees one exception type whose message
// ends with the reason.
[[noreturn]] void Bad(const std::string& Why) {
  throw EInvalidGraphic("Bitmap image is not valid: " + Why);
}

// Little-endian read byte by byte, so it needs no alignment; callers must already have checked
// that four bytes remain.
DWORD U32(const BYTE* p) {
  return p[0] | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

void Put32(std::vector<BYTE>& Out, DWORD V) {
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<BYTE>(V >> (8 * i)));
}
void Put16(std::vector<BYTE>& Out, WORD V) {
  Out.push_back(static_cast<BYTE>(V));
  Out.push_back(static_cast<BYTE>(V >> 8));
}

// True when the set bits form one unbroken run: trailing zeros are shifted out and the rest must
// be all ones, which adding 1 turns into a single higher bit. 0x7C00 becomes 0x1F and passes;
// binary 101 fails; 0xFFFFFFFF passes because Mask + 1 wraps to 0.
bool Contiguous(DWORD Mask) {
  if (!Mask) return false;
  while (!(Mask & 1)) Mask >>= 1;
  return (Mask & (Mask + 1)) == 0;
}

// One colour channel of a bit-fields pixel: Shift is the position of the mask's lowest set bit and
// Max the channel's largest raw value, e.g. mask 0x03E0 gives Shift 5 and Max 31. A zero mask
// leaves all three fields 0.
struct TMask {
  DWORD Mask = 0;
  int Shift = 0;
  DWORD Max = 0;
  explicit TMask(DWORD M = 0) : Mask(M) {
    if (!M) return;
    while (!((M >> Shift) & 1)) ++Shift;
    Max = M >> Shift;
  }
  // The channel scaled to 0..255.
  DWORD Get(DWORD V) const {
    // An absent channel reads as full intensity, so a picture without an alpha mask comes out
    // opaque.
    if (!Mask) return 255;
    DWORD X = (V & Mask) >> Shift;
    if (Max == 255) return X;
    // Scales to 0..255 with rounding, in 64 bits so a wide mask cannot overflow: a 5-bit value 16
    // gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
    return static_cast<DWORD>((static_cast<std::uint64_t>(X) * 255 + Max / 2) / Max);
  }
};

// Decodes RLE8 or RLE4 data into the 8-bit top-down view; rows in the data run bottom-up.
std::size_t DecodeRle(const BYTE* D, std::size_t N, bool Four, TPixelView& Out) {
  int W = Out.Width, H = Out.Height;
  int x = 0, y = 0;  // y counts rows from the bottom
  std::size_t i = 0;
  // Rows are counted from the bottom in the data but Out is top-down, so row 0 of the data lands
  // in Out's last row.
  auto Pixel = [&](int X, int Row, BYTE V) { Out.Row(H - 1 - Row)[X] = V; };
  for (;;) {
    // i never passes N, so N - i cannot wrap; fewer than two bytes left means the end-of-picture
    // mark is missing.
    if (N - i < 2) Bad("the compressed pixel data ends without an end-of-picture mark");
    // Each command is a byte pair: a nonzero Count is a run of Count pixels of Value; a zero Count
    // makes Value an escape code.
    int Count = D[i], Value = D[i + 1];
    i += 2;
    if (Count > 0) {
      if (y >= H) Bad("a compressed run lies below the last row");
      if (x + Count > W) Bad("a compressed run goes past the end of its row");
      for (int k = 0; k < Count; ++k)
        Pixel(x + k, y, static_cast<BYTE>(Four ? (k & 1 ? Value & 15 : Value >> 4) : Value));
      x += Count;
      continue;
    }
    if (Value == 0) {  // end of row
      x = 0;
      // y may reach H, since data can end its last row before the end-of-picture mark; any later
      // run then fails the y >= H checks.
      if (++y > H) Bad("the compressed data has more rows than the picture");
    } else if (Value == 1) {  // end of picture
      // The bytes read, end mark included; DecodeBmp uses this when the header states no
      // compressed size.
      return i;
    } else if (Value == 2) {  // move right and up
      if (N - i < 2) Bad("a compressed move is cut short");
      // Offsets are unsigned bytes added to the position; the check after allows reaching exactly
      // W or H, as an end-of-row does.
      x += D[i];
      y += D[i + 1];
      i += 2;
      if (x > W || y > H) Bad("a compressed move leaves the picture");
    } else {  // a literal run of Value pixels, padded to an even number of bytes
      // RLE4 literals pack two pixels a byte: Value 5 needs 3 bytes, padded to 4; in RLE8 Value 5
      // needs 5, padded to 6.
      std::size_t Bytes = Four ? (static_cast<std::size_t>(Value) + 1) / 2 : Value;
      std::size_t Padded = Bytes + (Bytes & 1);
      if (N - i < Padded) Bad("a literal run of the compressed data is cut short");
      if (y >= H) Bad("a literal run lies below the last row");
      if (x + Value > W) Bad("a literal run goes past the end of its row");
      for (int k = 0; k < Value; ++k) {
        BYTE B = D[i + (Four ? k / 2 : k)];
        Pixel(x + k, y, static_cast<BYTE>(Four ? (k & 1 ? B & 15 : B >> 4) : B));
      }
      x += Value;
      i += Padded;
    }
  }
}

}  // namespace

// Decodes a BMP file (FileHeader true) or an info header followed directly by palette and pixels
// (FileHeader false) into a top-down section of 8, 24 or 32 bits, and sets Consumed to the number
// of bytes from Data's start that the picture spans.
TDibImage DecodeBmp(const BYTE* Data, std::size_t Size, bool FileHeader, std::size_t& Consumed) {
  std::size_t Base = 0, PixelOffset = 0;
  if (FileHeader) {
    if (Size < kFileHeaderSize) Bad("the file header is cut short");
    if (Data[0] != 'B' || Data[1] != 'M') Bad("the data does not start with \"BM\"");
    // The offset is taken as stated and checked against the palette end and Size further down.
    PixelOffset = U32(Data + 10);
    Base = kFileHeaderSize;
  }
  // With a file header Size is at least 14 here, so Size - Base cannot wrap.
  if (Size - Base < 4) Bad("the info header is cut short");
  const BYTE* H = Data + Base;
  DWORD HeaderSize = U32(H);
  // Only these info header sizes are accepted; every one but 12 carries the 40-byte layout read
  // below, and those of 52 bytes or more hold the masks as well.
  if (HeaderSize != 12 && HeaderSize != 40 && HeaderSize != 52 && HeaderSize != 56 &&
      HeaderSize != 108 && HeaderSize != 124)
    Bad("unknown info header size " + std::to_string(HeaderSize));
  if (Size - Base < HeaderSize) Bad("the info header is cut short");

  std::int64_t Width, Height;
  int Planes, Bits;
  DWORD Compression = BI_RGB, SizeImage = 0, ClrUsed = 0;
  // The 12-byte header has 16-bit sizes: width unsigned, height signed so it can still mark a
  // top-down picture.
  if (HeaderSize == 12) {
    Width = U16(H + 4);
    Height = static_cast<std::int16_t>(U16(H + 6));
    Planes = U16(H + 8);
    Bits = U16(H + 10);
  } else {
    Width = static_cast<std::int32_t>(U32(H + 4));
    Height = static_cast<std::int32_t>(U32(H + 8));
    Planes = U16(H + 12);
    Bits = U16(H + 14);
    Compression = U32(H + 16);
    SizeImage = U32(H + 20);
    ClrUsed = U32(H + 32);
  }
  if (Planes != 1) Bad("the number of planes is " + std::to_string(Planes) + ", not 1");
  if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
    Bad("unsupported bit depth " + std::to_string(Bits));
  bool Rle = Compression == BI_RLE8 || Compression == BI_RLE4;
  // Each compression pairs with depths: RLE8 with 8 bits, RLE4 with 4, bit fields with 16 or 32,
  // and anything else must be BI_RGB.
  if (Compression == BI_RLE8        ? Bits != 8
      : Compression == BI_RLE4      ? Bits != 4
      : Compression == BI_BITFIELDS ? Bits != 16 && Bits != 32
                                    : Compression != BI_RGB)
    Bad("unsupported compression " + std::to_string(Compression) + " for " + std::to_string(Bits) +
        " bits per pixel");
  // A negative height stores rows top first; Rows is the magnitude, which fits because Height came
  // from at most 32 bits.
  bool TopDown = Height < 0;
  std::int64_t Rows = TopDown ? -Height : Height;
  // A 0 x 0 uncompressed picture yields an empty image; Consumed still covers the headers and,
  // with a file header, reaches the stated pixel offset.
  if (Width == 0 && Rows == 0 && !Rle) {
    // The file of an empty picture.
    Consumed =
        FileHeader ? std::max<std::size_t>(PixelOffset, Base + HeaderSize) : Base + HeaderSize;
    if (Consumed > Size) Bad("the pixel data offset lies past the end of the data");
    return {};
  }
  if (Width <= 0 || Rows == 0)
    Bad("invalid size " + std::to_string(Width) + " x " + std::to_string(Height));
  // Both factors are at most 2^31, so the product fits in 64 bits before the cap is applied.
  if (Width * Rows > kMaxPixels)
    Bad("the picture of " + std::to_string(Width) + " x " + std::to_string(Rows) +
        " pixels is too large");
  // DecodeRle only fills rows from the bottom, so compressed data cannot be top-down.
  if (TopDown && Rle) Bad("a compressed picture cannot be stored top-down");

  // Colour masks: inside the larger headers, else right after the 40-byte one.
  std::size_t Pos = Base + HeaderSize;
  DWORD Masks[4] = {0, 0, 0, 0};
  if (Compression == BI_BITFIELDS) {
    const BYTE* M;
    // Headers of 52 bytes or more hold the three masks from byte 40; a 40-byte header is followed
    // by them, and Pos moves past them so the palette starts after.
    if (HeaderSize >= 52) {
      M = H + 40;
    } else {
      if (Size - Pos < 12) Bad("the colour masks are cut short");
      M = Data + Pos;
      Pos += 12;
    }
    Masks[0] = U32(M);
    Masks[1] = U32(M + 4);
    Masks[2] = U32(M + 8);
    // Only headers of 56 bytes or more carry an alpha mask; a zero alpha mask means no alpha.
    if (HeaderSize >= 56) Masks[3] = U32(H + 52);
    DWORD Limit = Bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    DWORD Seen = 0;
    for (int k = 0; k < 4; ++k) {
      if (k == 3 && !Masks[3]) break;
      // Each mask must be one run of bits, lie within the pixel and share no bit with the masks
      // before it: 0xF800, 0x07E0, 0x001F pass; 0xF800 with 0x0FE0 fails on the shared bit 11.
      if (!Contiguous(Masks[k]) || (Masks[k] & ~Limit) || (Masks[k] & Seen))
        Bad("invalid colour masks");
      Seen |= Masks[k];
    }
  } else if (Bits == 16) {
    // Uncompressed 16-bit pixels use five bits per channel, blue lowest.
    Masks[0] = 0x7C00;
    Masks[1] = 0x03E0;
    Masks[2] = 0x001F;
  }

  // The palette.
  std::size_t EntrySize = HeaderSize == 12 ? 3 : 4;
  std::size_t Count = 0;
  if (Bits <= 8) {
    std::size_t Max = std::size_t{1} << Bits;
    // A ClrUsed of 0 means the full table for the depth, e.g. 16 entries at 4 bits.
    Count = ClrUsed ? ClrUsed : Max;
    if (ClrUsed > Max)
      Bad("a palette of " + std::to_string(ClrUsed) + " colours for " + std::to_string(Bits) +
          " bits per pixel");
  } else {
    // Deeper pictures may still carry a table of up to 256 entries; it must fit in the data and is
    // stepped over, not read into Palette.
    if (ClrUsed > 256) Bad("a palette of " + std::to_string(ClrUsed) + " colours");
    Count = ClrUsed;
  }
  // Dividing instead of multiplying keeps a huge ClrUsed from wrapping the size check; Pos is at
  // most Size here.
  if ((Size - Pos) / EntrySize < Count) Bad("the palette is cut short");
  // Entries past Count stay black, so an index beyond a short palette shows black.
  RGBQUAD Palette[256] = {};
  if (Bits <= 8) {
    for (std::size_t k = 0; k < Count; ++k) {
      const BYTE* p = Data + Pos + k * EntrySize;
      Palette[k].rgbBlue = p[0];
      Palette[k].rgbGreen = p[1];
      Palette[k].rgbRed = p[2];
    }
  }
  std::size_t PaletteEnd = Pos + Count * EntrySize;
  if (!FileHeader) {
    PixelOffset = PaletteEnd;
  } else {
    // A stated offset may leave a gap after the palette but may not point into it.
    if (PixelOffset < PaletteEnd) Bad("the pixel data offset overlaps the headers");
    if (PixelOffset > Size) Bad("the pixel data offset lies past the end of the data");
  }

  const BYTE* Pixels = Data + PixelOffset;
  std::size_t Available = Size - PixelOffset;
  // Each row is padded to a multiple of four bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 =
  // 16.
  std::size_t RowBytes = static_cast<std::size_t>((Width * Bits + 31) / 32 * 4);
  // Checked before the pixels are allocated, so that a short file cannot ask for much memory.
  if (!Rle && Available / RowBytes < static_cast<std::size_t>(Rows))
    Bad("the pixel data is cut short");
  // With a stated compressed size all of it must be present; with none, DecodeRle may read up to
  // the end of the data.
  if (Rle && SizeImage > Available) Bad("the compressed pixel data is cut short");

  int W = static_cast<int>(Width), Ht = static_cast<int>(Rows);
  bool HasAlpha = Masks[3] != 0;
  // 1, 4 and 8 bits decode to 8-bit indices with the palette, 24 bits and 16 bits without alpha to
  // 24, the rest to 32.
  int OutBits = Bits <= 8 ? 8 : Bits == 24 || (Bits == 16 && !HasAlpha) ? 24 : 32;
  TDibImage Img;
  Img.Bitmap.reset(CreateSection(W, Ht, OutBits, false, Palette, 256));
  if (!Img.Bitmap)
    Bad("no memory for " + std::to_string(W) + " x " + std::to_string(Ht) + " pixels");
  Img.Width = W;
  Img.Height = Ht;
  TPixelView Out = Img.Bitmap->View();

  if (Rle) {
    std::size_t Length = SizeImage ? SizeImage : Available;
    std::size_t Used = DecodeRle(Pixels, Length, Compression == BI_RLE4, Out);
    // With a stated size Consumed counts all of it even if the end mark comes sooner; otherwise
    // only the bytes DecodeRle read.
    Consumed = PixelOffset + (SizeImage ? Length : Used);
    return Img;
  }

  TMask R(Masks[0]), G(Masks[1]), B(Masks[2]), A(Masks[3]);
  for (int r = 0; r < Ht; ++r) {
    const BYTE* Src = Pixels + static_cast<std::size_t>(r) * RowBytes;
    // Bottom-up data is flipped row by row into the top-down section.
    BYTE* Dst = Out.Row(TopDown ? r : Ht - 1 - r);
    switch (Bits) {
      case 1:
        // 1-bit pixels run from the high bit: x = 10 is bit 5 of byte 1.
        for (int x = 0; x < W; ++x) Dst[x] = (Src[x >> 3] >> (7 - (x & 7))) & 1;
        break;
      case 4:
        // 4-bit pixels put each even x in the high nibble.
        for (int x = 0; x < W; ++x) Dst[x] = (Src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        break;
      case 8: std::memcpy(Dst, Src, static_cast<std::size_t>(W)); break;
      case 24: std::memcpy(Dst, Src, static_cast<std::size_t>(W) * 3); break;
      default:
        if (Bits == 32 && Compression == BI_RGB) {
          std::memcpy(Dst, Src, static_cast<std::size_t>(W) * 4);  // the fourth byte is alpha
          break;
        }
        for (int x = 0; x < W; ++x) {
          // 16-bit pixels are two little-endian bytes, 32-bit ones four; each channel is masked,
          // shifted and scaled into blue, green, red and, for 32-bit output, alpha.
          DWORD V = Bits == 16 ? U16(Src + 2 * x) : U32(Src + 4 * x);
          BYTE* d = Dst + x * (OutBits / 8);
          d[0] = static_cast<BYTE>(B.Get(V));
          d[1] = static_cast<BYTE>(G.Get(V));
          d[2] = static_cast<BYTE>(R.Get(V));
          if (OutBits == 32) d[3] = static_cast<BYTE>(A.Get(V));
        }
        break;
    }
  }
  // Uncompressed pixels end exactly after Rows padded rows, whatever follows in the data.
  Consumed = PixelOffset + RowBytes * static_cast<std::size_t>(Rows);
  return Img;
}

// An upper estimate of the bytes a BMP file at Data occupies, read from its headers alone; it
// returns Size when the data is too short, lacks "BM", or has over 32 bits or too many pixels. For
// uncompressed pictures DecodeBmp accepts, it is never below the Consumed that DecodeBmp reports.
std::uint64_t BmpFileLength(const BYTE* Data, std::size_t Size) {
  // 30 bytes cover the file header and every field the 12-byte info header needs.
  if (Size < kFileHeaderSize + 16 || Data[0] != 'B' || Data[1] != 'M') return Size;
  const BYTE* H = Data + kFileHeaderSize;
  const DWORD HeaderSize = U32(H);
  const std::uint64_t PixelOffset = U32(Data + 10);
  std::uint64_t Width, Rows, Bits;
  DWORD Compression = BI_RGB, SizeImage = 0;
  if (HeaderSize == 12) {
    Width = U16(H + 4);
    Rows = static_cast<std::uint64_t>(std::abs(static_cast<std::int16_t>(U16(H + 6))));
    Bits = U16(H + 10);
  } else {
    // Other headers need bytes up to offset 24 of the info header, where the image size ends.
    if (HeaderSize < 40 || Size < kFileHeaderSize + 24) return Size;
    Width = static_cast<std::uint64_t>(
        std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(U32(H + 4)))));
    Rows = static_cast<std::uint64_t>(
        std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(U32(H + 8)))));
    Bits = U16(H + 14);
    Compression = U32(H + 16);
    SizeImage = U32(H + 20);
  }
  // Sizes DecodeBmp refuses need nothing more read (and keep the arithmetic below in range).
  if (Bits > 32 || Width * Rows > static_cast<std::uint64_t>(kMaxPixels)) return Size;
  // Headers and palette come before the pixels in any file DecodeBmp accepts.
  const std::uint64_t Headers =
      std::max<std::uint64_t>(PixelOffset, kFileHeaderSize + HeaderSize + 12 + 256 * 4);
  std::uint64_t PixelBytes;
  if (Compression == BI_RLE8 || Compression == BI_RLE4) {
    // Without a stated size: two bytes a pixel (runs of one) and an end-of-row mark a row,
    // the most any encoder needs.
    PixelBytes = SizeImage ? SizeImage : (2 * Width + 2) * Rows + 2;
  } else {
    // Same padded rows as DecodeBmp: 10 x 10 at 24 bits gives 32 * 10 = 320 bytes, 1410 in all
    // with the 1090 above.
    PixelBytes = (Width * Bits + 31) / 32 * 4 * Rows;
  }
  return Headers + PixelBytes;
}

// Writes a BMP file with a 40-byte info header, bottom-up rows and BI_RGB: 8 bits with a 256-entry
// palette for indexed bitmaps, 32 bits for BI_RGB 32-bit ones, 24 otherwise. A null Bitmap yields
// only the 54 header bytes of a 0 x 0 24-bit picture.
std::vector<BYTE> EncodeBmp(TGdiBitmap* Bitmap) {
  int W = Bitmap ? Bitmap->Width : 0, H = Bitmap ? Bitmap->Height : 0;
  int Bits = !Bitmap ? 24 : Bitmap->BitCount <= 8 ? 8 : Bitmap->BitCount == 32 ? 32 : 24;
  // 32-bit bit-fields pixels are converted through ReadRow to 24 bits instead of being copied.
  if (Bitmap && Bitmap->BitCount == 32 && Bitmap->Compression != BI_RGB) Bits = 24;
  std::size_t Colors = Bits == 8 ? 256 : 0;
  std::size_t RowBytes =
      static_cast<std::size_t>((static_cast<std::int64_t>(W) * Bits + 31) / 32 * 4);
  // Pixels follow the 14-byte file header, the 40-byte info header and the palette: 1078 at 8
  // bits, 54 otherwise.
  std::size_t Offset = kFileHeaderSize + 40 + Colors * 4;
  std::size_t Total = Offset + RowBytes * static_cast<std::size_t>(H);
  std::vector<BYTE> Out;
  Out.reserve(Total);
  Out.push_back('B');
  Out.push_back('M');
  Put32(Out, static_cast<DWORD>(Total));
  // The two reserved words, zero.
  Put32(Out, 0);
  Put32(Out, static_cast<DWORD>(Offset));
  Put32(Out, 40);
  Put32(Out, static_cast<DWORD>(W));
  Put32(Out, static_cast<DWORD>(H));  // positive: rows bottom-up
  Put16(Out, 1);
  Put16(Out, static_cast<WORD>(Bits));
  Put32(Out, BI_RGB);
  Put32(Out, static_cast<DWORD>(RowBytes * static_cast<std::size_t>(H)));
  Put32(Out, 3780);  // 96 pixels per inch
  Put32(Out, 3780);
  Put32(Out, static_cast<DWORD>(Colors));
  Put32(Out, 0);
  if (!Bitmap) return Out;
  TPixelView V = Bitmap->View();
  if (Bits == 8) {
    for (std::size_t k = 0; k < 256; ++k) {
      // Palette entries beyond the bitmap's table are written black; the fourth byte is always 0.
      RGBQUAD Q = k < Bitmap->Colors.size() ? Bitmap->Colors[k] : RGBQUAD{};
      Out.insert(Out.end(), {Q.rgbBlue, Q.rgbGreen, Q.rgbRed, 0});
    }
  }
  // Zero-filled once, so pad bytes at the end of each row stay zero.
  std::vector<BYTE> Row(RowBytes, 0);
  std::vector<TPixel> Px(static_cast<std::size_t>(W));
  // The view is top-down, so the bottom row goes out first to match the positive height.
  for (int y = H - 1; y >= 0; --y) {
    // Same depth and width give the section's rows the same padded length, so RowBytes bytes copy
    // one row as is.
    if (Bits == Bitmap->BitCount) {
      std::memcpy(Row.data(), V.Row(y), RowBytes);
    } else if (Bits == 8) {
      // 1 and 4 bits: the indices widened to bytes.
      for (int x = 0; x < W; ++x) {
        const BYTE* R = V.Row(y);
        Row[static_cast<std::size_t>(x)] = Bitmap->BitCount == 1
                                               ? (R[x >> 3] >> (7 - (x & 7))) & 1
                                               : (R[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
      }
    } else {
      // 16-, 24- and bit-fields 32-bit rows are read as TPixel values; the low three bytes of each
      // go out least significant first.
      V.ReadRow(0, y, W, Px.data());
      for (int x = 0; x < W; ++x) {
        Row[3 * static_cast<std::size_t>(x)] = static_cast<BYTE>(Px[x]);
        Row[3 * static_cast<std::size_t>(x) + 1] = static_cast<BYTE>(Px[x] >> 8);
        Row[3 * static_cast<std::size_t>(x) + 2] = static_cast<BYTE>(Px[x] >> 16);
      }
    }
    Out.insert(Out.end(), Row.begin(), Row.end());
  }
  return Out;
}

}  // namespace lx
