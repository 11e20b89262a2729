/*
 * Helpers for windows that take payments: they build the boxes for amounts and notes, and write
 * the settlement row. cria_caixa_valor and cria_nota each make a widget and pass it to smaller
 * helpers, which attach their behaviour through an event filter or signal connections. Those hooks
 * end with the widget, so a caller has nothing to keep or disconnect. insere_baixa stands apart:
 * it touches no widget and runs a single statement on the shared connection.
 */
#include "Recebimentos.h"

#include "data/Recordset.h"
#include "forms/Form.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <memory>

// Stored rows hold only the position, so a new form goes at the end; reordering would relabel old
// payments.
QStringList formas_pagamento()
{
    return {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartão de crédito"),
            QStringLiteral("Cartão de débito"), QStringLiteral("Outros")};
}

void destaca(QLineEdit *caixa)
{
    QPalette cores = caixa->palette();
    cores.setColor(QPalette::Base, QColor(255, 255, 128));
    // Set together with the yellow, because a theme with light text would be unreadable on it.
    cores.setColor(QPalette::Text, Qt::black);
    caixa->setPalette(cores);
    QFont fonte = caixa->font();
    fonte.setBold(true);
    caixa->setFont(fonte);
}

namespace {

// The box is its parent and deletes it. The filter only watches: returning false lets the focus
// event reach the box as usual.
class SelecionaAoFocar : public QObject
{
public:
    explicit SelecionaAoFocar(QLineEdit *caixa) : QObject(caixa), m_caixa(caixa) { caixa->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the focus has come: a click places the caret first, and the selection comes after it.
        if (watched == m_caixa && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_caixa, [c = m_caixa] {
                // The focus may have moved on before the timer fires.
                if (c->hasFocus())
                    c->selectAll();
            });
        return false;
    }

private:
    QLineEdit *m_caixa;
};

} // namespace

void seleciona_ao_focar(QLineEdit *caixa)
{
    new SelecionaAoFocar(caixa);
}

void limita_tamanho(QPlainTextEdit *caixa, int tamanho)
{
    // As a one-line box's maximum length does: of what was just typed or
    // pasted, only what still fits is kept.
    struct Mudanca
    {
        int posicao = 0;
        int incluidos = 0;
    };
    // Shared by the two handlers and alive after this function returns. contentsChange comes
    // before textChanged, so the second handler reads the position of the very change it has to
    // trim.
    auto mudanca = std::make_shared<Mudanca>();
    QTextDocument *texto = caixa->document();
    QObject::connect(texto, &QTextDocument::contentsChange, caixa, [mudanca](int posicao, int, int incluidos) {
        mudanca->posicao = posicao;
        mudanca->incluidos = incluidos;
    });
    QObject::connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, tamanho, mudanca] {
        const int demais = int(caixa->toPlainText().size()) - tamanho;
        if (demais <= 0)
            return;
        const int fim = mudanca->posicao + mudanca->incluidos;
        // With a limit of 10, pasting 5 characters at position 3 of an 8-character text gives 13:
        // demais is 3, fim 8, inicio 5, so the last 3 pasted go. qMax keeps the cut from reaching
        // text that stood before the insertion.
        const int inicio = qMax(mudanca->posicao, fim - demais);
        QTextCursor cursor(caixa->document());
        cursor.setPosition(inicio);
        cursor.setPosition(fim, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // Whatever still does not fit (a change larger than its own insertion) goes from the end.
        const QString resto = caixa->toPlainText();
        if (resto.size() > tamanho)
            caixa->setPlainText(resto.left(tamanho));
        QTextCursor caret = caixa->textCursor();
        // The text may have been shortened from the end, so the caret is held within it.
        caret.setPosition(qMin(inicio, int(caixa->toPlainText().size())));
        caixa->setTextCursor(caret);
    });
}

QPlainTextEdit *cria_nota(QWidget *janela, const QString &nome, int tamanho)
{
    auto *caixa = new QPlainTextEdit(janela);
    caixa->setObjectName(nome);
    caixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    caixa->setTabChangesFocus(true);
    caixa->setFixedHeight(caixa->fontMetrics().lineSpacing() * 3 + 12);
    limita_tamanho(caixa, tamanho);
    return caixa;
}

QLineEdit *cria_caixa_valor(forms::Form &form, QWidget *janela, const QString &nome, int tamanho)
{
    auto *caixa = new QLineEdit(janela);
    caixa->setObjectName(nome);
    caixa->setMaxLength(tamanho);
    caixa->setFixedWidth(forms::twips(2200));
    define_tag(caixa, QStringLiteral("*"));
    destaca(caixa);
    seleciona_ao_focar(caixa);
    form.onKeyPress(caixa, [caixa](int &k) { filtra_tecla(caixa, CampoDecimal, k); });
    form.onValidate(caixa, [caixa](bool &) { formata_campo(caixa, CampoDecimal); });
    return caixa;
}

void insere_baixa(int conta, data::Decimal valor, int forma, QChar tipo, const QString &obs, const QDateTime &quando)
{
    // Values bind by position. The two literal zeros stand between forma and tipo, so a new column
    // needs its place in both lists.
    conexao.execute(data::SqlStatement(
        QStringLiteral("insert into baixa_conta_receber (nconta_receber, nvalor_baixa, nforma_pagto, ndesconto, "
                       "nacrescimo, ctipo_baixa, cobs, ddata_baixa) values (?, ?, ?, 0, 0, ?, ?, ?)"),
        {conta, valor, forma, QString(tipo), obs, quando}));
}
