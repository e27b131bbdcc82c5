/*
 * Tests the stream classes: little-endian integer encoding in memory streams, short reads and
 * short writes raising EReadError and EStreamError, seeking and growing past the end, CopyFrom
 * with a whole or partial count, and file streams in each open mode. A fixture gives the file
 * tests their own temporary directory. A memory stream subclass with a byte cap plays a device
 * that fills up. The file tests write through one stream and check through another, so what is
 * compared is the bytes that reached the disk.
 */
#include "platform/core/streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace lx {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class StreamFiles : public testing::Test {
 protected:
  void SetUp() override {
    const auto* Info = testing::UnitTest::GetInstance()->current_test_info();
    // The directory name joins the process id and the test name, so different tests and concurrent
    // runs do not share a directory.
    Dir =
        fs::temp_directory_path() / ("lx_streams_" + std::to_string(getpid()) + "_" + Info->name());
    // Clears anything left behind by an earlier run that stopped before TearDown.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
  fs::path Dir;
};

// A stream that takes at most Capacity bytes.
class TFullStream : public TMemoryStream {
 public:
  explicit TFullStream(std::int64_t ACapacity) : Capacity(ACapacity) {}
  // Room is measured against the current size, not the position, so the cap only holds while
  // writes append; a write that does not fit is cut short and reports the smaller count.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    const std::int64_t Room = std::max<std::int64_t>(0, Capacity - Size());
    return TMemoryStream::Write(Buffer, std::min(Count, Room));
  }
  std::int64_t Capacity;
};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> Values) {
  std::vector<std::uint8_t> R;
  for (int V : Values) R.push_back(static_cast<std::uint8_t>(V));
  return R;
}

