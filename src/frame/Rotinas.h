#pragma once

// The shared routines that every window calls: key filters, field formatting,
// values for statements, the required-field check, centring, the usual
// questions and messages, and the translation of database errors.
//
// The apostrophe filter keeps apostrophes out of the boxes as the users are
// used to, but nothing rests on it: every value reaches the database bound as
// a parameter.

#include "data/DbError.h"
#include "data/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

class QLineEdit;
class QObject;
class QWidget;

// Scratch list for a text split at a separator; it means nothing from one
// routine to the next.
extern QStringList vetor;

// Kinds of field for filtra_tecla and formata_campo.
inline constexpr int CampoData = 1;    // date, dd/mm/yyyy
inline constexpr int CampoDecimal = 2; // money (formata_campo) or decimal (filtra_tecla)
inline constexpr int CampoInteiro = 3; // whole number

// The tag of a control (a text box with tag "*" is required).
QString tag(const QObject *control);
void define_tag(QObject *control, const QString &tag);

// The apostrophe (39) becomes 0, so the key is discarded.
void bloqueia_apostrofo(int &keyAscii);

// Discards (sets to 0) every key that the kind does not allow; backspace (8)
// always passes. Date: digits only, and a digit typed while the box holds
// exactly 2 or 5 characters first appends "/" and puts the caret at the end.
// Decimal: digits and ",". Whole number: digits.
void filtra_tecla(QLineEdit *caixa, int tipo, int &keyAscii);

// Normalises the box's text as the focus leaves it. Date: a date becomes
// dd/mm/yyyy, anything else empty. Money: an amount becomes its currency text
// (a pasted "1.23", whose point can only be a decimal point, is 1,23), a
// number too large for an amount stays as typed, anything else (the empty text
// too) "R$ 0,00". Whole number: what does not read as a number becomes empty.
void formata_campo(QLineEdit *caixa, int tipo);

// "dd/mm/yyyy" to "yyyy-mm-dd"; the empty text stays empty, and a text that is
// no date is returned unchanged (the database then refuses it).
QString formata_data_sql(const QString &data);

// Thrown for a text that is not a number where one is needed (or a number
// too large for an amount).
class TextoNaoNumerico : public std::runtime_error
{
public:
    explicit TextoNaoNumerico(const QString &texto);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// An amount as the user sees it ("R$ 1.234,50", "1.234,5", "10") as a plain
// decimal with a point and no trailing zeros ("1234.5"). The argument is
// rewritten as the amount in the regional form without symbol or groups
// ("1234,5"). A text that is not a number, the empty text included, throws
// TextoNaoNumerico and leaves the argument as it was.
QString formata_decimal_sql(QString &numero);

// Empties every text box of the window, wherever it stands (hidden and
// disabled ones too); each change raises the box's change signal.
void limpa_campos(QWidget *janela);

// True when every text box tagged "*" holds some text; otherwise shows the
// one message and returns false. Hidden and disabled boxes count too.
bool verifica_obrigatorios(QWidget *janela);

// Puts the window in the middle of the screen (outer size), before it is shown.
void centraliza_form(QWidget *janela);

// "Registro não localizado!", then the focus back into the box with its whole
// text selected. Refusing the validation is the caller's part.
void registro_nao_localizado(QLineEdit *caixa);

// Asks "Confirma a exclusão <artigo> <nome>?"; true only for Yes.
bool confirma_exclusao(const QString &artigo, const QString &nome);

// Shows the message for a refused statement, read from the error's text:
// -836 the database's own message between the first two "{ini}", -530 and
// -803 their fixed messages, anything else the text unchanged.
void trata_erro(const QString &texto);
void trata_erro(const data::DbError &erro);
void trata_erro(const std::exception &erro);

// Proper case: the first letter of every word upper case, every other letter
// lower case. Words are separated by blanks.
QString proper_case(const QString &texto);

// The bound value for "column like ? escape '\'" that finds the filter,
// proper-cased, anywhere in the column; an empty filter finds every text.
data::Value padrao_contem(const QString &filtro);

// A message box with the information icon, OK and the program's title ("Informe o cliente!").
void avisa(const QString &texto);

// The conditions of a search window's query, every typed value bound.
struct CondicoesPesquisa
{
    QStringList condicoes;
    QList<data::Value> valores;

    // A fixed condition of the window's own ("cliente.ncodigo > 1"), never typed text.
    void fixa(const QString &condicao) { condicoes << condicao; }
    // The text filter `filtro`, proper-cased, anywhere in `coluna`; an empty
    // filter adds nothing, so every row is listed. The pattern is bound as a
    // long text, so a filter as long as its column still finds it.
    void contem(const QString &coluna, const QString &filtro);
    // " where " and the conditions joined by "and"; empty when there are none.
    QString where() const;
};

// Resets the main window's report control before a print-out: its setting 24
// to 0, formulas 0 to 9 and the record selection empty, so that no report
// inherits them from the one before.
void limpa_relatorio();

// The file of report number `numero` (1 to 8): relatorio/002.rpt, say, in the program folder.
QString arquivo_relatorio(int numero);
