#pragma once

// Makes the console show the UTF-8 text a command-line program writes and read what is typed
// as UTF-8, for as long as the program runs. Windows' console otherwise uses the OEM code
// page and turns every Turkish letter into something else; elsewhere nothing is needed.
void useUtf8Console();
