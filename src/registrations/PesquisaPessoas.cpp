#include "PesquisaPessoas.h"

#include "frame/Rotinas.h"

#include <QLineEdit>
#include <limits>

PesquisaPessoas::PesquisaPessoas(const QString &className, const Pessoas &pessoas)
    : JanelaPesquisa(className, configuracao(pessoas)), m_tabela(pessoas.tabela), m_restricao(pessoas.restricao)
{
}

JanelaPesquisa::Configuracao PesquisaPessoas::configuracao(const Pessoas &pessoas)
{
    Configuracao c;
    c.cabecalho = pessoas.cabecalho;
    c.colunas = {
        {QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Fantasia"), 3000, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cfantasia")},
        {QStringLiteral("Endereço"), 2500, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cendereco")},
        {QStringLiteral("Cidade"), 2000, Qt::AlignCenter, QStringLiteral("cnome")},
        {QStringLiteral("Fone"), 1500, Qt::AlignCenter, QStringLiteral("cfone")},
    };
    c.linhasMinimas = 17;
    c.tabela = pessoas.tabela;
    c.artigo = pessoas.artigo;
    c.devolveCodigo = pessoas.devolveCodigo;
    return c;
}

void PesquisaPessoas::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    Text4 = filtro(janela, linha, QStringLiteral("Text4"), QStringLiteral("Código"), 1000);
    Text3 = filtro(janela, linha, QStringLiteral("Text3"), QStringLiteral("Nome"));
    Text1 = filtro(janela, linha, QStringLiteral("Text1"), QStringLiteral("Endereço"));
    Text2 = filtro(janela, linha, QStringLiteral("Text2"), QStringLiteral("Cidade"));
    Text4->setFocusPolicy(Qt::ClickFocus);
    onKeyPress(Text4, [this](int &k) { filtra_tecla(Text4, CampoInteiro, k); });
    onValidate(Text4, [this](bool &) { formata_campo(Text4, CampoInteiro); });
    // The code filter replaces the text filters, so typing a code empties them.
    connect(Text4, &QLineEdit::textChanged, this, [this] {
        Text3->clear();
        Text1->clear();
        Text2->clear();
    });
}

data::SqlStatement PesquisaPessoas::consulta()
{
    // The table's name comes from the window's own configuration, never from what is typed.
    const QString t = m_tabela;
    // Only the rows with their city are listed. Written as an outer join with
    // the city required, the engine walks the rows in key order and the list
    // shows its first rows without sorting the whole table first.
    const QString texto = QStringLiteral("select %1.ncodigo, %1.cfantasia, %1.cendereco, cidade.cnome, %1.cfone "
                                         "from %1 left join cidade on %1.ncidade = cidade.ncodigo")
                              .arg(t);
    CondicoesPesquisa condicoes;
    condicoes.fixa(QStringLiteral("cidade.ncodigo is not null"));
    if (!m_restricao.isEmpty())
        condicoes.fixa(m_restricao);
    if (!Text4->text().isEmpty()) {
        bool ok = false;
        const qint64 codigo = Text4->text().toLongLong(&ok);
        // A code beyond every key finds nothing.
        const int chave = ok && codigo <= std::numeric_limits<int>::max() ? int(codigo) : 0;
        condicoes.fixa(QStringLiteral("%1.ncodigo = ?").arg(t));
        return data::SqlStatement(texto + condicoes.where(), {chave});
    }
    condicoes.contem(QStringLiteral("%1.cfantasia").arg(t), Text3->text());
    condicoes.contem(QStringLiteral("%1.cendereco").arg(t), Text1->text());
    condicoes.contem(QStringLiteral("cidade.cnome"), Text2->text());
    return data::SqlStatement(texto + condicoes.where() + QStringLiteral(" order by %1.ncodigo").arg(t),
                              condicoes.valores);
}
