// Asking the desktop to open a document or address with the program the user chose for it
// (a web page in the browser, "mailto:" in the mail program).
//
// On Linux the request runs `xdg-open TARGET` directly (an argument array, no shell, so no
// character of the target is ever interpreted). Launching is off until a program that runs on
// a real display turns it on (SetShellLaunchEnabled); while it is off, as on the headless back
// end, each request is only recorded (ShellRequests) and nothing is started.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace lx {

struct TShellRequest {
  std::string Operation;  // the verb, e.g. "open"
  std::string File;       // the document or address
  std::string Parameters;
  std::string Directory;
  int ShowCmd = SW_SHOWNORMAL;
};

// Results below or equal to 32 are errors, as callers of this call expect.
constexpr int SE_ERR_ACCESSDENIED = 5;  // the target was refused (empty or starting with '-')
constexpr int SE_ERR_NOASSOC = 31;      // the opener could not be started
constexpr int SE_ERR_DDEFAIL = 29;      // the verb is not one this platform knows

// Opens File with verb Operation ("open" or empty). Returns a value above 32 when the request
// was handed to the opener (or recorded while launching is off).
int ShellExecute(HWND Wnd, const std::string& Operation, const std::string& File,
                 const std::string& Parameters, const std::string& Directory, int ShowCmd);

void SetShellLaunchEnabled(bool Value);
bool ShellLaunchEnabled();
// Every accepted request since the program started (or since ClearShellRequests).
const std::vector<TShellRequest>& ShellRequests();
void ClearShellRequests();

}  // namespace lx
