// Byte streams: the abstract TStream, memory and file streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace lx {

// Where Seek counts Offset from: the start, the current position or the end.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes read and written at a position; the base of memory, file and resource
// streams.
class TStream : public TObject {
 public:
  LX_CLASS(TStream)

  // Read and Write move up to Count bytes and return how many they moved.
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Writes up to Count bytes from Buffer; answers how many were written.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  // Answers the new position, or -1 (and leaves the position) when it would be negative or
  // the stream cannot seek.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  // Move exactly Count bytes or raise EReadError "Stream read error" / EStreamError
  // "Stream write error".
  void ReadBuffer(void* Buffer, std::int64_t Count);
  // Writes all Count bytes or raises EStreamError "Stream write error".
  void WriteBuffer(const void* Buffer, std::int64_t Count);

  // The current position in bytes from the start.
  std::int64_t Position() { return Seek(0, soCurrent); }
  // Moves to Pos bytes from the start; a negative Pos leaves the position.
  void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
  // The length in bytes; the base seeks to the end and back.
  virtual std::int64_t Size();
  // Copies Count bytes from Source (all of Source from its start when Count is 0).
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);

  // Little-endian helpers.
  std::int32_t ReadInt32();
  // Writes Value as 4 bytes, little-endian; raises EStreamError when it cannot.
  void WriteInt32(std::int32_t Value);
};

// Reads up to Count bytes of Data from Position on into Buffer and advances Position; answers
// the number read (0 at or past the end). The read of the streams held in memory.
std::int64_t ReadBytesAt(const std::vector<std::uint8_t>& Data, std::int64_t& Position,
                         void* Buffer, std::int64_t Count);

// A stream over a growable block of memory that it owns.
class TMemoryStream : public TStream {
 public:
  LX_CLASS(TMemoryStream)
  TMemoryStream() = default;
  // A stream over Data (taken over), positioned at its start.
  explicit TMemoryStream(std::vector<std::uint8_t> Data) : FData(std::move(Data)) {}

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  // Writes at the position, growing the memory as needed.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  // The number of bytes held.
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }

  // Grows (with zeros) or shrinks the memory to NewSize bytes (negative counts as 0).
  void SetSize(std::int64_t NewSize);
  // Frees the memory; the stream is then empty.
  void Clear();
  // The bytes held; valid until the size changes.
  const std::uint8_t* Memory() const { return FData.data(); }
  // The bytes held, writable; valid until the size changes.
  std::uint8_t* Memory() { return FData.data(); }
  // The bytes held, as a vector.
  const std::vector<std::uint8_t>& Data() const { return FData; }

  // Replaces the contents by all of Stream from its start; nothing changes when reading fails.
  void LoadFromStream(TStream* Stream);
  // Replaces the contents by the file's bytes; raises EFOpenError when it cannot be opened.
  void LoadFromFile(const std::string& FileName);
  // Writes all the bytes held to Stream at its position.
  void SaveToStream(TStream* Stream);
  // Writes all the bytes held to a new file; raises EFOpenError when it cannot be created.
  void SaveToFile(const std::string& FileName);

 private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

// How TFileStream opens its file: to read, to create (emptied), or to read and write.
enum TFileMode { fmOpenRead, fmCreate, fmOpenReadWrite };

// A stream over a file on disk, open from construction to destruction.
class TFileStream : public TStream {
 public:
  LX_CLASS(TFileStream)
  // Raises EFOpenError naming the file when it cannot be opened.
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  // Writes at the position; answers how many bytes the file took.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

  // The name the file was opened with.
  const std::string& FileName() const { return FFileName; }

 private:
  enum TLastOp { loNone, loRead, loWrite };
  // C streams need a seek between a read and a following write (and back).
  void SwitchTo(TLastOp Op);

  std::FILE* FFile = nullptr;
  std::string FFileName;
  TLastOp FLastOp = loNone;
};

}  // namespace lx
