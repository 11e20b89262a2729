/*
 * Builds the dialog that records one settlement of an instalment and carries it out. The amount is
 * put into Text1 by the list that opens the window, but the instalment itself is not handed over:
 * CmdOk_Click reads it from the list's current row, so that row must stay current while the dialog
 * is up. The input is checked first, against the texts of the list, then everything is written in
 * one transaction. Only after the commit does the window close and the list reload; any refusal or
 * error leaves the dialog open with what was typed.
 */
#include "FrmBaixaContasReceber.h"

#include "FrmContasReceber.h"
#include "Recebimentos.h"
#include "data/Recordset.h"
#include "forms/DatePicker.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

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

// The values are the row numbers of Combo1, so they must keep the order in which build() adds its
// items.
enum Tipo { Integral, Parcial };

constexpr int TamanhoObs = 100;

} // namespace

FrmBaixaContasReceber::FrmBaixaContasReceber() : Form(QStringLiteral("FrmBaixaContasReceber")) {}

void FrmBaixaContasReceber::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Baixa de contas a receber"),
                               QStringLiteral("accessories-calculator"), QStyle::SP_DialogApplyButton);

    Combo1 = new QComboBox(window);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Integral"), QStringLiteral("Parcial")});

    Text1 = cria_caixa_valor(*this, window, QStringLiteral("Text1"), 20);

    DTPicker2 = new DatePicker(window);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));

    Combo2 = new QComboBox(window);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems(formas_pagamento());
    define_tag(Combo2, QStringLiteral("*"));

    Text2 = cria_nota(window, QStringLiteral("Text2"), TamanhoObs);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(8);
    campos->setVerticalSpacing(8);
    auto rotulo = [window, campos](int linha, const QString &texto, QWidget *controle) {
        auto *label = new QLabel(texto, window);
        label->setBuddy(controle);
        campos->addWidget(label, linha, 0);
    };
    rotulo(0, QStringLiteral("Tipo da baixa"), Combo1);
    campos->addWidget(Combo1, 0, 1, Qt::AlignLeft);
    rotulo(1, QStringLiteral("Valor"), Text1);
    auto *valor = new QHBoxLayout;
    valor->setSpacing(6);
    valor->addWidget(Text1);
    valor->addWidget(asterisco(window));
    valor->addSpacing(16);
    auto *rotuloData = new QLabel(QStringLiteral("Data da Baixa"), window);
    rotuloData->setBuddy(DTPicker2);
    valor->addWidget(rotuloData);
    valor->addWidget(DTPicker2);
    valor->addStretch(1);
    campos->addLayout(valor, 1, 1);
    rotulo(2, QStringLiteral("Forma Pagto"), Combo2);
    campos->addWidget(Combo2, 2, 1, Qt::AlignLeft);
    rotulo(3, QStringLiteral("Obs"), Text2);
    campos->addWidget(Text2, 3, 1);
    campos->setColumnMinimumWidth(1, twips(5600));
    corpo->addLayout(campos);

    cria_barra_gravar(window, corpo, CmdOk, CmdSair);

    const QList<QWidget *> ordem = {Combo1, Text1, DTPicker2, Combo2, Text2, CmdOk, CmdSair};
    // Each control is chained to the one before it, hence the start at 1. This has to follow
    // cria_barra_gravar, which supplies the two buttons at the end of the list.
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdOk, &QPushButton::clicked, this, &FrmBaixaContasReceber::CmdOk_Click);
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
}

// Sets the starting values of the date and both lists. Text1 is left out on purpose: the opening
// list fills it with the open amount, which a reset here could wipe out.
void FrmBaixaContasReceber::formLoad()
{
    centraliza_form(window());
    DTPicker2->setValue(QDate::currentDate());
    Combo1->setCurrentIndex(Integral);
    Combo2->setCurrentIndex(0);
    Combo1->setFocus(Qt::OtherFocusReason);
}

void FrmBaixaContasReceber::CmdOk_Click()
{
    if (!verifica_obrigatorios(window()))
        return;
    FrmContasReceber &lista = instance<FrmContasReceber>();
    // Column 0 of the list is the zero-width one that holds the instalment's key.
    const QString codigo = lista.linhaAtual(0);
    data::Decimal valor, aberto;
    if (!regional::readsAsCurrency(Text1->text(), &valor)) {
        // Nothing is thrown here; the exception object only carries the typed text to trata_erro.
        trata_erro(TextoNaoNumerico(Text1->text()));
        return;
    }
    // Only amounts below zero are refused, so a settlement of 0,00 goes through.
    if (valor < data::Decimal()) {
        avisa(QStringLiteral("O valor da baixa não pode ser negativo!"));
        return;
    }
    // Everything except the "Parcial" row counts as a full settlement, an empty selection (-1)
    // included.
    const bool integral = Combo1->currentIndex() != Parcial;
    // Column 7 is the open amount as the list shows it. With 100,00 open, a partial 99,99 passes
    // and 100,00 is refused, because paying all of it has to go through "Integral" to close the
    // instalment. An open amount that cannot be read is refused with the same message. A full
    // settlement skips this test.
    if (!integral && (!regional::readsAsCurrency(lista.linhaAtual(7), &aberto) || valor >= aberto)) {
        avisa(QStringLiteral("O valor da baixa parcial deve ser menor que o valor atual da parcela!"));
        return;
    }
    // Received on the chosen day, at the moment it is recorded.
    const QTime agora = QTime::currentTime();
    // The time is rebuilt from its parts to drop the milliseconds: 14:05:09.730 is recorded as
    // 14:05:09.
    const QDateTime quando(DTPicker2->value(), QTime(agora.hour(), agora.minute(), agora.second()));

    const int conta = codigo.toInt();
    try {
        // The instalment closed and its settlement written stand or fall together.
        data::Transaction transacao(conexao);
        // Looked up inside the transaction and before the first write, so leaving early for a
        // missing instalment has nothing to undo.
        const auto existe = conexao.query(
            data::SqlStatement(QStringLiteral("select ncodigo from conta_receber where ncodigo = ?"), {conta}));
        if (existe->rows.isEmpty()) {
            // Deleted at another workstation meanwhile: there is nothing to settle.
            registro_nao_localizado(nullptr);
            return;
        }
        // Only a full settlement sets npago; after a partial one the flag stays as it was and the
        // instalment remains pending.
        if (integral)
            conexao.execute(data::SqlStatement(QStringLiteral("update conta_receber set npago = 1 where ncodigo = ?"),
                                               {conta}));
        // The payment form travels as its row in formas_pagamento(), and qMax turns "nothing
        // selected" (-1) into the first row.
        insere_baixa(conta, valor, qMax(0, Combo2->currentIndex()), integral ? BaixaIntegral : BaixaParcial,
                     Text2->toPlainText(), quando);
        transacao.commit();
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    close();
    lista.mostra_dados();
}

void FrmBaixaContasReceber::keyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift)
    foca_com_f5(keyCode, CmdOk);
}

void FrmBaixaContasReceber::keyPress(int &keyAscii)
{
    // The filter comes first, so avanca_com_enter sees an apostrophe already turned into 0.
    bloqueia_apostrofo(keyAscii);
    avanca_com_enter(*this, keyAscii);
}
