// Named resources: data linked into the program by name, and resource bundle files that
// stand for the modules a program can load resources from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "platform/core/types.h"

namespace lx {

class TModule;  // a set of named resources
// A handle of a module: a set of named resources; null means the program's own.
using HMODULE = TModule*;
// The same handle under the name that resource calls use for the program.
using HINSTANCE = HMODULE;

// One named resource: its type, its name and its bytes.
struct TResourceEntry {
  std::string Type;  // RT_BITMAP, RT_RCDATA, ...
  std::string Name;  // compared ignoring case
  // The bytes of the resource.
  std::vector<std::uint8_t> Data;
};
// A handle of a found resource; it lives as long as its module.
using HRSRC = const TResourceEntry*;

// The resource type of pictures in the platform's bitmap file format.
inline const char* const RT_BITMAP = "BITMAP";
// The resource type of raw data.
inline const char* const RT_RCDATA = "RCDATA";
// A LoadLibraryExW flag: open the module as data only (every module is opened so).
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;

// The program's own module.
HINSTANCE MainInstance();

// Links a resource into the program's own module (programs call it from their start-up code,
// generated resource files from static initialisers). A later one of the same type and name
// replaces an earlier one.
void RegisterResource(const std::string& Type, const std::string& Name, const void* Data,
                      std::size_t Size);

// Opens a resource bundle file as a module; null when it cannot be read or is not a bundle.
// File and Flags are accepted for the platform's signature; every module is a data file.
HMODULE LoadLibraryExW(const std::string& FileName, void* File, DWORD Flags);
// Closes a module that LoadLibraryExW opened; false for any other handle.
BOOL FreeLibrary(HMODULE Module);
// Null module: the program's own module. Names and types are compared ignoring case.
HRSRC FindResourceW(HMODULE Module, const std::string& Name, const std::string& Type);
// The size in bytes of a found resource, or 0 for a null handle.
DWORD SizeofResource(HMODULE Module, HRSRC Resource);
// The bytes of a found resource; they live as long as its module.
using HGLOBAL = const void*;
// The handle of a found resource's bytes.
HGLOBAL LoadResource(HMODULE Module, HRSRC Resource);
// The bytes behind a LoadResource handle.
const void* LockResource(HGLOBAL Data);

// The bundle file format: "LXRB", version 1 and the entry count as 32-bit little-endian
// numbers, then per entry the type, the name and the data, each as a 32-bit length and its
// bytes. Types and names are 1 to 255 bytes.
// Raises EFOpenError when the file cannot be created and EStreamError for an entry that the
// format cannot hold.
void SaveResourceBundle(const std::string& FileName, const std::vector<TResourceEntry>& Entries);
// Parses bundle data; false (and no entries) for anything that is not a well-formed bundle.
bool ReadResourceBundle(const std::uint8_t* Data, std::size_t Size,
                        std::vector<TResourceEntry>& Entries);

// A read-only stream over a resource; raises EResNotFound "Resource X not found".
class TResourceStream : public TStream {
 public:
  LX_CLASS(TResourceStream)
  // Opens the resource ResName of type ResType in Instance (null: the program's own).
  TResourceStream(HINSTANCE Instance, const std::string& ResName, const std::string& ResType);

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  // Raises EStreamError: resources cannot be written.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

 private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

}  // namespace lx
