/*
 * Lists the settlements of one instalment and deletes the chosen one. The window holds no
 * instalment key of its own: carrega asks one of the two instalment lists for its current row each
 * time, so ctipo_conta must be set before the window loads and the row beneath must not change
 * meanwhile. After a deletion both this list and the open list are read again from the database.
 */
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

// The settlements' columns; column 0 holds the settlement's key.
QList<ColunaLista> colunas()
{
    // Each entry gives title, width in twips, alignment, field and, where needed, a function that
    // turns the stored value into text. The field names have to match those selected in carrega.
    // Width 0 keeps the key in the grid without showing it, which CmdExcluir_Click relies on.
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QString(), 0, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Data da baixa"), 1500, Qt::AlignCenter, QStringLiteral("ddata_baixa"),
         formato_data},
        {QStringLiteral("Descontos"), 1000, Qt::AlignCenter, QStringLiteral("ndesconto"), formato_moeda},
        {QStringLiteral("Acréscimos"), 1100, Qt::AlignCenter, QStringLiteral("nacrescimo"), formato_moeda},
        {QStringLiteral("Valor da baixa"), 1500, Qt::AlignCenter, QStringLiteral("nvalor_baixa"), formato_moeda},
        {QStringLiteral("Tipo da baixa"), 1500, Qt::AlignCenter, QStringLiteral("ctipo_baixa"),
         [](const data::Value &v) {
             // Only the partial code is tested, so whatever else is stored, an empty value
             // included, reads as "Integral".
             return v.toString() == BaixaParcial ? QStringLiteral("Parcial") : QStringLiteral("Integral");
         }},
        // The form of payment is stored as its position in the list of forms.
        {QStringLiteral("Forma de pagto"), 2000, esquerda, QStringLiteral("nforma_pagto"),
         [](const data::Value &v) {
             // A position outside the list gives an empty cell and not an invalid index: with five
             // forms, 0 to 4 give a name, while -1 and 5 give nothing.
             const QStringList formas = formas_pagamento();
             const qint64 forma = v.toInt();
             return forma >= 0 && forma < formas.size() ? formas[int(forma)] : QString();
         }},
        {QStringLiteral("Obs"), 2300, esquerda, QStringLiteral("cobs")},
    };
}

} // namespace

FrmMostraBaixaContaPaga::FrmMostraBaixaContaPaga() : Form(QStringLiteral("FrmMostraBaixaContaPaga")) {}

void FrmMostraBaixaContaPaga::build(QWidget *window)
{
    auto *corpo = cria_moldura(window, QStringLiteral("Baixas"), QStringLiteral("view-list-details"),
                               QStyle::SP_FileDialogListView, 8);

    Grid1 = cria_lista(window, colunas(), LinhasMinimas);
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

    // The order starts at "&Sair", where formLoad puts the focus, so Enter on opening does not
    // land on the deletion.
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
    // The grid goes back to its empty minimum before the query, and the changes are bracketed so
    // that they are drawn once.
    Grid1->beginUpdate();
    Grid1->setRows(LinhasMinimas);
    configura_lista(Grid1, colunas());
    Grid1->endUpdate();

    // Column 0 of either list is used as the instalment's key. linhaAtual gives an empty text when
    // that list is not loaded or stands on its heading; toInt then makes it 0, and the query asks
    // for instalment 0.
    const QString conta = ctipo_conta == u"A receber" ? instance<FrmContasReceber>().linhaAtual(0)
                                                       : instance<FrmContasRecebidas>().linhaAtual(0);
    // The key breaks ties between settlements of the same date, so the order of the rows is the
    // same after each reload.
    preenche_lista(Grid1,
                   data::SqlStatement(QStringLiteral("select ncodigo, ddata_baixa, ndesconto, nacrescimo, "
                                                     "nvalor_baixa, ctipo_baixa, nforma_pagto, cobs "
                                                     "from baixa_conta_receber where nconta_receber = ? "
                                                     "order by ddata_baixa, ncodigo"),
                                      {conta.toInt()}),
                   colunas());
}

void FrmMostraBaixaContaPaga::CmdExcluir_Click()
{
    // The heading row and the blank padding rows have no key, and for them the button does
    // nothing, not even ask.
    const QString baixa = Grid1->row() >= 1 ? Grid1->textMatrix(Grid1->row(), 0) : QString();
    if (baixa.isEmpty())
        return;
    if (msg::box(QStringLiteral("Deseja realmente excluir essa baixa?"), msg::Buttons::YesNo, msg::Icon::None,
                 QString::fromUtf8(TituloAplicacao))
        != msg::Answer::Yes)
        return;
    // A database error returns before the reload, so the list keeps showing the settlement that
    // was not deleted.
    try {
        conexao.execute(data::SqlStatement(QStringLiteral("delete from baixa_conta_receber where ncodigo = ?"),
                                           {baixa.toInt()}));
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    carrega();
    // Repeats the open list's query with the filters it has now. mostra_dados returns at once when
    // that window is not loaded.
    instance<FrmContasReceber>().mostra_dados();
}

void FrmMostraBaixaContaPaga::keyPress(int &keyAscii)
{
    avanca_com_enter(*this, keyAscii);
}
