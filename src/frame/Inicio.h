#pragma once

// Start-up and the state that every window shares.

#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/SqlStatement.h"

#include <QString>

extern data::Connection conexao;   // the one connection
extern data::Recordset rs;         // first shared result set
extern data::Recordset rs2;        // second, for a query while rs is open
extern data::SqlStatement sql;     // the statement being built, with its bound values
extern int codigo_consulta;        // key picked in a lookup; 0 = nothing picked
extern int contador;               // scratch loop counter
extern QString nome_empresa;       // the shop's trade name
extern QString rodape;             // the footer line of every report

inline constexpr const char *TituloAplicacao = "Quendra - Tivarel";

// Starts the program: reads path.txt, connects, shows the main window.
// Returns false when start-up failed (the user has been told and nothing stays open).
bool Main();
// Waits for the attachment that Main() started while the main window is
// built, and throws its failure. Returns false when none was pending.
bool aguarda_conexao();
// Waits for the reading of the shop's record that follows that attachment,
// and throws its failure. Returns false when none was pending.
bool aguarda_estabelecimento();

// The folder of the executable, where path.txt and the report files live.
QString pasta_programa();
// Lets a test start the program from another folder.
void define_pasta_programa(const QString &folder);

// Ends the program at once, without any window's closing handlers.
void encerra_programa();
// Closes the connection at the very end of the run.
void encerra_conexao();
