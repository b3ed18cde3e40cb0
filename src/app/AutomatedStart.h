#pragma once
// Automated runs (benchmarks, whole-program tests) start the game their own way, each by an
// environment variable; a player's run sets neither.
class MOSysMain;

// Whether MIRAVELL_NEW_GAME is set.
bool NewGameAsked();
// MIRAVELL_NEW_GAME set: the scenario starts at once in the play screen from its first
// record, as the title's start button starts it, with no logo or title before it. True when
// it did.
bool StartNewGameIfAsked(MOSysMain& sys);

// MIRAVELL_STARTUP_REPORT set: once a presented frame shows the first letter of a message,
// one line goes to standard error:
//   first text shown <steady clock, us> us rss <VmRSS> kB hwm <VmHWM> kB
void WatchForFirstTextIfAsked(MOSysMain& sys);
