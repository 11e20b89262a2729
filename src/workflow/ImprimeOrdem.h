#pragma once

// The printed service order (report 002): the order's header and items come
// from view_ordem, selected by the order's key; the program hands the report
// the footer line and the list of the order's due dates and values.

#include <QString>

// Asks "Deseja emitir a ordem de serviço?" and, on Yes, prints the order.
void imprime_ordem(int codigo_ordem);

// The launch sequence without the question: reset, report file, selection and
// the two formulas. The report control is then ready to run. False when the
// instalments could not be read (the user has been told).
bool prepara_ordem(int codigo_ordem);

