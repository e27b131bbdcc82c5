/*
 * Tests two sources of resources. The first is data registered into the running program, looked up
 * with a null or MainInstance handle. The second is bundle files written by SaveResourceBundle and
 * opened with LoadLibraryExW as separate modules. Names and types match ignoring case. The fixture
 * gives each test its own empty temporary directory. The later tests check that bundle reading,
 * both through ReadResourceBundle and through LoadLibraryExW, rejects every truncation, trailing
 * bytes and corrupted counts, lengths and header fields.
 */
#include "platform/core/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace lx {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Text(const std::string& S) { return {S.begin(), S.end()}; }

// Sizes the string from Size, then rewinds before reading, because the stream's position may not
// be at the start.
std::string ReadAll(TStream& S) {
  std::string R(static_cast<std::size_t>(S.Size()), '\0');
  S.SetPosition(0);
  S.ReadBuffer(R.data(), static_cast<std::int64_t>(R.size()));
  return R;
}

class ResourceBundles : public testing::Test {
 protected:
  void SetUp() override {
    const auto* Info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep concurrent runs and separate tests from sharing a
    // directory, and remove_all clears leftovers from an earlier run.
    Dir = fs::temp_directory_path() /
          ("lx_resources_" + std::to_string(getpid()) + "_" + Info->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

  std::vector<std::uint8_t> FileBytes(const std::string& FileName) {
    TMemoryStream S;
    S.LoadFromFile(FileName);
    return S.Data();
  }
  void WriteBytes(const std::string& FileName, const std::vector<std::uint8_t>& Data) {
    TMemoryStream S(Data);
    S.SaveToFile(FileName);
  }

  // Two entries share the name SPLASH under different types, so lookups must key on type and name
  // together, and one entry has no data at all.
  const std::vector<TResourceEntry> Entries = {
      {RT_BITMAP, "SPLASH", Text("bitmap bytes")},
      {RT_RCDATA, "Config", Text("")},
      {RT_RCDATA, "SPLASH", Text("same name, other type")},
  };
  fs::path Dir;
};

TEST(ProgramResources, RegisteredResourcesAreFoundIgnoringCase) {
  const std::string Data = "resource test data";
  RegisterResource(RT_RCDATA, "ResTestBlob", Data.data(), Data.size());
  // The lowercase "rcdata" still finds the RT_RCDATA entry, so type names also match ignoring
  // case.
  HRSRC Res = FindResourceW(nullptr, "RESTESTBLOB", "rcdata");
  ASSERT_NE(Res, nullptr);
  EXPECT_EQ(FindResourceW(MainInstance(), "restestblob", RT_RCDATA), Res);
  EXPECT_EQ(SizeofResource(nullptr, Res), Data.size());
  EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, Res)), Data.data(), Data.size()), 0);
  EXPECT_EQ(FindResourceW(nullptr, "ResTestBlob", RT_BITMAP), nullptr);

  // A later registration replaces the data; the handle stays valid.
  const std::string Newer = "newer";
  // A name differing only in case counts as the same resource, so this replaces the data instead
  // of adding a second entry.
  RegisterResource(RT_RCDATA, "resTESTblob", Newer.data(), Newer.size());
  EXPECT_EQ(FindResourceW(nullptr, "ResTestBlob", RT_RCDATA), Res);
  EXPECT_EQ(SizeofResource(nullptr, Res), Newer.size());

  TResourceStream S(nullptr, "ResTestBlob", RT_RCDATA);
  EXPECT_EQ(ReadAll(S), Newer);
  // Resource streams are read-only, so a write raises EStreamError.
  EXPECT_THROW(S.WriteInt32(1), EStreamError);
}

TEST(ProgramResources, MissingResourceRaisesResNotFound) {
  try {
    TResourceStream S(nullptr, "ResTestNowhere", RT_BITMAP);
    ADD_FAILURE() << "no error";
  } catch (const EResNotFound& E) {
    EXPECT_EQ(E.Message(), "Resource ResTestNowhere not found");
  }
}

