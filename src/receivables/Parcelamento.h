#pragma once

// The instalment plan that the credit closing proposes: built from a payment
// condition's terms, the order's total and a base date into a grid of three
// columns (the label i/n, the due date, the value), and the sum of a money
// column of such a grid.

#include "data/Decimal.h"

#include <QString>

namespace forms {
class Grid;
}

// Fills rows 1 to n of `grade` with the plan: one row per term of `termos`
// (terms joined by "\", each a number of days after `data_base` or "Entrada",
// due today), each row the total divided by n, rounded to cents, no remainder
// carried; the whole text "A vista" is one row "1/1" due today with the whole
// total. The grid gets n + 1 rows. Terms that are empty, a term that is neither
// "Entrada" nor a number, a total that is no amount or a base date that is no
// date: "Os dados informados para o parcelamento estão incorretos!" (titled
// "Dovi") and the grid is left as it was.
void monta_parcelas(const QString &termos, const QString &total, const QString &data_base, forms::Grid *grade);

// The money amounts of column `coluna`, from row 1 down to the first empty cell.
data::Decimal soma_coluna_grid(const forms::Grid *grade, short coluna);
