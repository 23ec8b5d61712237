#pragma once

// Runs the start sequence, shows the main window and the event loop; the exit code.
int runKavrel(int argc, char** argv);
