/*
 * Keeps named resources in modules: the program's own module, filled by RegisterResource, and
 * modules built from bundle files by LoadLibraryExW, which this file's static list owns until
 * FreeLibrary. Lookups go through FindResourceW, then LoadResource and LockResource, which hand
 * out pointers into a module's entries, so those pointers are usable only while that module lives.
 * ReadResourceBundle and SaveResourceBundle parse and write the little-endian bundle format.
 * TResourceStream copies one resource's bytes so they can be read as a stream.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/core/component.h"

namespace lx {

// Holds a module's entries in insertion order; every lookup is a linear scan comparing names and
// types with SameText.
class TModule {
 public:
  // A later entry of the same type and name replaces the data of the earlier one, so that
  // handles already given out stay valid (a deque never moves its elements on push_back).
  void Add(TResourceEntry Entry) {
    // Replacing in place keeps one entry per type and name, so a later Find returns the newest
    // data.
    if (TResourceEntry* Old = Find(Entry.Name, Entry.Type)) {
      Old->Data = std::move(Entry.Data);
    } else {
      FEntries.push_back(std::move(Entry));
    }
  }
  // Returns the matching entry, ignoring case, or null; since Add pushes only after Find fails,
  // there is at most one match.
  TResourceEntry* Find(const std::string& Name, const std::string& Type) {
    for (TResourceEntry& E : FEntries) {
      if (SameText(E.Name, Name) && SameText(E.Type, Type)) return &E;
    }
    return nullptr;
  }

 private:
  std::deque<TResourceEntry> FEntries;
};

namespace {

constexpr std::uint8_t kMagic[4] = {'L', 'X', 'R', 'B'};
constexpr std::uint32_t kVersion = 1;
// Longest type or name a bundle may hold; reader and writer both reject empty labels and labels
// longer than this.
constexpr std::size_t kMaxLabel = 255;

// Modules opened by LoadLibraryExW; owning them here lets FreeLibrary reject stale handles.
std::vector<std::unique_ptr<TModule>>& LoadedModules() {
  // A function-local static, so the list exists before the first load whatever the initialisation
  // order; each element owns one module, and its raw pointer is the handle given out.
  static std::vector<std::unique_ptr<TModule>> Modules;
  return Modules;
}

// Lets FindResourceW reject a handle that is neither the main module nor a currently loaded one
// without dereferencing it; a freed module's pointer no longer matches any element.
bool IsKnownModule(HMODULE Module) {
  if (Module == MainInstance()) return true;
  for (const auto& M : LoadedModules()) {
    if (M.get() == Module) return true;
  }
  return false;
}

// Assembles four bytes least significant first: bytes 01 00 00 00 give 1.
std::uint32_t GetU32(const std::uint8_t* P) {
  return static_cast<std::uint32_t>(P[0]) | (static_cast<std::uint32_t>(P[1]) << 8) |
         (static_cast<std::uint32_t>(P[2]) << 16) | (static_cast<std::uint32_t>(P[3]) << 24);
}

// Callers check beforehand that Value fits in 32 bits; the cast through uint32 keeps the bit
// pattern, so WriteInt32 stores it unchanged.
void WriteU32(TStream& S, std::size_t Value) {
  S.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(Value)));
}

// Reads bundle data field by field; every length is checked against what is left.
class TBundleReader {
 public:
  TBundleReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FLeft(Size) {}
  std::size_t Left() const { return FLeft; }
  // Each read fails without advancing when too few bytes are left, so a truncated bundle stops at
  // its first short field.
  bool U32(std::uint32_t& V) {
    if (FLeft < 4) return false;
    V = GetU32(FData);
    Skip(4);
    return true;
  }
  bool Bytes(std::size_t Count, const std::uint8_t*& P) {
    if (Count > FLeft) return false;
    P = FData;
    Skip(Count);
    return true;
  }
  // A label is a 32-bit length from 1 to kMaxLabel followed by that many bytes; a length of 0 or
  // 300 fails, as does one longer than what is left.
  bool Label(std::string& S) {
    std::uint32_t Len = 0;
    const std::uint8_t* P = nullptr;
    if (!U32(Len) || Len == 0 || Len > kMaxLabel || !Bytes(Len, P)) return false;
    S.assign(reinterpret_cast<const char*>(P), Len);
    return true;
  }

 private:
  void Skip(std::size_t N) {
    FData += N;
    FLeft -= N;
  }
  const std::uint8_t* FData;
  std::size_t FLeft;
};

}  // namespace

// The program's own module, created on the first call and never freed; FindResourceW uses it for a
// null handle.
HINSTANCE MainInstance() {
  static TModule Main;
  return &Main;
}

void RegisterResource(const std::string& Type, const std::string& Name, const void* Data,
                      std::size_t Size) {
  const auto* Bytes = static_cast<const std::uint8_t*>(Data);
  MainInstance()->Add(TResourceEntry{Type, Name, std::vector<std::uint8_t>(Bytes, Bytes + Size)});
}

bool ReadResourceBundle(const std::uint8_t* Data, std::size_t Size,
                        std::vector<TResourceEntry>& Entries) {
  // Entries is emptied at once and filled only after the whole bundle has parsed, so any failure
  // leaves it empty.
  Entries.clear();
  if (Data == nullptr) return false;
  TBundleReader R(Data, Size);
  const std::uint8_t* Magic = nullptr;
  std::uint32_t Version = 0;
  std::uint32_t Count = 0;
  if (!R.Bytes(4, Magic) || std::memcmp(Magic, kMagic, 4) != 0) return false;
  if (!R.U32(Version) || Version != kVersion || !R.U32(Count)) return false;
  // Each entry takes at least three lengths and two one-byte labels; a larger count is a lie
  // that must not turn into a huge allocation.
  constexpr std::size_t kMinEntry = 3 * 4 + 2;
  // Example: with 140 bytes left after the header, at most 10 entries can fit, so a count of 11
  // fails before reserve allocates.
  if (Count > R.Left() / kMinEntry) return false;
  std::vector<TResourceEntry> Result;
  Result.reserve(Count);
  for (std::uint32_t I = 0; I < Count; ++I) {
    TResourceEntry E;
    std::uint32_t Len = 0;
    const std::uint8_t* P = nullptr;
    // Any short or out-of-range field ends the parse with false, and the entries read so far are
    // dropped with Result.
    if (!R.Label(E.Type) || !R.Label(E.Name) || !R.U32(Len) || !R.Bytes(Len, P)) return false;
    E.Data.assign(P, P + Len);
    Result.push_back(std::move(E));
  }
  // Bytes left over after the last entry also mean the data is not a well-formed bundle.
  if (R.Left() != 0) return false;
  Entries = std::move(Result);
  return true;
}

void SaveResourceBundle(const std::string& FileName, const std::vector<TResourceEntry>& Entries) {
  for (const TResourceEntry& E : Entries) {
    // Every entry is checked before anything is written, so an entry the format cannot hold raises
    // before the file is created.
    if (E.Type.empty() || E.Type.size() > kMaxLabel || E.Name.empty() ||
        E.Name.size() > kMaxLabel || E.Data.size() > 0xFFFFFFFFu) {
      throw EStreamError("Resource entry cannot be stored: " + E.Type + " " + E.Name);
    }
  }
  if (Entries.size() > 0xFFFFFFFFu) throw EStreamError("Too many resource entries");
  TMemoryStream S;
  S.WriteBuffer(kMagic, 4);
  WriteU32(S, kVersion);
  WriteU32(S, Entries.size());
  for (const TResourceEntry& E : Entries) {
    WriteU32(S, E.Type.size());
    S.WriteBuffer(E.Type.data(), static_cast<std::int64_t>(E.Type.size()));
    WriteU32(S, E.Name.size());
    S.WriteBuffer(E.Name.data(), static_cast<std::int64_t>(E.Name.size()));
    WriteU32(S, E.Data.size());
    S.WriteBuffer(E.Data.data(), static_cast<std::int64_t>(E.Data.size()));
  }
  // The whole bundle is built in memory first; SaveToFile creates the file and raises EFOpenError
  // when it cannot.
  S.SaveToFile(FileName);
}

HMODULE LoadLibraryExW(const std::string& FileName, void* /*File*/, DWORD /*Flags*/) {
  std::vector<TResourceEntry> Entries;
  try {
    TMemoryStream S;
    S.LoadFromFile(FileName);
    if (!ReadResourceBundle(S.Memory(), S.Data().size(), Entries)) return nullptr;
  } catch (const EStreamError&) {
    return nullptr;
  }
  auto Module = std::make_unique<TModule>();
  // Adding entry by entry merges duplicates in the file, so the later of two entries with the same
  // type and name wins.
  for (TResourceEntry& E : Entries) Module->Add(std::move(E));
  LoadedModules().push_back(std::move(Module));
  // The module stays owned by LoadedModules; the returned pointer is what FreeLibrary and
  // IsKnownModule look for.
  return LoadedModules().back().get();
}

