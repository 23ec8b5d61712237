#pragma once

// Whether the running program is the installed one rather than a build tree's: menu entries,
// the daily reminder task and the autostart entry start the installed one, and a build tree's
// program must not leave such things behind.
bool isInstalledProgram();
