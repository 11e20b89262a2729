#pragma once

// The management reports of the main window's "Relatórios" menu: receivables
// due (003) and received (004) in a period, the services of one technician in
// a period (006), the billing summary of a period (007) and the services of
// one client (008).
//
// Each menu procedure asks for what its report needs (the period in
// FrmSelecionaPeriodo, the technician or the client in the generic lookup);
// leaving either without a choice ends it quietly. It then prepares the main
// window's report control and runs it. The prepare step is apart, so that the
// same print-out can be made for a given period, technician or client.

#include <QString>

// The menu items' procedures.
void relatorio_contas_receber();
void relatorio_contas_recebidas();
void relatorio_extrato_servico_tecnico();
void relatorio_demonstrativo_faturamento();
void relatorio_servico_cliente();

// The launch sequences: reset, report file, formulas and record selection,
// for a period given as the period window hands it (dd/mm/yyyy) and the key
// chosen in the lookup. The report control is then ready to run.
void prepara_contas_receber(const QString &data_base, const QString &data_teto);
void prepara_contas_recebidas(const QString &data_base, const QString &data_teto);
void prepara_extrato_servico_tecnico(const QString &data_base, const QString &data_teto, int codigo_tecnico);
// Reads the three figures of the period; false when the database refused a
// query (the user has been told) and there is nothing to print.
bool prepara_demonstrativo_faturamento(const QString &data_base, const QString &data_teto);
void prepara_servico_cliente(int codigo_cliente);
