#include "PesquisaDocumento.h"

#include "FiltroCliente.h"
#include "forms/Grid.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

JanelaPesquisa::Configuracao comoDocumento(JanelaPesquisa::Configuracao c)
{
    c.nomeProcurar = QStringLiteral("Command1");
    c.textoProcurar = QStringLiteral("Mostrar");
    c.procuraAoAbrir = false;
    c.focaGrade = true;
    return c;
}

// "Código" holds a number: digits alone, blanks at its ends forgiven.
bool ehNumero(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

PesquisaDocumento::PesquisaDocumento(const QString &className, Configuracao configuracao, Documento documento)
    : JanelaPesquisa(className, comoDocumento(configuracao)), m_documento(std::move(documento)),
      m_tabela(configuracao.tabela)
{
}

void PesquisaDocumento::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    const auto esvaziaLista = [this] {
        if (m_carregada)
            configura_grid();
    };
    Text1 = filtro(janela, linha, QStringLiteral("Text1"), QStringLiteral("Código"), 1000);
    Text1->setMaxLength(50);
    onKeyPress(Text1, [this](int &k) { filtra_tecla(Text1, CampoInteiro, k); });
    connect(Text1, &QLineEdit::textChanged, this, esvaziaLista);

    filtroCliente = new FiltroCliente(*this, janela, {.aoMudar = esvaziaLista});
    linha->addLayout(filtroCliente->coluna(), 1);
}

data::SqlStatement PesquisaDocumento::consulta()
{
    // Only the documents of a client are listed. Written as an outer join with
    // the client required, the engine walks the documents in key order and the
    // list shows its first rows without sorting the whole table first.
    const QString todos = QStringLiteral("select %1 from %2 left join cliente on %2.ncliente = cliente.ncodigo "
                                         "where cliente.ncodigo is not null and cliente.ncodigo <> 1")
                              .arg(m_documento.colunas, m_tabela);
    const QString ordem = QStringLiteral(" order by %1.ncodigo").arg(m_tabela);
    if (ehNumero(Text1->text())) {
        int numero = 0;
        // A number beyond every key finds nothing.
        if (!le_codigo(Text1->text().trimmed(), numero))
            numero = 0;
        return data::SqlStatement(todos + QStringLiteral(" and %1.ncodigo = ?").arg(m_tabela), {numero});
    }
    int cliente = 0;
    if (filtroCliente->cliente(cliente))
        return data::SqlStatement(todos + QStringLiteral(" and %1.ncliente = ?").arg(m_tabela) + ordem, {cliente});
    return data::SqlStatement(todos + ordem);
}

void PesquisaDocumento::criaBotoesLinha(QWidget *janela, QBoxLayout *linha)
{
    if (!m_documento.imprime)
        return;
    Command6 = new QPushButton(QStringLiteral("Imprimir"), janela);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setMinimumWidth(forms::twips(1300));
    linha->addWidget(Command6);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
}

void PesquisaDocumento::habilitaBotoesLinha(bool preenchida)
{
    if (Command6)
        Command6->setEnabled(preenchida);
}

QWidget *PesquisaDocumento::alvoF5() const
{
    return filtroCliente->botao();
}

void PesquisaDocumento::formLoad()
{
    // The list has no tab stop; "Mostrar" and a click still put the focus there.
    Grid1->setFocusPolicy(Qt::ClickFocus);
    JanelaPesquisa::formLoad();
    m_carregada = true;
}

void PesquisaDocumento::formUnload()
{
    m_carregada = false;
    JanelaPesquisa::formUnload();
    Text1 = nullptr;
    filtroCliente = nullptr;
    Command6 = nullptr;
}
