/*
 * Implements byte streams. TStream builds exact-count reads and writes, size queries, copying and
 * little-endian 32-bit integers on the Read, Write and Seek that each subclass provides.
 * TMemoryStream keeps its bytes in a vector, with a position that may lie past the end.
 * TFileStream wraps a C FILE and inserts a seek whenever it switches between reading and writing.
 * Short transfers become exceptions only in ReadBuffer and WriteBuffer; Read and Write themselves
 * return the count moved.
 */
#include "platform/core/streams.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lx {

// ---- TStream -----------------------------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  // A negative count always fails, a zero count succeeds without calling Read, and a partial read
  // raises, so a caller gets either all Count bytes or an exception.
  if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) {
    throw EReadError("Stream read error");
  }
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) {
    throw EStreamError("Stream write error");
  }
}

// Measures by seeking to the end and back, so it needs a seekable stream and briefly moves the
// position.
std::int64_t TStream::Size() {
  const std::int64_t Pos = Seek(0, soCurrent);
  const std::int64_t Result = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return Result;
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  // A count of zero or less means the whole source from its start: Source is rewound and Size
  // bytes are copied.
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  constexpr std::int64_t kChunk = 64 * 1024;
  // The buffer is at most 64 KiB however large the copy; copying 150 KiB takes chunks of 64, 64
  // and 22 KiB.
  std::vector<std::uint8_t> Buffer(static_cast<std::size_t>(std::min(Count, kChunk)));
  std::int64_t Left = Count;
  while (Left > 0) {
    const std::int64_t N = std::min(Left, kChunk);
    // A short source raises EReadError partway through, after earlier chunks have already been
    // written.
    Source->ReadBuffer(Buffer.data(), N);
    WriteBuffer(Buffer.data(), N);
    Left -= N;
  }
  return Count;
}

// Reads four bytes least significant first and reinterprets them as signed: bytes FF FF FF FF give
// -1.
std::int32_t TStream::ReadInt32() {
  std::uint8_t B[4];
  ReadBuffer(B, 4);
  const std::uint32_t V =
      static_cast<std::uint32_t>(B[0]) | (static_cast<std::uint32_t>(B[1]) << 8) |
      (static_cast<std::uint32_t>(B[2]) << 16) | (static_cast<std::uint32_t>(B[3]) << 24);
  return static_cast<std::int32_t>(V);
}

void TStream::WriteInt32(std::int32_t Value) {
  const std::uint32_t V = static_cast<std::uint32_t>(Value);
  const std::uint8_t B[4] = {static_cast<std::uint8_t>(V), static_cast<std::uint8_t>(V >> 8),
                             static_cast<std::uint8_t>(V >> 16),
                             static_cast<std::uint8_t>(V >> 24)};
  WriteBuffer(B, 4);
}

// ---- TMemoryStream -----------------------------------------------------------------------------

namespace {

// The position a seek asks for, or -1 when it is invalid.
std::int64_t SeekTarget(std::int64_t Position, std::int64_t Size, std::int64_t Offset,
                        TSeekOrigin Origin) {
  std::int64_t Base = 0;
  switch (Origin) {
    case soBeginning: Base = 0; break;
    case soCurrent: Base = Position; break;
    case soEnd: Base = Size; break;
  }
  // Rejects targets below 0 and sums that would pass INT64_MAX, but allows targets past Size.
  // Example: with Position 5 and Size 8, Seek(-6, soCurrent) gives -1 and Seek(4, soEnd) gives 12.
  if ((Offset < 0 && Base < -Offset) || (Offset > 0 && Base > INT64_MAX - Offset)) return -1;
  return Base + Offset;
}

}  // namespace

