/*
 * Lists the whole table of equipment types in the shared search window and opens a chosen type for
 * editing. There is no filter box, so consulta returns a fixed statement without bound values.
 * abreCadastro passes the chosen key to the type editor.
 */
#include "FrmConsultaEquipamentos.h"

#include "FrmCadEquipamentos.h"

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de equipamentos");
    c.colunas = {
        {QStringLiteral("Código"), 1500, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Descrição"), 5600, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cdescricao")},
    };
    c.linhasMinimas = 12;
    c.tabela = QStringLiteral("equipamento");
    c.listaFixa = true;
    c.perguntaExclusao = QStringLiteral("Deseja excluir esse equipamento?");
    return c;
}

} // namespace

FrmConsultaEquipamentos::FrmConsultaEquipamentos()
    : JanelaPesquisa(QStringLiteral("FrmConsultaEquipamentos"), configuracao())
{
}

// Alphabetical as the shop reads it: accented letters beside their plain ones.
data::SqlStatement FrmConsultaEquipamentos::consulta()
{
    // Types with equal descriptions fall back to key order, which keeps the list stable between
    // reads.
    return data::SqlStatement("select ncodigo, cdescricao from equipamento order by cdescricao collate unicode, ncodigo");
}

void FrmConsultaEquipamentos::abreCadastro(int codigo)
{
    FrmCadEquipamentos &tipo = forms::instance<FrmCadEquipamentos>();
    tipo.binclusao = false;
    tipo.nCodigoEquipamento = codigo;
    tipo.showModal();
}