BOOL FreeLibrary(HMODULE Module) {
  auto& Modules = LoadedModules();
  auto It = std::find_if(Modules.begin(), Modules.end(),
                         [Module](const auto& M) { return M.get() == Module; });
  // The main module and unknown pointers are not in the list, so freeing them returns 0; erasing
  // destroys the module and its entries, so its resource handles are not to be used afterwards.
  if (Module == nullptr || It == Modules.end()) return 0;
  Modules.erase(It);
  return 1;
}

HRSRC FindResourceW(HMODULE Module, const std::string& Name, const std::string& Type) {
  if (Module == nullptr) Module = MainInstance();
  // A handle that is not a live module returns null instead of being dereferenced.
  if (!IsKnownModule(Module)) return nullptr;
  return Module->Find(Name, Type);
}

DWORD SizeofResource(HMODULE /*Module*/, HRSRC Resource) {
  return Resource != nullptr ? static_cast<DWORD>(Resource->Data.size()) : 0;
}

HGLOBAL LoadResource(HMODULE /*Module*/, HRSRC Resource) {
  // The handle points into the entry's own byte storage, not into a copy.
  return Resource != nullptr ? static_cast<HGLOBAL>(Resource->Data.data()) : nullptr;
}

const void* LockResource(HGLOBAL Data) { return Data; }

