#pragma once

// The term text of a payment condition (condicao_pagto.cdescricao): the
// condition's terms in the order they were added, joined by " \ ". A term is
// a number of days after the closing date, written as it was typed ("30",
// "030"), or the word "Entrada" for a payment due on the closing date itself.
// The editor builds these texts and the instalment plan reads them, so both
// take their rules from here.

#include <QString>
#include <QStringList>

namespace condicao {

// Space, backslash, space.
inline const QString SeparadorPrazos = QStringLiteral(" \\ ");
// The term of a payment due on the closing date (0 days).
inline const QString PalavraEntrada = QStringLiteral("Entrada");
// The width of condicao_pagto.cdescricao.
constexpr int TamanhoMaximoPrazos = 100;

// The term for the days typed in the editor: "Entrada" when the text reads as
// the number 0 ("0", "00", "000"), the digits unchanged otherwise ("030"
// stays "030"); an empty text, or one that is not made of digits only, gives
// no term (the empty text).
QString termo_dos_dias(const QString &dias);

// The pieces of a term text split at " \ "; none for the empty text.
QStringList separa_prazos(const QString &prazos);

// The number of terms: the number of pieces; 0 for the empty text.
int conta_prazos(const QString &prazos);

// The text with `termo` added after the last term.
QString acrescenta_prazo(const QString &prazos, const QString &termo);

// The text without its last term; one term or none give the empty text.
QString remove_ultimo_prazo(const QString &prazos);

} // namespace condicao
