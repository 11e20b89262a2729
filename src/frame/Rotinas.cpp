/*
 * Holds the rules for form fields and messages, plus the search conditions and report set-up that
 * several windows share. Field text passes through filtra_tecla while typed, formata_campo to
 * bring it into regional form, and formata_data_sql or formata_decimal_sql to become text free of
 * regional settings. Text that is not an amount leaves as TextoNaoNumerico, and trata_erro turns
 * it, like database errors, into a message box. Required fields are marked by a "tag" property of
 * "*", which verifica_obrigatorios checks. limpa_relatorio works on the main window's report
 * control, which the reports share, and so must run before a new report is set up.
 */
#include "Rotinas.h"

#include "Inicio.h"
#include "forms/MessageBox.h"
#include "locale/Regional.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

using namespace forms;

QStringList vetor;

namespace {

QString titulo() { return QString::fromUtf8(TituloAplicacao); }

bool digito(int keyAscii) { return keyAscii >= '0' && keyAscii <= '9'; }

// The window's text boxes: its line edits, but not the ones inside a combo
// box or a spin box (a date picker), which belong to those controls.
QList<QLineEdit *> caixas_de_texto(QWidget *janela)
{
    // The search goes through nested frames and follows the object tree, not the tab order. A null
    // window gives an empty list, so clearing does nothing and the required check passes.
    QList<QLineEdit *> caixas;
    if (!janela)
        return caixas;
    for (QLineEdit *caixa : janela->findChildren<QLineEdit *>()) {
        QWidget *pai = caixa->parentWidget();
        if (qobject_cast<QComboBox *>(pai) || qobject_cast<QAbstractSpinBox *>(pai))
            continue;
        caixas.append(caixa);
    }
    return caixas;
}

// An amount as the user types or pastes it: under the regional rules, or,
// pasted from elsewhere, with a point for its decimal separator ("1.23", "12.5")
// where the point cannot be the regional group separator.
bool le_valor(const QString &texto, data::Decimal *valor)
{
    // The regional reading comes first, so a point that is valid as a group separator keeps that
    // meaning.
    if (regional::readsAsCurrency(texto, valor))
        return true;
    // The second reading needs exactly one point and no comma: "12.5" is retried as "12,5", while
    // "1.2.3" is refused.
    if (texto.contains(u',') || texto.count(u'.') != 1)
        return false;
    QString virgula = texto;
    virgula.replace(u'.', u',');
    return regional::readsAsCurrency(virgula, valor);
}

void mostra_texto_do_erro(const QString &texto)
{
    msg::box(texto, msg::Buttons::Ok, msg::Icon::None, QString());
}

} // namespace

// A null control or one without the property gives empty text.
QString tag(const QObject *control) { return control ? control->property("tag").toString() : QString(); }

void define_tag(QObject *control, const QString &tag)
{
    // Qt keeps "tag" as a dynamic property, so any QObject can carry it without declaring it.
    if (control)
        control->setProperty("tag", tag);
}

void bloqueia_apostrofo(int &keyAscii)
{
    if (keyAscii == '\'')
        keyAscii = 0;
}

void filtra_tecla(QLineEdit *caixa, int tipo, int &keyAscii)
{
    // 8 is Backspace and passes for every type. Enter gets no such exception and is swallowed in
    // the three typed cases, so a window that acts on Enter must handle it before calling this.
    if (keyAscii == 8)
        return;
    switch (tipo) {
    case CampoData:
        if (!digito(keyAscii)) {
            // The slash goes in just before the digit that follows it: with "05" in the box,
            // typing 0 first makes "05/" and the digit then lands after it; at "05/03" the same
            // happens for the year. The cursor is moved to the end so that the digit follows the
            // slash.
            keyAscii = 0;
        } else if (caixa && (caixa->text().size() == 2 || caixa->text().size() == 5)) {
            caixa->setText(caixa->text() + u'/');
            caixa->setCursorPosition(int(caixa->text().size()));
        }
        break;
    // Only single characters are judged here; text such as "1,2,3" gets through and is dealt with
    // by formata_campo.
    case CampoDecimal:
        if (!digito(keyAscii) && keyAscii != ',')
            keyAscii = 0;
        break;
    case CampoInteiro:
        if (!digito(keyAscii))
            keyAscii = 0;
        break;
    default:
        break;
    }
}

void formata_campo(QLineEdit *caixa, int tipo)
{
    if (!caixa)
        return;
    const QString texto = caixa->text();
    QString novo = texto;
    switch (tipo) {
    case CampoData: {
        // Empty and unreadable text both end as an empty box; a readable date is rewritten in the
        // regional short form.
        QDate data;
        if (texto.isEmpty())
            novo.clear();
        else if (regional::readsAsDate(texto, &data))
            novo = regional::shortDate(data);
        else
            novo.clear();
        break;
    }
    case CampoDecimal: {
        // Text that is neither an amount nor a number, such as "abc", becomes a zero amount in
        // currency form.
        data::Decimal valor;
        if (le_valor(texto, &valor))
            novo = regional::currency(valor);
        else if (!regional::readsAsNumber(texto))
            novo = regional::currency(data::Decimal());
        // else: an amount too large for the program stays as typed, never
        // shown as zero; the save refuses it with its own message.
        break;
    }
    // Text that reads as a number stays exactly as typed; nothing is rounded or regrouped.
    case CampoInteiro:
        if (!regional::readsAsNumber(texto))
            novo.clear();
        break;
    default:
        break;
    }
    // setText moves the cursor and clears the undo history, so it is skipped when nothing changed.
    if (novo != texto)
        caixa->setText(novo);
}

