// Termination signals: SIGTERM (the desktop session ends), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the terminal goes away) end the run at once, without the quit question,
// through the engine's normal shutdown, so that the global data is written.
//
// The handler only sets a flag; the ports report it through Platform::runTimeOver, which
// the main loop, the effects' waits and the modal dialogs poll. Installed once by the
// program's entry, before the platform starts.
#pragma once

namespace orv {

// Installs the handler for SIGTERM, SIGINT and SIGHUP.
void installTerminationHandlers();
// True once one of those signals has arrived. Safe to call at any time, from any thread.
bool terminationRequested();

}  // namespace orv