// ---- TResourceStream ---------------------------------------------------------------------------

TResourceStream::TResourceStream(HINSTANCE Instance, const std::string& ResName,
                                 const std::string& ResType) {
  HRSRC Res = FindResourceW(Instance, ResName, ResType);
  if (Res == nullptr) throw EResNotFound("Resource " + ResName + " not found");
  // A copy, so that the stream outlives a module freed while it is open.
  FData = Res->Data;
}

std::int64_t TResourceStream::Read(void* Buffer, std::int64_t Count) {
  return ReadBytesAt(FData, FPosition, Buffer, Count);
}

std::int64_t TResourceStream::Write(const void* /*Buffer*/, std::int64_t /*Count*/) {
  throw EStreamError("Can't write to a read-only resource stream");
}

std::int64_t TResourceStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t Base = Origin == soBeginning ? 0
                            : Origin == soCurrent ? FPosition
                                                  : static_cast<std::int64_t>(FData.size());
  // Rejects a target before 0 or past INT64_MAX and leaves the position unchanged; seeking beyond
  // the end is allowed, and later Reads then return 0. Example: over 10 bytes, Seek(-3, soEnd)
  // gives 7 and Seek(-11, soEnd) gives -1.
  if ((Offset < 0 && Base < -Offset) || (Offset > 0 && Base > INT64_MAX - Offset)) return -1;
  FPosition = Base + Offset;
  return FPosition;
}

}  // namespace lx
