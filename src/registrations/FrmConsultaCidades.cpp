/*
 * Fills in the shared search window for the city table. The configuration goes to the base
 * constructor, criaFiltros creates the name box, and consulta turns that box's text into the list
 * query. The key of a listed city goes to abreCadastro, which opens that row in the city window.
 */
#include "FrmConsultaCidades.h"

#include "FrmCadCidades.h"
#include "frame/Rotinas.h"

#include <QLineEdit>

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de cidades");
    c.colunas = {
        {QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Nome"), 4850, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cnome")},
        {QStringLiteral("UF"), 1000, Qt::AlignCenter, QStringLiteral("cuf")},
    };
    c.linhasMinimas = 12;
    c.tabela = QStringLiteral("cidade");
    c.artigo = QStringLiteral("da cidade");
    return c;
}

} // namespace

FrmConsultaCidades::FrmConsultaCidades() : JanelaPesquisa(QStringLiteral("FrmConsultaCidades"), configuracao()) {}

void FrmConsultaCidades::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    Text1 = filtro(janela, linha, QStringLiteral("Text1"), QStringLiteral("Nome"));
}

data::SqlStatement FrmConsultaCidades::consulta()
{
    // Condition text and bound values come from the same object, so the placeholders in where()
    // stay matched to condicoes.valores.
    CondicoesPesquisa condicoes;
    condicoes.contem(QStringLiteral("cnome"), Text1->text());
    return data::SqlStatement(QStringLiteral("select ncodigo, cnome, cuf from cidade") + condicoes.where()
                                  + QStringLiteral(" order by ncodigo"),
                              condicoes.valores);
}

void FrmConsultaCidades::abreCadastro(int codigo)
{
    FrmCadCidades &cidade = forms::instance<FrmCadCidades>();
    // Mode and key must be in place before the modal window opens.
    cidade.binclusao = false;
    cidade.codigo_cidade = codigo;
    cidade.showModal();
}
