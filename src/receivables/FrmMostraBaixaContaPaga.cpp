#include "FrmMostraBaixaContaPaga.h"

#include "FrmContasReceber.h"
#include "FrmContasRecebidas.h"
#include "Recebimentos.h"
#include "data/Recordset.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

constexpr int LinhasMinimas = 10;

struct Coluna
{
    const char16_t *titulo;
    int largura;
    Qt::Alignment alinhamento;
};

const Coluna Colunas[] = {
    {u"", 0, Qt::AlignCenter},
    {u"Data da baixa", 1500, Qt::AlignCenter},
    {u"Descontos", 1000, Qt::AlignCenter},
    {u"Acréscimos", 1100, Qt::AlignCenter},
    {u"Valor da baixa", 1500, Qt::AlignCenter},
    {u"Tipo da baixa", 1500, Qt::AlignCenter},
    {u"Forma de pagto", 2000, Qt::AlignLeft | Qt::AlignVCenter},
    {u"Obs", 2300, Qt::AlignLeft | Qt::AlignVCenter},
};

} // namespace

FrmMostraBaixaContaPaga::FrmMostraBaixaContaPaga() : Form(QStringLiteral("FrmMostraBaixaContaPaga")) {}

void FrmMostraBaixaContaPaga::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Baixas"), QStringLiteral("view-list-details"),
                               QStyle::SP_FileDialogListView, 8);

    QList<int> larguras;
    for (const Coluna &c : Colunas)
        larguras << c.largura;
    Grid1 = cria_lista(window, larguras, LinhasMinimas);
    corpo->addWidget(Grid1);

    // The names of the forms of payment, by their stored position.
    Combo1 = new QComboBox(window);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(formas_pagamento());
    Combo1->hide();

    auto *linha = new QFrame(window);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    corpo->addWidget(linha);

    CmdExcluir = new QPushButton(QStringLiteral("&Excluir"), window);
    CmdExcluir->setObjectName(QStringLiteral("CmdExcluir"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), window);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    for (QPushButton *b : {CmdExcluir, CmdSair})
        b->setMinimumWidth(twips(1400));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(CmdExcluir);
    botoes->addStretch(1);
    botoes->addWidget(CmdSair);
    corpo->addLayout(botoes);

    QWidget::setTabOrder(CmdSair, CmdExcluir);
    QWidget::setTabOrder(CmdExcluir, Grid1);

    setKeyPreview(true);
    setCancelButton(CmdSair);
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
    connect(CmdExcluir, &QPushButton::clicked, this, &FrmMostraBaixaContaPaga::CmdExcluir_Click);
}

void FrmMostraBaixaContaPaga::formLoad()
{
    centraliza_form(window());
    carrega();
    CmdSair->setFocus(Qt::OtherFocusReason);
}

// The settlements of the instalment that is current in the list named by ctipo_conta.
void FrmMostraBaixaContaPaga::carrega()
{
    Grid1->beginUpdate();
    Grid1->clear();
    Grid1->setRows(LinhasMinimas);
    for (int c = 0; c < int(std::size(Colunas)); ++c) {
        Grid1->setTextMatrix(0, c, QString::fromUtf16(Colunas[c].titulo));
        Grid1->setColWidth(c, Colunas[c].largura);
        Grid1->setColAlignment(c, Colunas[c].alinhamento);
    }
    Grid1->endUpdate();

    const QString conta = ctipo_conta == u"A receber" ? instance<FrmContasReceber>().linhaAtual(0)
                                                       : instance<FrmContasRecebidas>().linhaAtual(0);
    if (!abre_registro(rs, data::SqlStatement(QStringLiteral("select ncodigo, ddata_baixa, ndesconto, nacrescimo, "
                                                             "nvalor_baixa, ctipo_baixa, nforma_pagto, cobs "
                                                             "from baixa_conta_receber where nconta_receber = ? "
                                                             "order by ddata_baixa, ncodigo"),
                                              {conta.toInt()})))
        return;
    Grid1->beginUpdate();
    Grid1->setRows(rs.recordCount() + 1);
    for (int linha = 1; !rs.eof(); ++linha, rs.moveNext()) {
        Grid1->setTextMatrix(linha, 0, rs.field(u"ncodigo").toString());
        Grid1->setTextMatrix(linha, 1, regional::shortDate(rs.field(u"ddata_baixa").toDateTime().date()));
        Grid1->setTextMatrix(linha, 2, dinheiro(rs, u"ndesconto"));
        Grid1->setTextMatrix(linha, 3, dinheiro(rs, u"nacrescimo"));
        Grid1->setTextMatrix(linha, 4, dinheiro(rs, u"nvalor_baixa"));
        Grid1->setTextMatrix(linha, 5, rs.field(u"ctipo_baixa").toString() == BaixaParcial ? QStringLiteral("Parcial")
                                                                                   : QStringLiteral("Integral"));
        const qint64 forma = rs.field(u"nforma_pagto").toInt();
        Grid1->setTextMatrix(linha, 6, forma >= 0 && forma < Combo1->count() ? Combo1->itemText(int(forma)) : QString());
        Grid1->setTextMatrix(linha, 7, rs.field(u"cobs").toString());
    }
    rs.close();
    Grid1->endUpdate();
}

void FrmMostraBaixaContaPaga::CmdExcluir_Click()
{
    const QString baixa = Grid1->row() >= 1 ? Grid1->textMatrix(Grid1->row(), 0) : QString();
    if (baixa.isEmpty())
        return;
    if (msg::box(QStringLiteral("Deseja realmente excluir essa baixa?"), msg::Buttons::YesNo, msg::Icon::None,
                 QString::fromUtf8(TituloAplicacao))
        != msg::Answer::Yes)
        return;
    try {
        conexao.execute(data::SqlStatement(QStringLiteral("delete from baixa_conta_receber where ncodigo = ?"),
                                           {baixa.toInt()}));
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    carrega();
    instance<FrmContasReceber>().mostra_dados();
}

void FrmMostraBaixaContaPaga::keyPress(int &keyAscii)
{
    avanca_com_enter(*this, keyAscii);
}
