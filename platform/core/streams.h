// Byte streams: the abstract TStream, memory and file streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace lx {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  LX_CLASS(TStream)

  // Read and Write move up to Count bytes and return how many they moved.
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  // Answers the new position, or -1 (and leaves the position) when it would be negative or
  // the stream cannot seek.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  // Move exactly Count bytes or raise EReadError "Stream read error" / EStreamError
  // "Stream write error".
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
  virtual std::int64_t Size();
  // Copies Count bytes from Source (all of Source from its start when Count is 0).
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);

  // Little-endian helpers.
  std::int32_t ReadInt32();
  void WriteInt32(std::int32_t Value);
};

// Reads up to Count bytes of Data from Position on into Buffer and advances Position; answers
// the number read (0 at or past the end). The read of the streams held in memory.
std::int64_t ReadBytesAt(const std::vector<std::uint8_t>& Data, std::int64_t& Position,
                         void* Buffer, std::int64_t Count);

class TMemoryStream : public TStream {
 public:
  LX_CLASS(TMemoryStream)
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> Data) : FData(std::move(Data)) {}

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }

  void SetSize(std::int64_t NewSize);
  void Clear();
  const std::uint8_t* Memory() const { return FData.data(); }
  std::uint8_t* Memory() { return FData.data(); }
  const std::vector<std::uint8_t>& Data() const { return FData; }

  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const std::string& FileName);
  void SaveToStream(TStream* Stream);
  void SaveToFile(const std::string& FileName);

 private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

enum TFileMode { fmOpenRead, fmCreate, fmOpenReadWrite };

class TFileStream : public TStream {
 public:
  LX_CLASS(TFileStream)
  // Raises EFOpenError naming the file when it cannot be opened.
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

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