TEST_F(ResourceBundles, SavedBundleOpensAsAModule) {
  SaveResourceBundle(Path("a.lxr"), Entries);
  HMODULE M = LoadLibraryExW(Path("a.lxr"), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(M, nullptr);
  ASSERT_NE(M, MainInstance());
  for (const TResourceEntry& E : Entries) {
    HRSRC Res = FindResourceW(M, E.Name, E.Type);
    ASSERT_NE(Res, nullptr) << E.Type << " " << E.Name;
    EXPECT_EQ(Res->Data, E.Data);
    EXPECT_EQ(SizeofResource(M, Res), E.Data.size());
  }
  EXPECT_NE(FindResourceW(M, "splash", "bitmap"), nullptr);
  // The module and the program's own resources are separate.
  EXPECT_EQ(FindResourceW(nullptr, "Config", RT_RCDATA), nullptr);
  const std::string Own = "own";
  RegisterResource(RT_RCDATA, "ResTestOwn", Own.data(), Own.size());
  EXPECT_EQ(FindResourceW(M, "ResTestOwn", RT_RCDATA), nullptr);

  // A stream keeps its data after the module is closed.
  TResourceStream S(M, "splash", RT_RCDATA);
  // The first free succeeds and the second returns 0 for an already freed handle, yet the stream
  // still reads its bytes.
  EXPECT_EQ(FreeLibrary(M), 1);
  EXPECT_EQ(FreeLibrary(M), 0);
  EXPECT_EQ(ReadAll(S), "same name, other type");
  EXPECT_EQ(FreeLibrary(nullptr), 0);
  // Neither a null handle nor the program's own instance can be freed.
  EXPECT_EQ(FreeLibrary(MainInstance()), 0);
}

TEST_F(ResourceBundles, EmptyBundleAndMissingFile) {
  SaveResourceBundle(Path("empty.lxr"), {});
  HMODULE M = LoadLibraryExW(Path("empty.lxr"), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(FindResourceW(M, "SPLASH", RT_BITMAP), nullptr);
  FreeLibrary(M);
  EXPECT_EQ(LoadLibraryExW(Path("missing.lxr"), nullptr, 0), nullptr);
  // A missing file and a directory both fail to load.
  EXPECT_EQ(LoadLibraryExW(Dir.string(), nullptr, 0), nullptr);
}

TEST_F(ResourceBundles, EntriesTheFormatCannotHoldAreRefused) {
  // Empty type, empty name and a 256-character name are refused, while 255 characters with empty
  // data are accepted, so 255 is the longest allowed.
  const std::vector<std::vector<TResourceEntry>> Bad = {
      {{RT_RCDATA, "", Text("x")}},
      {{"", "Name", Text("x")}},
      {{RT_RCDATA, std::string(256, 'N'), Text("x")}},
  };
  for (const auto& B : Bad) EXPECT_THROW(SaveResourceBundle(Path("bad.lxr"), B), EStreamError);
  EXPECT_NO_THROW(SaveResourceBundle(Path("ok.lxr"), {{RT_RCDATA, std::string(255, 'N'), {}}}));
  EXPECT_THROW(SaveResourceBundle(Path("no/dir/x.lxr"), Entries), EFOpenError);
}

TEST_F(ResourceBundles, EveryTruncationIsRejected) {
  SaveResourceBundle(Path("good.lxr"), Entries);
  const std::vector<std::uint8_t> Good = FileBytes(Path("good.lxr"));
  std::vector<TResourceEntry> Parsed;
  ASSERT_TRUE(ReadResourceBundle(Good.data(), Good.size(), Parsed));
  ASSERT_EQ(Parsed.size(), Entries.size());
  // Parsed still holds three entries from the good parse, so each failing read must also empty it.
  for (std::size_t Len = 0; Len < Good.size(); ++Len) {
    // A copy of exactly Len bytes, so that AddressSanitizer sees any read past the end.
    std::vector<std::uint8_t> Cut(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Len));
    EXPECT_FALSE(ReadResourceBundle(Cut.data(), Cut.size(), Parsed)) << Len;
    EXPECT_TRUE(Parsed.empty());
  }
  // One trailing byte is also rejected, so the reader requires the input to be consumed exactly.
  std::vector<std::uint8_t> Longer = Good;
  Longer.push_back(0);
  EXPECT_FALSE(ReadResourceBundle(Longer.data(), Longer.size(), Parsed));
  WriteBytes(Path("cut.lxr"), std::vector<std::uint8_t>(Good.begin(), Good.end() - 1));
  EXPECT_EQ(LoadLibraryExW(Path("cut.lxr"), nullptr, 0), nullptr);
}

TEST_F(ResourceBundles, CorruptFieldsAreRejected) {
  SaveResourceBundle(Path("good.lxr"), {{RT_BITMAP, "Pic", Text("abc")}});
  const std::vector<std::uint8_t> Good = FileBytes(Path("good.lxr"));
  // Layout: magic 0..3, version 4..7, count 8..11, type length 12..15, "BITMAP" 16..21,
  // name length 22..25, "Pic" 26..28, data length 29..32, data 33..35.
  ASSERT_EQ(Good.size(), 36u);
  struct Case {
    const char* What;
    std::size_t Offset;
    std::uint32_t Value;
  };
  // "count" 2 claims a missing second entry, "data past end" 4 needs one byte more than remains,
  // and "data too short" 2 leaves one byte over.
  const Case Cases[] = {
      {"magic", 0, 0x4C584D42},
      {"version", 4, 2},
      {"count", 8, 2},
      {"huge count", 8, 0xFFFFFFFF},
      {"empty type", 12, 0},
      {"type past end", 12, 0xFFFFFFFF},
      {"long type", 12, 256},
      {"empty name", 22, 0},
      {"name past end", 22, 100},
      {"data past end", 29, 4},
      {"huge data", 29, 0xFFFFFFFF},
      {"data too short", 29, 2},
  };
  for (const Case& C : Cases) {
    std::vector<std::uint8_t> Bad = Good;
    // Writes the value low byte first, matching a little-endian field.
    for (int I = 0; I < 4; ++I) Bad[C.Offset + I] = static_cast<std::uint8_t>(C.Value >> (8 * I));
    std::vector<TResourceEntry> Parsed;
    EXPECT_FALSE(ReadResourceBundle(Bad.data(), Bad.size(), Parsed)) << C.What;
    WriteBytes(Path("bad.lxr"), Bad);
    EXPECT_EQ(LoadLibraryExW(Path("bad.lxr"), nullptr, 0), nullptr) << C.What;
  }
  std::vector<TResourceEntry> Parsed;
  // A null buffer of zero length is rejected rather than read as an empty bundle.
  EXPECT_FALSE(ReadResourceBundle(nullptr, 0, Parsed));
}

}  // namespace
}  // namespace lx
