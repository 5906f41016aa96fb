#pragma once
#include <QString>

namespace bw {

class IMessageBox;
class IShell;

// The probe file written while the browser for HTML files is looked up.
inline constexpr const char* kProbeFileName = "temphtm.HTM";

// Hands an address to the browser: the desktop's "open" action when
// `oneInstance`, else the program associated with HTML pages started anew
// with "--" and the address as its arguments. An address that reads as an
// option ("-...") is refused. Failures are logged, never thrown; a
// hand-off that found or started no browser is also told in `messageBox`
// (none: only logged), with the address to copy.
void OpenWebPage(IShell* shell, const QString& dataFolder, const QString& address, bool oneInstance,
                 IMessageBox* messageBox);

}  // namespace bw
