#pragma once

// The standard output and error of a command-line program carry its UTF-8 text byte for byte,
// as on Linux. On Windows the console is switched to UTF-8 while the program runs (it uses the
// OEM code page otherwise and turns Turkish letters into others) and "\n" is no longer widened
// to "\r\n", so JSON, CSV and messages are the same bytes on every system. Elsewhere this
// changes nothing.
void prepareStandardStreams();
