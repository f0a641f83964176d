// Writes into the data folder that fail alike every time (a read-only folder, a full disk) are
// told once: one error line names what failed, where and why, and the next ones of the same
// kind stay unsaid until a write of that kind works again. A screenshot every half second
// would otherwise fill the log with one line over and over.
#pragma once

#include <string>

namespace engine {

// A write of this kind ("screenshots", "the picture cache") failed with error (which names the
// file). Logged as an error when it is the first failure of the kind in a row; true then.
bool ReportFailedWrite(const std::string& kind, const std::string& error);
// A write of this kind worked: after failures it says so, and the next failure is told again.
void ReportWrittenAgain(const std::string& kind);
// Forgets every failure (tests).
void ForgetFailedWrites();

}  // namespace engine
