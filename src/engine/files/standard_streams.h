// The standard streams of the process. A stream that was closed when the game started is
// reopened on /dev/null, so the next file opened (the log) cannot take its number and receive
// what was meant for it (a report to "-").
#pragma once

namespace engine {

// Call first in main(); later calls change nothing.
void ReserveStandardStreams();
// False when standard output was closed at start-up (a report to "-" then fails).
bool StandardOutputIsOpen();

}  // namespace engine
