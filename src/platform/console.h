#pragma once

#include <cstdio>

namespace platform {

// The program's standard streams and the console or terminal behind them.
//
// On Windows the show is linked as a GUI program, so that started from Explorer it shows no
// console. Started from cmd or PowerShell, attachConsole() attaches it to theirs and reopens on
// it the standard streams that lead nowhere; a stream redirected to a file or pipe is kept. Those
// shells do not wait for a GUI program: its output follows their next prompt unless it is
// started with `start /wait` or piped. Elsewhere, and for a console program, there is nothing to
// attach. Called first thing in main.
void attachConsole();

// Whether the output stream is a terminal that takes a line rewritten in place ("\r", "ESC[K"). On
// Windows: a console, with its control sequences turned on by attachConsole().
bool isTerminal(std::FILE* stream);

// Called with main's exit status as main returns, and returns it. On Windows, a failed run of
// a program that had no console and whose standard error led nowhere shows what it wrote there
// in a message box, so that an error of a program started from Explorer is seen. Elsewhere it
// does nothing.
int finishConsole(int status);

}  // namespace platform