// "05/03/2013" read as day, month, year gives "2013-03-05". Text that is not a date comes back
// unchanged, so the caller must have checked it if the result has to be a date.
QString formata_data_sql(const QString &data)
{
    if (data.isEmpty())
        return QString();
    QDate d;
    if (!regional::readsAsDate(data, &d))
        return data;
    return d.toString(u"yyyy-MM-dd");
}

namespace {
QString texto_nao_numerico(const QString &texto)
{
    // A number with more digits than an amount can hold is named as such.
    if (regional::readsAsNumber(texto))
        return QStringLiteral("O valor \"%1\" é grande demais.").arg(texto);
    return QStringLiteral("O texto \"%1\" não é um número.").arg(texto);
}
} // namespace

// The message is kept twice: as UTF-8 for what(), and as a QString that trata_erro shows without
// converting it back.
TextoNaoNumerico::TextoNaoNumerico(const QString &texto)
    : std::runtime_error(texto_nao_numerico(texto).toStdString()), m_text(texto_nao_numerico(texto))
{
}

// `numero` is also an output: on success it is rewritten as a plain regional number, and on a
// throw it keeps its text. The retry with a point that le_valor offers is not made here, so pasted
// text such as "12.5" should go through formata_campo first.
QString formata_decimal_sql(QString &numero)
{
    data::Decimal valor;
    if (!regional::readsAsCurrency(numero, &valor))
        throw TextoNaoNumerico(numero);
    numero = regional::number(valor);
    // The plain text comes from the exact value itself, so the point is right
    // whatever the regional settings are.
    return data::Value(valor).toString();
}

// Only text boxes are emptied; combo boxes and date pickers keep their values.
void limpa_campos(QWidget *janela)
{
    for (QLineEdit *caixa : caixas_de_texto(janela))
        caixa->setText(QString());
}

bool verifica_obrigatorios(QWidget *janela)
{
    for (QLineEdit *caixa : caixas_de_texto(janela)) {
        // Stops at the first empty required box, so the user gets one message however many are
        // missing. Blanks count as content, because the text is not trimmed.
        if (tag(caixa) == u"*" && caixa->text().isEmpty()) {
            msg::box(QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!"),
                     msg::Buttons::Ok, msg::Icon::Information, titulo());
            return false;
        }
    }
    return true;
}

void centraliza_form(QWidget *janela)
{
    if (!janela)
        return;
    QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    // A window not sized yet takes the size it will be shown with.
    if (!janela->isVisible() && !janela->testAttribute(Qt::WA_Resized))
        janela->adjustSize();
    // Uses the full screen and the window's size with its frame. Adding the screen's origin
    // matters with several monitors: on a 1920-wide screen that starts at x = 1920, an 800-wide
    // window goes to 1920 + (1920 - 800) / 2 = 2480.
    const QRect area = tela->geometry();
    const QSize externo = janela->frameGeometry().size();
    janela->move(area.x() + (area.width() - externo.width()) / 2,
                 area.y() + (area.height() - externo.height()) / 2);
}

void avisa(const QString &texto)
{
    msg::box(texto, msg::Buttons::Ok, msg::Icon::Information, titulo());
}

void registro_nao_localizado(QLineEdit *caixa)
{
    msg::box(QStringLiteral("Registro não localizado!"), msg::Buttons::Ok, msg::Icon::Information, titulo());
    if (!caixa)
        return;
    // The focus moves after the message box has closed, and the whole text is selected so that the
    // next key typed replaces it.
    caixa->setFocus(Qt::OtherFocusReason);
    caixa->setCursorPosition(0);
    caixa->setSelection(0, int(caixa->text().size()));
}

bool confirma_exclusao(const QString &artigo, const QString &nome)
{
    // Any answer other than Yes counts as a refusal.
    return msg::box(QStringLiteral("Confirma a exclusão ") + artigo + u' ' + nome + u'?', msg::Buttons::YesNo,
                    msg::Icon::None, titulo())
           == msg::Answer::Yes;
}

