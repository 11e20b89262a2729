#include "FrmConsulta.h"

#include "Inicio.h"
#include "Janelas.h"
#include "Rotinas.h"
#include "forms/Grid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The list always has this many rows, the heading row included.
constexpr int LinhasMinimas = 18;

const QString CodigoSql = QStringLiteral("ncodigo");
const QString NomeSql = QStringLiteral("cnome");

struct Tipo
{
    const char16_t *nome;     // cTipoConsula, compared exactly
    const char16_t *legenda;  // the window's caption and heading
    const char *consulta;     // the list, before its conditions
    const char *coluna;       // the column the filter is matched in
    const char *fixa;         // a condition of the kind's own, or none
};

const Tipo Tipos[] = {
    {u"Cidades", u"Consulta de cidades cadastradas", "select ncodigo, cnome from cidade", "cnome", nullptr},
    {u"Condições", u"Consulta de condições de pagto", "select ncodigo, cdescricao as cnome from condicao_pagto",
     "cdescricao", nullptr},
    {u"Tecnicos", u"Consulta de técnicos", "select ncodigo, cfantasia as cnome from tecnico", "cfantasia", nullptr},
    {u"Clientes", u"Consulta de clientes", "select ncodigo, cfantasia as cnome from cliente", "cfantasia",
     "ncodigo > 1"},
};

const Tipo *tipo_conhecido(const QString &nome)
{
    for (const Tipo &t : Tipos)
        if (nome == QStringView(t.nome))
            return &t;
    return nullptr;
}

// The list: the code centred at the top of its cell, the name.
const QList<ColunaLista> Colunas = {
    {QStringLiteral("Código"), 2000, Qt::AlignHCenter | Qt::AlignTop, CodigoSql},
    {QStringLiteral("Nome"), 6900, Qt::AlignLeft | Qt::AlignVCenter, NomeSql},
};

} // namespace

FrmConsulta::FrmConsulta() : Form(QStringLiteral("FrmConsulta")) {}

void FrmConsulta::build(QWidget *w)
{
    w->setWindowTitle(QStringLiteral("Mirvanta"));
    auto *janela = new QVBoxLayout(w);
    janela->setContentsMargins(0, 0, 0, 0);
    janela->setSpacing(0);
    janela->setSizeConstraint(QLayout::SetFixedSize);
    // The blue strip across the top: the search picture and the heading.
    QWidget *faixa = cria_cabecalho(w, QString(), QStringLiteral("system-search"),
                                    QStyle::SP_FileDialogContentsView, EstiloCabecalho::azul());
    Label17 = faixa->findChild<QLabel *>(QStringLiteral("CabecalhoTexto"));
    Label17->setObjectName(QStringLiteral("Label17"));
    janela->addWidget(faixa);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setSpacing(8);
    janela->addLayout(corpo);

    Label1 = new QLabel(QStringLiteral("Entre com as inciais da palavra no campo abaixo e clique em procurar"), w);
    Label1->setObjectName(QStringLiteral("Label1"));
    corpo->addWidget(Label1);

    auto *filtro = new QHBoxLayout;
    Text1 = new QLineEdit(w);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFocusPolicy(Qt::ClickFocus); // reached with the mouse only
    Command1 = new QPushButton(QStringLiteral("Procurar"), w);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFocusPolicy(Qt::ClickFocus);
    filtro->addWidget(Text1, 1);
    filtro->addWidget(Command1);
    corpo->addLayout(filtro);

    QList<int> larguras;
    for (const ColunaLista &c : Colunas)
        larguras << c.largura;
    Grid1 = cria_lista(w, larguras, LinhasMinimas);
    corpo->addWidget(Grid1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    CmdOk = new QPushButton(QStringLiteral("&Aceitar"), w);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), w);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    CmdSair->setFocusPolicy(Qt::ClickFocus);
    botoes->addWidget(CmdOk);
    botoes->addWidget(CmdSair);
    corpo->addLayout(botoes);

    QWidget::setTabOrder(Grid1, CmdOk);

    configura_grid();

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(Command1, &QPushButton::clicked, this, &FrmConsulta::Command1_Click);
    connect(CmdOk, &QPushButton::clicked, this, &FrmConsulta::aceita);
    connect(CmdSair, &QPushButton::clicked, this, [this] { m_devolucao.sai(*this); });
    connect(Grid1, &Grid::doubleClicked, this, &FrmConsulta::aceita);
    onKeyPress(Grid1, [this](int &keyAscii) {
        if (keyAscii == key::Return) {
            keyAscii = 0;
            aceita();
        }
    });
}

void FrmConsulta::formLoad()
{
    centraliza_form(window());
    configura_grid();
    m_devolucao.abre(true);
    if (const Tipo *t = tipo_conhecido(cTipoConsula))
        window()->setWindowTitle(QString::fromUtf16(t->legenda));
    Label17->setText(window()->windowTitle());
    Command1_Click();
    Grid1->setFocus(Qt::OtherFocusReason);
}

void FrmConsulta::formUnload()
{
    m_devolucao.fecha();
}

void FrmConsulta::keyPress(int &keyAscii)
{
    bloqueia_apostrofo(keyAscii);
}

void FrmConsulta::Command1_Click()
{
    load();
    Command1->setEnabled(false);
    if (const Tipo *t = tipo_conhecido(cTipoConsula)) {
        CondicoesPesquisa condicoes;
        if (t->fixa)
            condicoes.fixa(QString::fromLatin1(t->fixa));
        condicoes.contem(QString::fromLatin1(t->coluna), Text1->text());
        sql = data::SqlStatement(QString::fromLatin1(t->consulta) + condicoes.where()
                                     + QStringLiteral(" order by ncodigo"),
                                 condicoes.valores);
    }
    carrega_grid();
    Command1->setEnabled(true);
}

void FrmConsulta::configura_grid()
{
    configura_lista(Grid1, Colunas);
}

// Fills the list from the query in `sql`: one row per result row, from row 1,
// at least the minimum of rows (the grid keeps that itself). A query the
// database refuses is reported and leaves the list empty.
void FrmConsulta::carrega_grid()
{
    preenche_lista(Grid1, sql, Colunas);
}

void FrmConsulta::aceita()
{
    m_devolucao.aceita(*this, Grid1->textMatrix(Grid1->row(), 0));
}
