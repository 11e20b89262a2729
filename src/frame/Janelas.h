#pragma once

#include "forms/Form.h"

// The pieces that the program's registration and search windows share: the
// white header strip, the frame around a window's body, the red asterisk of a
// required field, the "&Gravar" / "&Sair" bar, the keys they all treat alike
// (Enter as Tab, F5, F12 and F11 in a code box), and the reading of a record
// or of the code a new record will probably get.

#include <QColor>
#include <QList>
#include <QString>
#include <QStyle>
#include <functional>

class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace data {
class Recordset;
struct SqlStatement;
class Value;
}

namespace forms {
class Form;
class Grid;
}

// Enter in the program's data windows: swallowed; a focused button is pressed,
// anywhere else the focus moves to the next control in tab order, as Tab does.
// Any other key passes unchanged.
void avanca_com_enter(forms::Form &janela, int &keyAscii);

// F5 in a window: swallowed, and the focus goes to `alvo` ("&Gravar", "&Procurar").
// Any other key passes unchanged.
void foca_com_f5(int &keyCode, QWidget *alvo);

// The keys of a code box that names a record of another table: F12 runs
// `consulta` (the lookup), F11 runs `cadastro` (a new record); both are swallowed.
std::function<void(int &keyCode, Qt::KeyboardModifiers shift)>
teclas_de_consulta(std::function<void()> consulta, std::function<void()> cadastro);

// An icon of the desktop's theme (or its "-symbolic" form); `reserva`, one of the
// style's own pictures, where the theme has neither.
QIcon icone_tema(const QString &nome, QStyle::StandardPixmap reserva);

// The record a typed code names: digits alone (leading zeros allowed), within
// the range of a key. Any other text (empty, a sign, a blank, a letter, a
// number too big for a key) names no record and gives false.
bool le_codigo(const QString &texto, int &codigo);

// How a header strip looks: the registration and search windows' white strip
// with a small icon, or the generic lookup's blue one with a larger picture.
struct EstiloCabecalho
{
    QColor fundo = Qt::white;
    QColor letra = Qt::black;
    int icone = 32; // pixels
    static EstiloCabecalho azul() { return {QColor(0x1f, 0x4e, 0x9a), Qt::white, 48}; }
};

// The strip across the top of the registration and search windows: an icon
// from the desktop's theme and the header text (CabecalhoTexto) in large bold
// type. `reserva` is shown where the theme has no such icon.
QWidget *cria_cabecalho(QWidget *pai, const QString &texto, const QString &icone,
                        QStyle::StandardPixmap reserva = QStyle::SP_FileDialogContentsView,
                        const EstiloCabecalho &estilo = {});

// The frame of a window: the title "Mirvanta", a layout of fixed size with the
// header strip on top, and below it the body (margins of 10, `espacamento`
// between its rows), which is returned for the window's own controls.
QVBoxLayout *cria_moldura(QWidget *janela, const QString &cabecalho, const QString &icone,
                          QStyle::StandardPixmap reserva = QStyle::SP_FileDialogContentsView,
                          int espacamento = 10);

// The red "*" beside a required field.
QLabel *asterisco(QWidget *pai);

// A column of a window's list: its heading, width and alignment, and the
// query's column whose value it shows (as text, or through `formato`).
struct ColunaLista
{
    QString titulo;
    int largura = 1000;                           // twips
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QString campo;                                // the query's column written into it
    std::function<QString(const data::Value &)> formato = {}; // default: the value as text
};

// How a list column shows an amount: as money ("R$ 1.234,50").
QString formato_moeda(const data::Value &valor);
// How a list column shows a date or a moment: its day ("05/03/2013").
QString formato_data(const data::Value &valor);

// Empties every cell of the list (the rows stay) and writes the headings,
// widths and alignments of `colunas` into it.
void configura_lista(forms::Grid *lista, const QList<ColunaLista> &colunas);

// Lists the rows of `consulta` in `lista`, one a row from row 1 in the
// query's order, every column from its field; the rows come from the open
// cursor as the list shows them, so a long list opens as fast as a short one.
// A query the database refuses, or one that lacks a column's field, is
// reported: the list stays empty, with its minimum of rows, and false is returned.
bool preenche_lista(forms::Grid *lista, const data::SqlStatement &consulta, const QList<ColunaLista> &colunas);

// The list of a window (Grid1): one row a record, the whole row showing as
// the current one; as many columns as `larguras` gives, sized so that
// columns of these widths (twips) and `linhas` rows, the heading row
// included, show whole without scrolling; never fewer rows than `linhas`.
forms::Grid *cria_lista(QWidget *janela, const QList<int> &larguras, int linhas);
// The same, sized for the widths of `colunas`.
forms::Grid *cria_lista(QWidget *janela, const QList<ColunaLista> &colunas, int linhas);

// The bottom of a registration window: a sunken line across the body, then
// "&Gravar" (CmdOk) at the left and "&Sair" (CmdSair) at the right. Returns the
// row of buttons, where a window adds its own after "&Gravar".
QHBoxLayout *cria_barra_gravar(QWidget *janela, QVBoxLayout *corpo, QPushButton *&CmdOk, QPushButton *&CmdSair);

// A new record's probable code, the generator's next value, read by `previa`
// ("select gen_id(...,0) ...") into `box`. A refused read is reported and the
// box is left as it was: only the preview is missing, the record can still be saved.
void mostra_proximo_codigo(QLineEdit *box, const data::SqlStatement &previa);

// Opens `consulta` into `registros`; a refused query is reported, the result
// set is closed and false is returned.
bool abre_registro(data::Recordset &registros, const data::SqlStatement &consulta);

// Opens a registration window modally for a new record.
template<class T>
void abre_novo()
{
    T &janela = forms::instance<T>();
    janela.binclusao = true;
    janela.showModal();
}
