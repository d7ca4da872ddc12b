#pragma once

// Makes the usual requests to end (SIGTERM at logout or from kill, SIGINT from Ctrl+C in a
// terminal, SIGHUP when the terminal goes) quit the application the ordinary way, so that
// what it keeps at exit, the siteswap list above all, is written first. A second request
// while quitting ends the process at once. Call once, after the QApplication exists.
void quitOnTerminationSignals();
