/*
 * Sets up a search over orcamento and leaves listing and deleting to PesquisaDocumento; the one
 * action defined here is opening the chosen quote in FrmOrcamento. Grid columns find their values
 * by field name, so each must appear in the selected list.
 */
#include "FrmLocalizaOrcamento.h"

#include "FrmOrcamento.h"
#include "locale/Regional.h"

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    using Coluna = JanelaPesquisa::Coluna;
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de orçamentos");
    // "Aprovado" shows "Sim" for 1 only, which is the value FrmOrcamento writes for a ticked box;
    // it writes 0 otherwise.
    c.colunas = {
        Coluna{QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("codorcamento")},
        Coluna{QStringLiteral("Cliente"), 5600, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cfantasia")},
        Coluna{QStringLiteral("Data"), 1300, Qt::AlignCenter, QStringLiteral("ddata"),
               formato_data},
        Coluna{QStringLiteral("Valor"), 1500, Qt::AlignCenter, QStringLiteral("nvalor"),
               formato_moeda},
        Coluna{QStringLiteral("Aprovado"), 1000, Qt::AlignCenter, QStringLiteral("naprovado"),
               [](const data::Value &v) { return v.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"); }},
    };
    c.linhasMinimas = 17;
    c.tabela = QStringLiteral("orcamento");
    c.artigo = QStringLiteral("deste orçamento");
    c.bloqueiaApostrofo = false; // both filters take digits only
    return c;
}

} // namespace

// The alias codorcamento keeps the quote's key apart from the client's ncodigo. Unlike the order
// and intake lists, this one does not set imprime and has no Command6_Click.
FrmLocalizaOrcamento::FrmLocalizaOrcamento()
    : PesquisaDocumento(QStringLiteral("FrmLocalizaOrcamento"), configuracao(),
                        {.colunas = QStringLiteral("orcamento.ncodigo as codorcamento,naprovado,ddata,"
                                                   "cliente.cfantasia,nvalor")})
{
}

void FrmLocalizaOrcamento::abreCadastro(int codigo)
{
    FrmOrcamento &janela = forms::instance<FrmOrcamento>();
    // The quote window is told the mode and the key before it opens, because it loads by them.
    janela.binclusao = false;
    janela.nCodigoOrcamento = codigo;
    janela.showModal();
}
