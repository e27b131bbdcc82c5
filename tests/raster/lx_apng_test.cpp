/*
 * Tests the animated PNG writer by encoding frames, splitting the output into chunks with each CRC
 * checked, and reading the animation and frame control fields. Each frame's image data, from IDAT
 * or fdAT, is wrapped with the shared IHDR into a still PNG and decoded, so the pixels and alpha
 * of the first and last frames can be compared with what was drawn. A second test checks that
 * encoding with no frames, or adding a frame of the wrong size, is refused.
 */
#include "raster/lx_apng.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "raster/lx_pngimage.h"

namespace lx {
namespace {

// PNG stores integers most significant byte first, so bytes 00 00 01 02 read as 258.
std::uint32_t U32(const std::uint8_t* P) {
  return (std::uint32_t{P[0]} << 24) | (std::uint32_t{P[1]} << 16) | (std::uint32_t{P[2]} << 8) |
         P[3];
}
std::uint16_t U16(const std::uint8_t* P) { return static_cast<std::uint16_t>((P[0] << 8) | P[1]); }

struct TChunk {
  std::string Type;
  std::vector<std::uint8_t> Data;
};

// The chunks of a PNG file, every length and CRC checked.
std::vector<TChunk> ReadChunks(const std::vector<std::uint8_t>& File) {
  static const std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<TChunk> Chunks;
  EXPECT_GE(File.size(), 8u);
  EXPECT_TRUE(std::equal(Signature, Signature + 8, File.begin()));
  std::size_t At = 8;
  // A chunk is 4 length bytes, 4 type bytes, the data and 4 CRC bytes, which is 12 plus Length in
  // all.
  while (At + 12 <= File.size()) {
    const std::uint32_t Length = U32(&File[At]);
    // A length running past the end stops the loop, and the check after the loop then reports the
    // leftover bytes.
    if (At + 12 + Length > File.size()) break;
    const std::uint8_t* Type = &File[At + 4];
    const std::uint32_t Crc = U32(&File[At + 8 + Length]);
    // The CRC covers the type and the data but not the length field.
    EXPECT_EQ(crc32(0, Type, 4 + Length), Crc);
    Chunks.push_back(
        {std::string(Type, Type + 4), std::vector<std::uint8_t>(Type + 4, Type + 4 + Length)});
    At += 12 + Length;
  }
  // At lands exactly on the end only if the chunks fill the file with nothing left over.
  EXPECT_EQ(At, File.size()) << "bytes after the last chunk";
  return Chunks;
}

void PutChunk(std::vector<std::uint8_t>& Out, const std::string& Type,
              const std::vector<std::uint8_t>& Data) {
  const std::uint32_t Length = static_cast<std::uint32_t>(Data.size());
  for (int S = 24; S >= 0; S -= 8) Out.push_back(static_cast<std::uint8_t>(Length >> S));
  // An index is kept instead of a pointer because the inserts below may reallocate Out.
  const std::size_t TypeAt = Out.size();
  Out.insert(Out.end(), Type.begin(), Type.end());
  Out.insert(Out.end(), Data.begin(), Data.end());
  const std::uint32_t Crc = crc32(0, &Out[TypeAt], static_cast<uInt>(4 + Data.size()));
  for (int S = 24; S >= 0; S -= 8) Out.push_back(static_cast<std::uint8_t>(Crc >> S));
}

// One frame's image data as a still PNG, decoded by the library's PNG reader (libpng).
void DecodeFrame(const std::vector<std::uint8_t>& Header, const std::vector<std::uint8_t>& Data,
                 TlxPngImage& Image) {
  std::vector<std::uint8_t> File = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(File, "IHDR", Header);
  PutChunk(File, "IDAT", Data);
  // IEND carries no data, so it is only its length, type and CRC.
  PutChunk(File, "IEND", {});
  TMemoryStream Stream(File);
  Image.LoadFromStream(&Stream);
}

// A 4 x 3 frame of one colour with one pixel of another.
const TlxBitmap& Frame(TlxBitmap& B, TlxColor Fill, TlxColor Spot) {
  B.SetSize(4, 3);
  B.FillRect({0, 0, 4, 3}, Fill);
  // The spot is the bottom-right pixel, which the test reads back as scanline 2, index 3.
  B.SetPixel(3, 2, Spot);
  return B;
}

TEST(TlxApngWriter, TheFileReadsBackWithItsFramesDelaysAndPixels) {
  TlxApngWriter Writer(4, 3);
  TlxBitmap B;
  // B is redrawn for each frame, so each call gets the contents drawn just before it.
  Writer.AddFrame(Frame(B, 0x80FF0000, 0xFF00FF00), 20, false);  // half-clear red, green spot
  Writer.AddFrame(Frame(B, 0xFF0000FF, 0xFF000000), 40, true);
  Writer.AddFrame(Frame(B, 0x10123456, 0x80ABCDEF), 60, true);  // opaque: alpha written as 255
  const std::vector<TChunk> Chunks = ReadChunks(Writer.Encode());
  ASSERT_GE(Chunks.size(), 3u);
  EXPECT_EQ(Chunks.front().Type, "IHDR");
  EXPECT_EQ(Chunks.back().Type, "IEND");

  std::vector<std::uint32_t> Sequence, Delays;
  std::vector<std::vector<std::uint8_t>> Frames;  // the image data of each frame
  int Controls = 0;
  for (const TChunk& C : Chunks) {
    if (C.Type == "acTL") {
      ASSERT_EQ(C.Data.size(), 8u);
      EXPECT_EQ(U32(&C.Data[0]), 3u);  // frames
      EXPECT_EQ(U32(&C.Data[4]), 1u);  // plays once
    } else if (C.Type == "fcTL") {
      ASSERT_EQ(C.Data.size(), 26u);
      ++Controls;
      // The fcTL and fdAT sequence numbers are collected in file order, to be checked as one run.
      Sequence.push_back(U32(&C.Data[0]));
      // Every frame is the full 4 x 3 canvas at offset 0, 0.
      EXPECT_EQ(U32(&C.Data[4]), 4u);
      EXPECT_EQ(U32(&C.Data[8]), 3u);
      EXPECT_EQ(U32(&C.Data[12]), 0u);
      EXPECT_EQ(U32(&C.Data[16]), 0u);
      // Delay as a fraction of a second.
      Delays.push_back(U16(&C.Data[20]) * 1000u / U16(&C.Data[22]));
    } else if (C.Type == "IDAT") {
      ASSERT_EQ(Frames.size(), 0u) << "the still picture is the first frame";
      Frames.push_back(C.Data);
    } else if (C.Type == "fdAT") {
      // An fdAT starts with its 4-byte sequence number, which the next line strips to leave plain
      // image data.
      Sequence.push_back(U32(&C.Data[0]));
      Frames.emplace_back(C.Data.begin() + 4, C.Data.end());
    }
  }
  EXPECT_EQ(Controls, 3);
  ASSERT_EQ(Frames.size(), 3u);
  EXPECT_EQ(Delays, (std::vector<std::uint32_t>{20, 40, 60}));
  // The sequence numbers run 0, 1, 2 and so on across all fcTL and fdAT chunks with no gaps.
  for (std::size_t I = 0; I < Sequence.size(); ++I) EXPECT_EQ(Sequence[I], I);

  TlxPngImage First, Last;
  // Frames of full size at offset 0, 0 can all be decoded with the file's IHDR.
  DecodeFrame(Chunks.front().Data, Frames.front(), First);
  DecodeFrame(Chunks.front().Data, Frames.back(), Last);
  ASSERT_EQ(First.Width(), 4);
  ASSERT_EQ(First.Height(), 3);
  // Pixels() answers 0x00BBGGRR; the alpha plane holds what the frame's alpha was.
  EXPECT_EQ(First.Pixels(0, 0), 0x0000FF);
  EXPECT_EQ(First.Pixels(3, 2), 0x00FF00);
  ASSERT_NE(First.AlphaScanline(0), nullptr);
  EXPECT_EQ(First.AlphaScanline(0)[0], 0x80);
  EXPECT_EQ(First.AlphaScanline(2)[3], 0xFF);
  // A fill of 0x10123456 reads back as 0x563412, with the byte order reversed, and its low alpha
  // is lost to the opaque frame.
  EXPECT_EQ(Last.Pixels(0, 0), 0x563412);
  EXPECT_EQ(Last.Pixels(3, 2), 0xEFCDAB);
  ASSERT_NE(Last.AlphaScanline(2), nullptr);
  EXPECT_EQ(Last.AlphaScanline(0)[0], 0xFF);
  EXPECT_EQ(Last.AlphaScanline(2)[3], 0xFF);
}

TEST(TlxApngWriter, FramesOfAnotherSizeAndAnEmptyAnimationAreRefused) {
  TlxApngWriter Writer(4, 3);
  EXPECT_THROW(Writer.Encode(), EInvalidGraphic);
  TlxBitmap Small;
  Small.SetSize(3, 3);
  EXPECT_THROW(Writer.AddFrame(Small, 20, true), EInvalidGraphic);
  // A refused frame is not counted.
  EXPECT_EQ(Writer.FrameCount(), 0);
}

}  // namespace
}  // namespace lx
