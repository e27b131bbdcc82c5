// What the platform reports about the operating system it stands for.
#pragma once

namespace lx {

// The version record. The platform stands for an NT-family system of version 10.0; its build
// number is below the one that marks the newest generation, so the code paths for that
// generation's themed frames stay off.
struct TOSVersion {
  // An NT-family system (the one kind the platform stands for).
  bool NTFamily = true;
  // The major version number.
  int Major = 10;
  // The minor version number.
  int Minor = 0;
  // The build number.
  int Build = 19045;
};

// The version record of the system the platform stands for.
const TOSVersion& OSVersion();
// Replaces the record (tests check the version rules on other systems' numbers).
void SetOSVersion(const TOSVersion& Version);

}  // namespace lx
