#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout) end the program as closing its
// windows would: every open window is closed as its close box closes it, the
// last opened first, so each runs its leaving step, and the program ends, at
// any moment, the start-up box included.
//
// The database client installs handlers of its own for some of these signals
// when it first attaches; call this again after an attach so that ours are
// the ones in place. Calling it more than once is harmless.
void encerra_com_sinais_do_sistema();

// What a signal does once the event loop sees it: the windows close and the
// program is told to end.
void encerra_por_sinal();
