/*
 * Records a cash order as paid: one instalment and its settlement are inserted together, and only
 * then may the window close. The flag m_gravado carries that rule: formLoad resets it,
 * Command6_Click sets it after the commit, and queryUnload answers with it. The order's number and
 * total are read from the order window's boxes, which must therefore still show the order being
 * closed.
 */
#include "FrmPagamentoDaVenda.h"

#include "Recebimentos.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "workflow/FrmOrdem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

constexpr int TamanhoObs = 100;

// Returns the order window's own box and not a copy of its text, so each use reads the current
// content.
QLineEdit *caixaDaOrdem(const char *nome)
{
    return instance<FrmOrdem>().control<QLineEdit>(QString::fromLatin1(nome));
}

} // namespace

FrmPagamentoDaVenda::FrmPagamentoDaVenda() : Form(QStringLiteral("FrmPagamentoDaVenda")) {}

QWidget *FrmPagamentoDaVenda::createWindow(QWidget *parent)
{
    // The flags are replaced before the window is shown, because Qt hides a visible widget when
    // its flags change. With the customize hint only the listed decorations are asked for, here
    // the title bar.
    QWidget *w = Form::createWindow(parent);
    // No close box: leaving without recording the payment would leave the order without its instalment.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    return w;
}

void FrmPagamentoDaVenda::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Fechamento da ordem"), QStringLiteral("accessories-calculator"),
                               QStyle::SP_DialogApplyButton);

    Combo1 = new QComboBox(window);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Only the position is stored: the same forms of payment as the settlements'.
    Combo1->addItems({QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartão de Crédito"),
                      QStringLiteral("Cartão de Débito"), QStringLiteral("Outros")});

    Text3 = new QLineEdit(window);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setMaxLength(50);

    Text4 = cria_nota(window, QStringLiteral("Text4"), TamanhoObs);
    Text2 = cria_caixa_valor(*this, window, QStringLiteral("Text2"), 50);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(8);
    // The lambda compares with the member Text4, so the note has to exist before the first label
    // is made. Its label sits at the top because the note is taller than one line.
    auto rotulo = [this, window, campos](int linha, const QString &texto, QWidget *controle) {
        auto *label = new QLabel(texto, window);
        label->setBuddy(controle);
        campos->addWidget(label, linha, 0, controle == Text4 ? Qt::AlignTop : Qt::Alignment());
    };
    rotulo(0, QStringLiteral("Forma de pagamento"), Combo1);
    campos->addWidget(Combo1, 0, 1, Qt::AlignLeft);
    rotulo(1, QStringLiteral("Número docto"), Text3);
    campos->addWidget(Text3, 1, 1);
    rotulo(2, QStringLiteral("Obs"), Text4);
    campos->addWidget(Text4, 2, 1);
    rotulo(3, QStringLiteral("Valor pago"), Text2);
    auto *valor = new QHBoxLayout;
    valor->setSpacing(6);
    valor->addWidget(Text2);
    valor->addWidget(asterisco(window));
    valor->addStretch(1);
    campos->addLayout(valor, 3, 1);
    campos->setColumnMinimumWidth(1, twips(5000));
    corpo->addLayout(campos);

    Command6 = new QPushButton(QStringLiteral("&Gravar"), window);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setMinimumWidth(twips(1400));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(Command6);
    corpo->addLayout(botoes);

    const QList<QWidget *> ordem = {Combo1, Text3, Text4, Text2, Command6};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    // No cancel button is named here, unlike in the other windows, so Esc has no button to press.
    setKeyPreview(true);
    connect(Command6, &QPushButton::clicked, this, &FrmPagamentoDaVenda::Command6_Click);
}

void FrmPagamentoDaVenda::formLoad()
{
    // Has to be reset at each load: left true from an earlier order, it would let the window close
    // with nothing recorded.
    m_gravado = false;
    centraliza_form(window());
    limpa_campos(window());
    Text4->clear();
    Combo1->setCurrentIndex(0);
    // Proposes the order's total as the amount paid. It is copied after the fields are cleared, or
    // the clearing would wipe it.
    Text2->setText(caixaDaOrdem("Text9")->text());
    Combo1->setFocus(Qt::OtherFocusReason);
}

bool FrmPagamentoDaVenda::queryUnload()
{
    // False refuses the closing, whichever way it was asked for.
    return m_gravado;
}

void FrmPagamentoDaVenda::Command6_Click()
{
    if (!verifica_obrigatorios(window()))
        return;
    // What was typed is read as the box shows it once it is left.
    formata_campo(Text2, CampoDecimal);
    data::Decimal pago, total;
    regional::readsAsCurrency(Text2->text(), &pago);
    int ordem = 0;
    // An unreadable order number or total ends here, before any row is written, and the window
    // stays open.
    if (!le_codigo(caixaDaOrdem("Text1")->text(), ordem) || !regional::readsAsCurrency(caixaDaOrdem("Text9")->text(), &total)) {
        trata_erro(TextoNaoNumerico(caixaDaOrdem("Text9")->text()));
        return;
    }
    // The date is taken once, so the due date and the settlement date agree even if midnight
    // passes between the two inserts.
    const QDate hoje = QDate::currentDate();
    try {
        // The instalment and its settlement stand or fall together.
        data::Transaction transacao(conexao);
        // The insert returns the new instalment's key, which the settlement needs. The instalment
        // is written as already paid, npago 1, for the order's total.
        const int conta = int(conexao
                                  .executeReturning(data::SqlStatement(
                                      "insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento, "
                                      "nreservado) values (?, '1/1', ?, 1, ?, 0) returning ncodigo",
                                      {ordem, total, hoje}))
                                  .toInt());
        // The settlement takes the amount typed, which may differ from the total: an order of
        // 100.00 paid with 90.00 gives an instalment of 100.00 with a full settlement of 90.00. A
        // combo with no selection reports -1, which qMax turns into position 0.
        insere_baixa(conta, pago, qMax(0, Combo1->currentIndex()), BaixaIntegral, Text4->toPlainText(),
                     QDateTime(hoje, QTime(0, 0)));
        transacao.commit();
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    // Must be set before close(), which is refused while the flag is false. After a database error
    // it stays false and the data can be saved again.
    m_gravado = true;
    close();
}

void FrmPagamentoDaVenda::keyPress(int &keyAscii)
{
    // The apostrophe filter sees the key first; avanca_com_enter then receives whatever it left in
    // keyAscii.
    bloqueia_apostrofo(keyAscii);
    avanca_com_enter(*this, keyAscii);
}
