#include "FrmConsultaClientes.h"

#include "FrmCadCliente.h"
#include "frame/Rotinas.h"

#include <QLineEdit>
#include <limits>

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Localização de clientes");
    c.colunas = {
        {QStringLiteral("Código"), 1000, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Fantasia"), 3000, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cfantasia")},
        {QStringLiteral("Endereço"), 2500, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cendereco")},
        {QStringLiteral("Cidade"), 2000, Qt::AlignCenter, QStringLiteral("cnome")},
        {QStringLiteral("Fone"), 1500, Qt::AlignCenter, QStringLiteral("cfone")},
    };
    c.linhasMinimas = 17;
    c.tabela = QStringLiteral("cliente");
    c.artigo = QStringLiteral("do cliente");
    c.devolveCodigo = true;
    return c;
}

// Client 1 is never listed, whichever filter applies.
const QString Colunas = QStringLiteral(
    "select cliente.ncodigo, cliente.cfantasia, cliente.cendereco, cidade.cnome, cliente.cfone "
    "from cliente join cidade on cliente.ncidade = cidade.ncodigo where cliente.ncodigo > 1 ");

} // namespace

FrmConsultaClientes::FrmConsultaClientes()
    : JanelaPesquisa(QStringLiteral("FrmConsultaClientes"), configuracao())
{
}

void FrmConsultaClientes::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    Text4 = filtro(janela, linha, QStringLiteral("Text4"), QStringLiteral("Código"), 1000);
    Text3 = filtro(janela, linha, QStringLiteral("Text3"), QStringLiteral("Nome"));
    Text1 = filtro(janela, linha, QStringLiteral("Text1"), QStringLiteral("Endereço"));
    Text2 = filtro(janela, linha, QStringLiteral("Text2"), QStringLiteral("Cidade"));
    Text4->setFocusPolicy(Qt::ClickFocus);
    onKeyPress(Text4, [this](int &k) { filtra_tecla(Text4, 3, k); });
    onValidate(Text4, [this](bool &) { formata_campo(Text4, 3); });
    // The code filter replaces the text filters, so typing a code empties them.
    connect(Text4, &QLineEdit::textChanged, this, [this] {
        Text3->clear();
        Text1->clear();
        Text2->clear();
    });
}

data::SqlStatement FrmConsultaClientes::consulta()
{
    if (!Text4->text().isEmpty()) {
        bool ok = false;
        const qint64 codigo = Text4->text().toLongLong(&ok);
        // A code beyond every key finds nothing.
        const int chave = ok && codigo <= std::numeric_limits<int>::max() ? int(codigo) : 0;
        return data::SqlStatement(Colunas + QStringLiteral("and cliente.ncodigo = ?"), {chave});
    }
    return data::SqlStatement(Colunas
                                  + QStringLiteral("and cliente.cfantasia like ? escape '\\' "
                                                   "and cliente.cendereco like ? escape '\\' "
                                                   "and cidade.cnome like ? escape '\\' "
                                                   "order by cliente.ncodigo"),
                              {padrao_contem(Text3->text()), padrao_contem(Text1->text()),
                               padrao_contem(Text2->text())});
}

void FrmConsultaClientes::abreCadastro(int codigo)
{
    FrmCadCliente &cliente = forms::instance<FrmCadCliente>();
    cliente.binclusao = false;
    cliente.codigo_cliente = codigo;
    cliente.showModal();
}
