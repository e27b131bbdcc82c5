/*
 * Keeps one process-wide version record, built on first use, that OSVersion reads and SetOSVersion
 * overwrites.
 */
#include "platform/core/sysinfo.h"

namespace lx {

namespace {
TOSVersion& Current() {
  static TOSVersion V;
  return V;
}
}  // namespace

const TOSVersion& OSVersion() { return Current(); }
void SetOSVersion(const TOSVersion& Version) { Current() = Version; }

}  // namespace lx
