#pragma once
// Process-wide services: the application title, fatal errors and the end of the program (here);
// the clock, the random generator, TList and text helpers in the headers beside this one.
#include <string>
#include <vector>

// The application and window title.
extern std::string AppTitle;

// Everything the game writes to standard output and standard error goes through these two.
// The texts may carry any file's or script's bytes (an NPC's name, a path): every control
// character (ESC, BEL, CR, DEL, C1 codes such as 0x9B, raw or in their UTF-8 form) and every
// byte that is not part of well-formed UTF-8 is written as \xHH, so that none reaches a
// terminal as a control; printable ASCII and UTF-8 characters from U+00A0 up stay as they
// are. A reader that has gone away drops the lines.
//
// Writes the text as one line to standard error, and after it each of `indented` on a line
// of its own behind a tab, at once. The tabs and line ends are the function's own: the
// text's own are escaped too.
void WriteError(const std::string& text, const std::vector<std::string>& indented = {});
// Writes the text and a line end to standard output, at once: a script's print. The text's
// own tabs and line ends stay as they are.
void WriteOutput(const std::string& text);
// Writes the message to standard error, with `indented` as WriteError writes it, and ends the
// process with exit status -1, closing the display and audio first.
[[noreturn]] void RuntimeError(const std::string& message,
                               const std::vector<std::string>& indented = {});
// Ends the process with exit status -1, closing the display and audio first: the end of a
// fatal error that has been said.
[[noreturn]] void EndFailed();
// Ends the process with exit status 0, closing the display and audio first.
[[noreturn]] void End();

// The program's own way out, run when a signal ends the program: SIGTERM, SIGHUP, or a SIGINT
// while the terminate request of an earlier one is unanswered. Without one (null), End() is
// run; a handler that returns leaves the program running with the signals cleared.
void SetQuitHandler(void (*handler)());
// The terminate request has been answered (the exit question said "No"): the next SIGINT
// asks again instead of ending the program.
void AnswerTerminateRequest();
// True when a signal has come that ends the program (SIGTERM, SIGHUP, or a SIGINT while the
// terminate request of an earlier one is unanswered): long work that takes no events, such
// as a running script, can say where it was, then act with EndBySignal. A first SIGINT is
// left for the event pump to ask about.
bool TerminationDue();
// Acts on the signals that TerminationDue reported, as the event pump would: the quit handler
// runs (End() without one). What is acted on is what was checked, with any signal that came
// since: nothing ends the program between the check and what the long work says after it.
void EndBySignal();

// True once for a first SIGINT that waits for the event pump: long work that takes no events
// can say that it is waiting and that a second one ends the program.
bool TakeInterruptNotice();

// Brings the platform modules up (timers, events, audio drivers, the signals' handlers; SIGPIPE
// is set aside). Idempotent.
void PlatformInit();
