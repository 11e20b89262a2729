#pragma once

#include <QString>

// Check digits of the Brazilian taxpayer numbers, on the text exactly as the
// document box holds it (nothing trimmed; a character that is not a digit
// counts as 0). The client and technician windows share these.

// An 11-character CPF with both modulus-11 check digits right.
bool FU_ValidaCPF(const QString &CPF);
// A 14-character CNPJ with both modulus-11 check digits right, or an
// 8-character CNPJ root with its modulus-10 check digit right; in both cases
// the text must begin with a number greater than zero.
bool FU_ValidaCNPJ(const QString &CNPJ);
