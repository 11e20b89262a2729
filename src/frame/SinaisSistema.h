#pragma once

// SIGTERM and SIGINT end the program the way closing the main window does,
// so the database is detached cleanly (the database engine would otherwise
// keep the signals for itself and the program would not end).
void encerra_com_sinais_do_sistema();