// Shared by memory and resource streams: copies only what lies between Position and the end,
// advances Position by that amount, and returns 0 at or past the end. Example: with 10 bytes,
// Position 7 and Count 5, it copies 3 bytes.
std::int64_t ReadBytesAt(const std::vector<std::uint8_t>& Data, std::int64_t& Position,
                         void* Buffer, std::int64_t Count) {
  const std::int64_t Size = static_cast<std::int64_t>(Data.size());
  if (Count <= 0 || Position >= Size) return 0;
  const std::int64_t N = std::min(Count, Size - Position);
  std::memcpy(Buffer, Data.data() + Position, static_cast<std::size_t>(N));
  Position += N;
  return N;
}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  return ReadBytesAt(FData, FPosition, Buffer, Count);
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  // An empty count or an end that would overflow writes nothing and returns 0.
  if (Count <= 0 || Count > INT64_MAX - FPosition) return 0;
  const std::int64_t End = FPosition + Count;
  // Writing past the end grows the vector, and any gap between the old end and FPosition is filled
  // with zero bytes.
  if (End > static_cast<std::int64_t>(FData.size())) FData.resize(static_cast<std::size_t>(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = End;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t Target =
      SeekTarget(FPosition, static_cast<std::int64_t>(FData.size()), Offset, Origin);
  if (Target < 0) return -1;
  FPosition = Target;
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  // A negative size is treated as 0, and the position is pulled back so it never lies past a
  // shrunk end.
  if (NewSize < 0) NewSize = 0;
  FData.resize(static_cast<std::size_t>(NewSize));
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  // Asks the vector to release its capacity as well as its bytes.
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const std::int64_t Count = Stream->Size();
  // The size is read first and the buffer allocated whole; a negative Size from a failed seek
  // gives an empty buffer.
  std::vector<std::uint8_t> Data(static_cast<std::size_t>(std::max<std::int64_t>(Count, 0)));
  if (Count > 0) Stream->ReadBuffer(Data.data(), Count);
  // Only replace the contents once the whole source has been read.
  FData = std::move(Data);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmOpenRead);
  LoadFromStream(&Stream);
}

void TMemoryStream::SaveToStream(TStream* Stream) {
  // An empty stream writes nothing, so a file saved from it is created empty.
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmCreate);
  SaveToStream(&Stream);
}

// ---- TFileStream -------------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
  // fmCreate creates or truncates and allows reading back, fmOpenReadWrite needs an existing file,
  // and any other mode opens read-only.
  const char* How = Mode == fmCreate ? "w+b" : Mode == fmOpenReadWrite ? "r+b" : "rb";
  FFile = std::fopen(FileName.c_str(), How);
  // errno is captured right after fopen, before later calls can change it.
  int Error = FFile == nullptr ? errno : 0;
  if (FFile != nullptr) {
    // fopen accepts a directory for reading; a stream over it would only fail later.
    struct stat Info;
    if (fstat(fileno(FFile), &Info) == 0 && S_ISDIR(Info.st_mode)) {
      std::fclose(FFile);
      FFile = nullptr;
      Error = EISDIR;
    }
  }
  if (FFile == nullptr) {
    const char* What = Mode == fmCreate ? "Cannot create file \"" : "Cannot open file \"";
    throw EFOpenError(What + FileName + "\". " + std::strerror(Error));
  }
}

TFileStream::~TFileStream() {
  if (FFile != nullptr) std::fclose(FFile);
}

void TFileStream::SwitchTo(TLastOp Op) {
  // C streams require a positioning call between a read and a following write, or the reverse;
  // seeking by 0 from the current place meets that without moving.
  if (FLastOp != loNone && FLastOp != Op) fseeko(FFile, 0, SEEK_CUR);
  FLastOp = Op;
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  SwitchTo(loRead);
  return static_cast<std::int64_t>(std::fread(Buffer, 1, static_cast<std::size_t>(Count), FFile));
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  SwitchTo(loWrite);
  return static_cast<std::int64_t>(std::fwrite(Buffer, 1, static_cast<std::size_t>(Count), FFile));
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  // Asking for the current position skips fseeko, so it leaves FLastOp as it is.
  if (Origin == soCurrent && Offset == 0) return static_cast<std::int64_t>(ftello(FFile));
  if (fseeko(FFile, static_cast<off_t>(Offset), Whence) != 0) return -1;
  // After a successful seek, the next read or write needs no extra positioning call, so the last
  // operation is forgotten.
  FLastOp = loNone;
  return static_cast<std::int64_t>(ftello(FFile));
}

}  // namespace lx
