#include "FrmConsulta.h"

#include "Inicio.h"
#include "Rotinas.h"
#include "forms/Grid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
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
    const char16_t *nome;    // cTipoConsula, compared exactly
    const char16_t *legenda; // the window's caption and heading
    const char *consulta;    // one "?": the name filter
};

const Tipo Tipos[] = {
    {u"Cidades", u"Consulta de cidades cadastradas",
     "select ncodigo, cnome from cidade where cnome like ? escape '\\' order by ncodigo"},
    {u"Condições", u"Consulta de condições de pagto",
     "select ncodigo, cdescricao as cnome from condicao_pagto where cdescricao like ? escape '\\' order by ncodigo"},
    {u"Tecnicos", u"Consulta de técnicos",
     "select ncodigo, cfantasia as cnome from tecnico where cfantasia like ? escape '\\' order by ncodigo"},
    {u"Clientes", u"Consulta de clientes",
     "select ncodigo, cfantasia as cnome from cliente where cfantasia like ? escape '\\' and ncodigo > 1 "
     "order by ncodigo"},
};

const Tipo *tipo_conhecido(const QString &nome)
{
    for (const Tipo &t : Tipos)
        if (nome == QStringView(t.nome))
            return &t;
    return nullptr;
}

QIcon icone_pesquisa()
{
    const QIcon tema = QIcon::fromTheme(QStringLiteral("system-search"));
    if (!tema.isNull())
        return tema;
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
}

// The blue strip across the top: the search picture and the heading.
QWidget *cria_faixa(QWidget *pai, QLabel *&titulo)
{
    auto *faixa = new QWidget(pai);
    faixa->setAutoFillBackground(true);
    QPalette cores = faixa->palette();
    cores.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x9a));
    cores.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(cores);

    auto *linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(12, 8, 12, 8);
    auto *figura = new QLabel(faixa);
    figura->setPixmap(icone_pesquisa().pixmap(48, 48));
    linha->addWidget(figura);

    titulo = new QLabel(faixa);
    titulo->setObjectName(QStringLiteral("Label17"));
    QFont fonte = titulo->font();
    fonte.setPointSize(16);
    fonte.setBold(true);
    titulo->setFont(fonte);
    linha->addWidget(titulo, 1);
    return faixa;
}

} // namespace

FrmConsulta::FrmConsulta() : Form(QStringLiteral("FrmConsulta")) {}

void FrmConsulta::build(QWidget *w)
{
    w->setWindowTitle(QStringLiteral("Mirvanta"));
    auto *janela = new QVBoxLayout(w);
    janela->setContentsMargins(0, 0, 0, 0);
    janela->setSpacing(0);
    janela->setSizeConstraint(QLayout::SetFixedSize);
    janela->addWidget(cria_faixa(w, Label17));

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

    Grid1 = new Grid(w);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setMinimumRows(LinhasMinimas);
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
    // Room for the two columns and the scroll bar, and for the data rows of
    // the minimum list without scrolling.
    const int frame = 2 * Grid1->frameWidth();
    Grid1->setFixedSize(twips(2000 + 6900) + frame + Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                        Grid1->horizontalHeader()->sizeHint().height()
                            + (LinhasMinimas - 1) * Grid1->verticalHeader()->defaultSectionSize() + frame);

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
    if (const Tipo *t = tipo_conhecido(cTipoConsula))
        sql = data::SqlStatement(t->consulta, {padrao_contem(Text1->text())});
    carrega_grid();
    Command1->setEnabled(true);
}

void FrmConsulta::configura_grid()
{
    Grid1->clear();
    Grid1->setCols(2);
    Grid1->setTextMatrix(0, 0, QStringLiteral("Código"));
    Grid1->setTextMatrix(0, 1, QStringLiteral("Nome"));
    Grid1->setColWidth(0, 2000);
    Grid1->setColWidth(1, 6900);
    Grid1->setColAlignment(0, Qt::AlignHCenter | Qt::AlignTop);
    Grid1->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
}

// Fills the list from the query in `sql`: one row per result row, from row 1,
// at least the minimum of rows (the grid keeps that itself). A query the
// database refuses is reported and leaves the list empty.
void FrmConsulta::carrega_grid()
{
    Grid1->beginUpdate();
    configura_grid();
    bool aberto = false;
    try {
        rs.open(sql, conexao);
        aberto = true;
        Grid1->setRows(rs.recordCount() + 1);
        while (!rs.eof()) {
            const int linha = rs.absolutePosition();
            Grid1->setTextMatrix(linha, 0, rs.field(CodigoSql).toString());
            Grid1->setTextMatrix(linha, 1, rs.field(NomeSql).toString());
            rs.moveNext();
        }
        rs.close();
    } catch (const data::DbError &erro) {
        if (aberto)
            rs.close();
        configura_grid();
        Grid1->setRows(LinhasMinimas);
        Grid1->endUpdate();
        trata_erro(erro);
        return;
    }
    Grid1->endUpdate();
}

void FrmConsulta::aceita()
{
    m_devolucao.aceita(*this, Grid1->textMatrix(Grid1->row(), 0));
}
