/*
 * Fills in the shared search window for the table of payment conditions. The base constructor
 * receives the columns and button names, criaFiltros creates the description box, and consulta
 * reads that box whenever a list query is built. abreCadastro passes a listed key to the condition
 * editor.
 */
#include "FrmConsultaCondicaoPagto.h"

#include "FrmCadCondicaoPagto.h"
#include "frame/Rotinas.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de condições de pagto");
    c.colunas = {
        {QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Descrição"), 5900, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cdescricao")},
    };
    c.linhasMinimas = 12;
    c.tabela = QStringLiteral("condicao_pagto");
    c.artigo = QStringLiteral("da condição");
    // Here "&Detalhes" is Command1; the lookup button, never shown, keeps no name of its own.
    c.nomeDetalhes = QStringLiteral("Command1");
    c.nomeAceitar = QString();
    return c;
}

} // namespace

FrmConsultaCondicaoPagto::FrmConsultaCondicaoPagto()
    : JanelaPesquisa(QStringLiteral("FrmConsultaCondicaoPagto"), configuracao())
{
}

void FrmConsultaCondicaoPagto::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    Text1 = filtro(janela, linha, QStringLiteral("Text1"), QStringLiteral("Descrição"));
}

data::SqlStatement FrmConsultaCondicaoPagto::consulta()
{
    CondicoesPesquisa condicoes;
    // The filter text is bound as a value, so where() and valores must be taken from this same
    // object.
    condicoes.contem(QStringLiteral("cdescricao"), Text1->text());
    return data::SqlStatement(QStringLiteral("select ncodigo, cdescricao from condicao_pagto") + condicoes.where()
                                  + QStringLiteral(" order by ncodigo"),
                              condicoes.valores);
}

void FrmConsultaCondicaoPagto::abreCadastro(int codigo)
{
    FrmCadCondicaoPagto &condicao = forms::instance<FrmCadCondicaoPagto>();
    condicao.binclusao = false;
    condicao.codigo_condicao = codigo;
    condicao.showModal();
}

void FrmConsultaCondicaoPagto::formLoad()
{
    // The base load runs first so that the tab order set below is applied last.
    JanelaPesquisa::formLoad();
    // "&Detalhes" comes last in the tab order, after "&Sair".
    QWidget::setTabOrder(botaoExcluir, botaoSair);
    // Each call puts its second widget after its first, so the pairs are chained in order: delete,
    // exit, details.
    QWidget::setTabOrder(botaoSair, botaoDetalhes);
}
