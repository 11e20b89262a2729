/*
 * Asks for a start and an end date and hands them back as text in two strings on the form object,
 * which the opener reads once the window has closed. Loading empties both strings and sets both
 * pickers to today; only Ok fills the strings, so leaving by another route gives back empty ones.
 * Keys pass through a shared helper, so Enter can move through the fields.
 */
#include "FrmSelecionaPeriodo.h"

#include "Janelas.h"
#include "Rotinas.h"
#include "forms/DatePicker.h"
#include "locale/Regional.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmSelecionaPeriodo::FrmSelecionaPeriodo() : Form(QStringLiteral("FrmSelecionaPeriodo")) {}

void FrmSelecionaPeriodo::build(QWidget *w)
{
    w->setWindowTitle(QStringLiteral("Mirvanta"));
    auto *janela = new QVBoxLayout(w);
    // The window keeps the size its layout asks for, so the user cannot resize it.
    janela->setSizeConstraint(QLayout::SetFixedSize);
    janela->setContentsMargins(12, 12, 12, 12);
    janela->setSpacing(10);

    Frame1 = new QGroupBox(w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *quadro = new QHBoxLayout(Frame1);
    quadro->setContentsMargins(12, 12, 12, 12);
    quadro->setSpacing(8);
    Label1 = new QLabel(QStringLiteral("Período de:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    DTPicker1 = new forms::DatePicker(Frame1);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2 = new forms::DatePicker(Frame1);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    for (forms::DatePicker *p : {DTPicker1, DTPicker2})
        p->setMinimumWidth(forms::twips(1700));
    quadro->addWidget(Label1);
    quadro->addWidget(DTPicker1);
    quadro->addWidget(new QLabel(QStringLiteral("a"), Frame1));
    quadro->addWidget(DTPicker2);
    janela->addWidget(Frame1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Command1 = new QPushButton(QStringLiteral("Ok"), w);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancelar"), w);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2}) {
        b->setMinimumWidth(forms::twips(1200));
        // Enter belongs to the window's own handling (next field, or the focused button).
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    janela->addLayout(botoes);

    // Each call links one pair, so the calls together form the chain from first date to second,
    // then Ok, then Cancelar.
    QWidget::setTabOrder(DTPicker1, DTPicker2);
    QWidget::setTabOrder(DTPicker2, Command1);
    QWidget::setTabOrder(Command1, Command2);

    setKeyPreview(true);
    setCancelButton(Command2);
    connect(Command1, &QPushButton::clicked, this, &FrmSelecionaPeriodo::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSelecionaPeriodo::Command2_Click);
}

void FrmSelecionaPeriodo::formLoad()
{
    // Read once, so both pickers get the same day even if midnight passes between the two calls.
    const QDate hoje = QDate::currentDate();
    DTPicker1->setValue(hoje);
    DTPicker2->setValue(hoje);
    // Drops a period left from an earlier showing of this object, which would otherwise look
    // confirmed.
    data_base.clear();
    data_teto.clear();
    centraliza_form(window());
    DTPicker1->setFocus(Qt::OtherFocusReason);
}

void FrmSelecionaPeriodo::keyPress(int &keyAscii)
{
    avanca_com_enter(*this, keyAscii);
}

void FrmSelecionaPeriodo::Command1_Click()
{
    // Copied before close(), while the pickers are still there to read; 5 March 2024 becomes
    // 05/03/2024.
    data_base = regional::shortDate(DTPicker1->value());
    data_teto = regional::shortDate(DTPicker2->value());
    close();
}

void FrmSelecionaPeriodo::Command2_Click()
{
    data_base.clear();
    data_teto.clear();
    close();
}