TEST(MemoryStream, Int32IsLittleEndianAndRoundTrips) {
  struct Case {
    std::int32_t Value;
    std::vector<std::uint8_t> Encoded;
  };
  const Case Cases[] = {
      {0, Bytes({0, 0, 0, 0})},
      {1, Bytes({1, 0, 0, 0})},
      {-1, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {0x12345678, Bytes({0x78, 0x56, 0x34, 0x12})},
      {INT32_MIN, Bytes({0, 0, 0, 0x80})},
      {INT32_MAX, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
  };
  TMemoryStream S;
  for (const Case& C : Cases) S.WriteInt32(C.Value);
  std::vector<std::uint8_t> Expected;
  for (const Case& C : Cases) Expected.insert(Expected.end(), C.Encoded.begin(), C.Encoded.end());
  EXPECT_EQ(S.Data(), Expected);
  S.SetPosition(0);
  for (const Case& C : Cases) EXPECT_EQ(S.ReadInt32(), C.Value);
  EXPECT_EQ(S.Position(), S.Size());
}

TEST(MemoryStream, ShortReadRaisesReadError) {
  TMemoryStream S(Bytes({1, 2, 3}));
  std::uint8_t Buf[4] = {};
  try {
    // Three bytes are there and four are asked, so ReadBuffer raises instead of returning a
    // partial count as Read does.
    S.ReadBuffer(Buf, 4);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Stream read error");
  }
  S.SetPosition(1);
  EXPECT_THROW(S.ReadInt32(), EReadError);
  S.SetPosition(0);
  EXPECT_NO_THROW(S.ReadBuffer(Buf, 3));
  EXPECT_NO_THROW(S.ReadBuffer(Buf, 0));
  // At the end of the stream Read returns 0 instead of raising.
  EXPECT_EQ(S.Read(Buf, 4), 0);
}

TEST(MemoryStream, ShortWriteRaisesStreamError) {
  // Six bytes of room: the first four-byte integer fits, the second gets only two bytes, and
  // WriteInt32 turns that partial write into an error.
  TFullStream S(6);
  S.WriteInt32(7);
  try {
    S.WriteInt32(8);
    ADD_FAILURE() << "no error";
  } catch (const EStreamError& E) {
    EXPECT_EQ(E.Message(), "Stream write error");
  }
}

TEST(MemoryStream, SeekingAndWritingPastTheEnd) {
  TMemoryStream S(Bytes({1, 2, 3, 4}));
  // Size 4, so the end minus 1 is 3; then 3 - 2 = 1, and a further 1 - 2 would be -1.
  EXPECT_EQ(S.Seek(-1, soEnd), 3);
  EXPECT_EQ(S.Seek(-2, soCurrent), 1);
  EXPECT_EQ(S.Seek(-2, soCurrent), -1);  // before the start: refused, position kept
  EXPECT_EQ(S.Position(), 1);
  // Seeking past the end is allowed; the write at 6 fills positions 4 and 5 with zeros.
  EXPECT_EQ(S.Seek(2, soEnd), 6);
  const std::uint8_t Nine = 9;
  S.WriteBuffer(&Nine, 1);
  EXPECT_EQ(S.Data(), Bytes({1, 2, 3, 4, 0, 0, 9}));
  // Shrinking below the position pulls the position back to the new size.
  S.SetSize(2);
  EXPECT_EQ(S.Position(), 2);
  EXPECT_EQ(S.Data(), Bytes({1, 2}));
  S.Clear();
  EXPECT_EQ(S.Size(), 0);
  EXPECT_EQ(S.Position(), 0);
}

TEST(MemoryStream, CopyFromWholeOrPart) {
  TMemoryStream Source(Bytes({10, 11, 12, 13, 14}));
  Source.SetPosition(3);
  TMemoryStream All;
  EXPECT_EQ(All.CopyFrom(&Source, 0), 5);  // 0: everything, from the start
  EXPECT_EQ(All.Data(), Source.Data());

  Source.SetPosition(1);
  TMemoryStream Part;
  // From position 1 the three bytes are 11, 12, 13, leaving the source at 4 with one byte, so the
  // next copy of two raises.
  EXPECT_EQ(Part.CopyFrom(&Source, 3), 3);
  EXPECT_EQ(Part.Data(), Bytes({11, 12, 13}));
  EXPECT_EQ(Source.Position(), 4);
  EXPECT_THROW(Part.CopyFrom(&Source, 2), EReadError);

  // Larger than one internal chunk.
  std::vector<std::uint8_t> Big(200000);
  for (std::size_t I = 0; I < Big.size(); ++I) Big[I] = static_cast<std::uint8_t>(I * 7);
  TMemoryStream BigSource(Big);
  TMemoryStream BigCopy;
  BigCopy.CopyFrom(&BigSource, 0);
  EXPECT_EQ(BigCopy.Data(), Big);
}

TEST_F(StreamFiles, FileRoundTripThroughMemoryStreams) {
  TMemoryStream Out;
  // 1000 integers make a 4000-byte file; the value at byte 40 is entry 10, that is 10 * 31 - 500 =
  // -190.
  for (int I = 0; I < 1000; ++I) Out.WriteInt32(I * 31 - 500);
  Out.SaveToFile(Path("data.bin"));
  TMemoryStream In;
  In.WriteInt32(99);  // replaced by the load
  // LoadFromFile replaces the stream's earlier contents and rewinds to 0.
  In.LoadFromFile(Path("data.bin"));
  EXPECT_EQ(In.Data(), Out.Data());
  EXPECT_EQ(In.Position(), 0);
  TFileStream F(Path("data.bin"), fmOpenRead);
  EXPECT_EQ(F.Size(), 4000);
  F.SetPosition(4 * 10);
  EXPECT_EQ(F.ReadInt32(), 10 * 31 - 500);
}

TEST_F(StreamFiles, ReadWriteModeMixesReadsAndWrites) {
  {
    TFileStream F(Path("rw.bin"), fmCreate);
    for (int I = 0; I < 4; ++I) F.WriteInt32(I);
    F.SetPosition(0);
    EXPECT_EQ(F.ReadInt32(), 0);
  }
  {
    // Opening read-write keeps the file's bytes and starts at 0, with one position for reads and
    // writes: read at 0, write at 4, read at 8, then append at 16 for a 20-byte file.
    TFileStream F(Path("rw.bin"), fmOpenReadWrite);
    EXPECT_EQ(F.ReadInt32(), 0);
    F.WriteInt32(100);  // overwrites the second number
    EXPECT_EQ(F.ReadInt32(), 2);
    F.Seek(0, soEnd);
    F.WriteInt32(4);
  }
  TFileStream F(Path("rw.bin"), fmOpenRead);
  std::vector<std::int32_t> Read;
  for (int I = 0; I < 5; ++I) Read.push_back(F.ReadInt32());
  EXPECT_EQ(Read, (std::vector<std::int32_t>{0, 100, 2, 3, 4}));
  // Five integers used all 20 bytes, so a sixth read has nothing left.
  EXPECT_THROW(F.ReadInt32(), EReadError);
  // A read-only file stream cannot write.
  EXPECT_THROW(F.WriteInt32(1), EStreamError);
}

TEST_F(StreamFiles, OpenErrorsNameTheFile) {
  struct Case {
    std::string FileName;
    TFileMode Mode;
    std::string Prefix;
  };
  const Case Cases[] = {
      {Path("missing.bin"), fmOpenRead, "Cannot open file \""},
      {Path("missing.bin"), fmOpenReadWrite, "Cannot open file \""},
      {Dir.string(), fmOpenRead, "Cannot open file \""},
      {Path("no/such/dir/new.bin"), fmCreate, "Cannot create file \""},
  };
  for (const Case& C : Cases) {
    try {
      TFileStream F(C.FileName, C.Mode);
      ADD_FAILURE() << "opened " << C.FileName;
    } catch (const EFOpenError& E) {
      // rfind from 0 is a starts-with test: the message must begin with the prefix, the full file
      // name and a closing quote and period, whatever follows.
      EXPECT_EQ(E.Message().rfind(C.Prefix + C.FileName + "\". ", 0), 0u) << E.Message();
    }
  }
  TMemoryStream S;
  EXPECT_THROW(S.LoadFromFile(Path("missing.bin")), EFOpenError);
}

}  // namespace
}  // namespace lx
