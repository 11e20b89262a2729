/*
 * Sets up a search over ordem on top of PesquisaDocumento, opens the chosen order in FrmOrdem and
 * prints it through imprime_ordem. Whether an order may print is decided from the text in the
 * grid, not by asking the database again, so the check sees the state at the time of the listing.
 */
#include "FrmConsultaOrdem.h"

#include "FrmOrdem.h"
#include "ImprimeOrdem.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "locale/Regional.h"

namespace {

// Shared by the "Concluída" column and the print check, which compares the cell's text; with two
// different words no order would print.
const QString Sim = QStringLiteral("Sim");

JanelaPesquisa::Configuracao configuracao()
{
    using Coluna = JanelaPesquisa::Coluna;
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de ordens de serviço");
    c.colunas = {
        Coluna{QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("codordem")},
        Coluna{QStringLiteral("Cliente"), 5100, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cfantasia")},
        Coluna{QStringLiteral("Data"), 1800, Qt::AlignCenter, QStringLiteral("ddata"),
               formato_data},
        Coluna{QStringLiteral("Valor"), 1500, Qt::AlignCenter, QStringLiteral("nvalor"),
               formato_moeda},
        Coluna{QStringLiteral("Concluída"), 1000, Qt::AlignCenter, QStringLiteral("nconcluida"),
               [](const data::Value &v) { return v.toInt() == 1 ? Sim : QStringLiteral("Não"); }},
    };
    c.linhasMinimas = 17;
    c.tabela = QStringLiteral("ordem");
    c.artigo = QStringLiteral("desta ordem");
    return c;
}

} // namespace

FrmConsultaOrdem::FrmConsultaOrdem()
    : PesquisaDocumento(QStringLiteral("FrmConsultaOrdem"), configuracao(),
                        {.colunas = QStringLiteral("ordem.ncodigo as codordem,ddata,cliente.cfantasia,nconcluida,nvalor"),
                         .imprime = true})
{
}

void FrmConsultaOrdem::abreCadastro(int codigo)
{
    FrmOrdem &janela = forms::instance<FrmOrdem>();
    // binclusao false makes the window take up the order named by nCodigoordem; both are set
    // before it is shown.
    janela.binclusao = false;
    janela.nCodigoordem = codigo;
    janela.showModal();
}

// Only a concluded order prints (an emptied row is no concluded order).
void FrmConsultaOrdem::Command6_Click()
{
    // The row is tested first, so the cell is read only for a row from 1 up. Column 4 is
    // "Concluída": nconcluida 1 was shown as "Sim" and prints, while any other value was shown as
    // "Não" and stops here.
    if (Grid1->row() < 1 || Grid1->textMatrix(Grid1->row(), 4) != Sim) {
        forms::msg::box(QStringLiteral("Essa ordem ainda não foi concluída e por isso não pode ser impressa!"),
                        forms::msg::Buttons::Ok, forms::msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
        return;
    }
    imprime_ordem(codigoAtual().toInt());
}
