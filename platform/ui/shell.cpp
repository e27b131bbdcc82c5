#include "platform/ui/shell.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace lx {

namespace {

bool GLaunch = false;
std::vector<TShellRequest>& Requests() {
  static std::vector<TShellRequest> R;
  return R;
}

// Starts xdg-open TARGET detached: a short-lived middle child starts the opener and exits at
// once, so the caller reaps it without waiting for the browser, and the opener itself is
// adopted and reaped by the system. Returns whether the middle child reported success.
bool StartOpener(const std::string& Target) {
  const pid_t Child = fork();
  if (Child < 0) return false;
  if (Child == 0) {
    // Only async-signal-safe calls between fork and exec.
    const pid_t Opener = fork();
    if (Opener < 0) _exit(1);
    if (Opener == 0) {
      char Program[] = "xdg-open";
      char* const Argv[] = {Program, const_cast<char*>(Target.c_str()), nullptr};
      execvp(Program, Argv);
      _exit(127);
    }
    _exit(0);
  }
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

}  // namespace

int ShellExecute(HWND, const std::string& Operation, const std::string& File,
                 const std::string& Parameters, const std::string& Directory, int ShowCmd) {
  if (!Operation.empty() && Operation != "open") return SE_ERR_DDEFAIL;
  // A target that starts with '-' would be read by the opener as an option.
  if (File.empty() || File[0] == '-') return SE_ERR_ACCESSDENIED;
  if (GLaunch && !StartOpener(File)) return SE_ERR_NOASSOC;
  Requests().push_back({Operation, File, Parameters, Directory, ShowCmd});
  return 42;
}

void SetShellLaunchEnabled(bool Value) { GLaunch = Value; }
bool ShellLaunchEnabled() { return GLaunch; }
const std::vector<TShellRequest>& ShellRequests() { return Requests(); }
void ClearShellRequests() { Requests().clear(); }

}  // namespace lx