void trata_erro(const QString &texto)
{
    // The code follows the first "=" and runs to the next ":" or "=" or the
    // end, untrimmed.
    const qsizetype igual = texto.indexOf(u'=');
    // Without an "=" there is no code to look for, and the text is shown as it is.
    if (igual < 0) {
        mostra_texto_do_erro(texto);
        return;
    }
    qsizetype fim = igual + 1;
    while (fim < texto.size() && texto[fim] != u':' && texto[fim] != u'=')
        ++fim;
    // In "x=-803: y" the "=" is at 1 and the ":" at 6, which gives the four characters "-803". A
    // blank after the "=" would become part of the code, and none of the comparisons below would
    // match.
    const QString codigo = texto.mid(igual + 1, fim - igual - 1);

    // The readable message stands between two "{ini}" marks. If the second is missing, it runs to
    // the end of the text; if the first is missing, control falls through to the raw text at the
    // bottom.
    if (codigo == u"-836") {
        const QString marca = QStringLiteral("{ini}");
        const qsizetype inicio = texto.indexOf(marca);
        if (inicio >= 0) {
            const qsizetype de = inicio + marca.size();
            const qsizetype ate = texto.indexOf(marca, de);
            const QString mensagem = texto.mid(de, ate < 0 ? -1 : ate - de);
            msg::box(mensagem, msg::Buttons::Ok, msg::Icon::Information, QString());
            return;
        }
    } else if (codigo == u"-530") {
        msg::box(QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser "
                                "excluído!"),
                 msg::Buttons::Ok, msg::Icon::Information, titulo());
        return;
    } else if (codigo == u"-803") {
        msg::box(QStringLiteral("Este registro já existe. Por favor verifique!"), msg::Buttons::Ok,
                 msg::Icon::Information, titulo());
        return;
    }
    // Reached by codes without a message of their own and by -836 without its mark.
    mostra_texto_do_erro(texto);
}

void trata_erro(const data::DbError &erro) { trata_erro(erro.text()); }

void trata_erro(const std::exception &erro)
{
    // A handler that catches std::exception arrives here, and the casts recover the two types that
    // carry a QString. For the others what() is taken as UTF-8.
    if (const auto *banco = dynamic_cast<const data::DbError *>(&erro))
        trata_erro(banco->text());
    else if (const auto *numero = dynamic_cast<const TextoNaoNumerico *>(&erro))
        trata_erro(numero->text());
    else
        trata_erro(QString::fromUtf8(erro.what()));
}

QString proper_case(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    // Only white space starts a new word: "ANA-MARIA da silva" becomes "Ana-maria Da Silva".
    // Blanks are copied one for one.
    bool inicio = true;
    for (QChar c : texto) {
        if (c.isSpace()) {
            saida += c;
            inicio = true;
        } else {
            saida += inicio ? c.toUpper() : c.toLower();
            inicio = false;
        }
    }
    return saida;
}

data::Value padrao_contem(const QString &filtro)
{
    QString escapado;
    // The filter is recased first, so "ana" searches for "Ana". Wildcards typed by the user are
    // escaped to match themselves: "50%" becomes "%50\%%". The backslash must stay the same as the
    // escape character named in contem.
    for (QChar c : proper_case(filtro)) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escapado += u'\\';
        escapado += c;
    }
    return data::Value(u'%' + escapado + u'%');
}

void CondicoesPesquisa::contem(const QString &coluna, const QString &filtro)
{
    // An empty filter adds no condition, so it does not narrow the search.
    if (filtro.isEmpty())
        return;
    // The longest text a pattern can hold; a filter longer than that is
    // longer than any column, so it finds nothing.
    constexpr int PadraoMaximo = 8191;
    const data::Value padrao = padrao_contem(filtro);
    // The size is taken after escaping and includes the two outer "%", so a filter of 8189
    // ordinary characters still fits. The "1 = 0" condition has no placeholder, and therefore no
    // value is added for it.
    if (padrao.toString().size() > PadraoMaximo) {
        condicoes << QStringLiteral("1 = 0");
        return;
    }
    // `coluna` becomes part of the SQL text and must be a column name fixed in the program; the
    // filter travels as a bound value. The cast gives the parameter room for the whole pattern,
    // however short the column is.
    condicoes << QStringLiteral("%1 like cast(? as varchar(%2)) escape '\\'").arg(coluna).arg(PadraoMaximo);
    // Conditions and values grow together, which keeps each value in the position of its "?".
    valores << padrao;
}

QString CondicoesPesquisa::where() const
{
    // The leading blank lets the result be appended directly to a statement; with no conditions
    // the statement stays as it was.
    return condicoes.isEmpty() ? QString() : QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
}

// The report routines.
#include "FrmPrincipal.h"

#include <QDir>

void limpa_relatorio()
{
    report::ReportControl &cr = forms::instance<FrmPrincipal>().cr;
    cr.setting24 = 0;
    // Clears slots 0 to 9, because a report fills only some of them and would otherwise print with
    // formulas of the one before. `contador` is shared and is left at 10. The report file name is
    // not reset, so each report has to set it.
    for (contador = 0; contador <= 9; ++contador)
        cr.formulas[contador] = QString();
    cr.selectionFormula = QString();
}

QString arquivo_relatorio(int numero)
{
    // The number is padded to three digits, so 3 gives "relatorio/003.rpt". The path starts at the
    // program's folder and does not depend on the current directory.
    return QDir(pasta_programa()).filePath(QStringLiteral("relatorio/%1.rpt").arg(numero, 3, 10, QLatin1Char('0')));
}
