/*
 * Sets up a search over entrada_equipamento and leaves the searching itself to PesquisaDocumento.
 * The grid columns and the selected columns are tied by name. Opening a row hands its key to the
 * intake window, while printing hands the key and the date text to the receipt function of that
 * window's file.
 */
#include "FrmConsultaEntradasEquipamento.h"

#include "FrmEntradaEquipamento.h"
#include "forms/Grid.h"
#include "locale/Regional.h"

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    using Coluna = JanelaPesquisa::Coluna;
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de entradas de equipamentos");
    c.colunas = {
        Coluna{QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("codentrada")},
        Coluna{QStringLiteral("Cliente"), 6100, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cfantasia")},
        Coluna{QStringLiteral("Data da entrada"), 1800, Qt::AlignCenter, QStringLiteral("ddata"),
               formato_data},
        Coluna{QStringLiteral("Hora"), 1500, Qt::AlignCenter, QStringLiteral("thora"),
               [](const data::Value &v) { return regional::longTime(v.toTime()); }},
    };
    c.linhasMinimas = 18;
    c.tabela = QStringLiteral("entrada_equipamento");
    c.artigo = QStringLiteral("desta");
    return c;
}

} // namespace

// The key is qualified with its table and renamed codentrada, because cliente has an ncodigo too;
// the first grid column looks for that alias.
FrmConsultaEntradasEquipamento::FrmConsultaEntradasEquipamento()
    : PesquisaDocumento(QStringLiteral("FrmConsultaEntradasEquipamento"), configuracao(),
                        {.colunas = QStringLiteral("entrada_equipamento.ncodigo as codentrada,ddata,thora,"
                                                   "cliente.cfantasia"),
                         .nomeExclusao = QStringLiteral("entrada"),
                         .imprime = true})
{
}

void FrmConsultaEntradasEquipamento::abreCadastro(int codigo)
{
    FrmEntradaEquipamento &janela = forms::instance<FrmEntradaEquipamento>();
    // Mode and key go in before showModal, since the window reads both as it loads.
    janela.binclusao = false;
    janela.nCodigoEntrada = codigo;
    janela.showModal();
}

// The receipt of the current row's intake, with the date the list shows; an empty row prints nothing.
void FrmConsultaEntradasEquipamento::Command6_Click()
{
    if (!linhaPreenchida())
        return;
    // Column 2, counted from 0 after code and client, is already text made by formato_data, so the
    // date needs no new query or formatting.
    imprime_comprovante_entrada(codigoAtual(), Grid1->textMatrix(Grid1->row(), 2));
}
