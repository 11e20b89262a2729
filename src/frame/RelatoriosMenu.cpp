#include "RelatoriosMenu.h"

#include "FrmConsulta.h"
#include "FrmPrincipal.h"
#include "FrmSelecionaPeriodo.h"
#include "Inicio.h"
#include "Janelas.h"
#include "Rotinas.h"
#include "locale/Regional.h"
#include "report/Formula.h"

namespace {

report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// Shows the period window; true when it handed back two dates.
bool pede_periodo(QString &data_base, QString &data_teto)
{
    FrmSelecionaPeriodo &periodo = forms::instance<FrmSelecionaPeriodo>();
    periodo.showModal();
    data_base = periodo.data_base;
    data_teto = periodo.data_teto;
    return regional::readsAsDate(data_base) && regional::readsAsDate(data_teto);
}

// The generic lookup of `tipo` ("Tecnicos", "Clientes"); the chosen key, or 0.
int pede_codigo(const QString &tipo)
{
    FrmConsulta &consulta = forms::instance<FrmConsulta>();
    consulta.cTipoConsula = tipo;
    consulta.showModal();
    return codigo_consulta;
}

QString formula_periodo(const QString &data_base, const QString &data_teto)
{
    return report::formula(QStringLiteral("Periodo= "),
                           QStringLiteral("Periodo de ") + data_base + QStringLiteral(" a ") + data_teto);
}

// "{view.column}>=date('yyyy-mm-dd') and {view.column}<=date('yyyy-mm-dd')"
QString selecao_periodo(const QString &coluna, const QString &data_base, const QString &data_teto)
{
    return QStringLiteral("{%1}>=date('%2') and {%1}<=date('%3')")
        .arg(coluna, formata_data_sql(data_base), formata_data_sql(data_teto));
}

// The period's ends as dates, for the statements that bind them.
QList<data::Value> limites(const QString &data_base, const QString &data_teto)
{
    QDate de, ate;
    regional::readsAsDate(data_base, &de);
    regional::readsAsDate(data_teto, &ate);
    return {de, ate};
}

const char *const ClientesDoPeriodo =
    "select count(distinct ncliente) from ordem where ddata >= ? and ddata <= ?";
const char *const FaturamentoDoPeriodo =
    "select sum(nvalor) from ordem where ddata >= ? and ddata <= ?";
const char *const ManutencoesDoPeriodo =
    "select count(*) from item_ordem join ordem on item_ordem.nordem = ordem.ncodigo "
    "where ordem.ddata >= ? and ordem.ddata <= ?";

// The one column `coluna` of the statement's single row, read on rs.
data::Value le_numero(const char *consulta, const QList<data::Value> &valores, QStringView coluna)
{
    rs.open(data::SqlStatement(consulta, valores), conexao);
    const data::Value v = rs.field(coluna);
    rs.close();
    return v;
}

// The values of the first row of `consulta` for the key `codigo`, read on rs;
// null values where there is none, or where the database refused (the user
// has been told).
QList<data::Value> le_registro(const char *consulta, int codigo, int colunas)
{
    QList<data::Value> valores(colunas);
    if (!abre_registro(rs, data::SqlStatement(consulta, {codigo})))
        return valores;
    if (!rs.eof())
        for (int i = 0; i < colunas; ++i)
            valores[i] = rs.field(i);
    rs.close();
    return valores;
}

// Reports 003 and 004 take the same formulas and select the rows whose `coluna` lies in the period.
void prepara_contas(int numero, const QString &coluna, const QString &data_base, const QString &data_teto)
{
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(numero);
    cr().formulas[0] = report::formula(QStringLiteral("Nome_empresa="), nome_empresa);
    cr().formulas[1] = formula_periodo(data_base, data_teto);
    cr().formulas[2] = report::formula(QStringLiteral("Rodape="), rodape);
    cr().selectionFormula = selecao_periodo(coluna, data_base, data_teto);
}

// Asks for the period and prints the report that `prepara` sets up for it.
void imprime_periodo(void (*prepara)(const QString &, const QString &))
{
    QString de, ate;
    if (!pede_periodo(de, ate))
        return;
    prepara(de, ate);
    cr().setAction(1);
}

} // namespace

void prepara_contas_receber(const QString &data_base, const QString &data_teto)
{
    prepara_contas(3, QStringLiteral("view_contas_a_receber.vencimento"), data_base, data_teto);
}

void prepara_contas_recebidas(const QString &data_base, const QString &data_teto)
{
    // data_baixa holds the moment of the settlement: compared with a date, the
    // report engine compares its day, so both ends take their whole day.
    prepara_contas(4, QStringLiteral("view_contas_recebidas.data_baixa"), data_base, data_teto);
}

void prepara_extrato_servico_tecnico(const QString &data_base, const QString &data_teto, int codigo_tecnico)
{
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(6);
    cr().formulas[1] = report::formula(QStringLiteral("NomeEmpresa="), nome_empresa);
    cr().formulas[2] = formula_periodo(data_base, data_teto);
    cr().formulas[3] = report::formula(QStringLiteral("Rodape="), rodape);
    // The technician heads the report from the record, so a period without services names them too.
    const QList<data::Value> tecnico =
        le_registro("select cfantasia, ncomissao from tecnico where ncodigo = ?", codigo_tecnico, 2);
    cr().formulas[4] = report::formula(QStringLiteral("Tecnico="), tecnico[0].toString());
    cr().formulas[5] = report::formula(QStringLiteral("Comissao="),
                                       tecnico[1].isNull() ? QString() : regional::number(tecnico[1].toDecimal()));
    cr().selectionFormula = selecao_periodo(QStringLiteral("servico_por_tecnico.data"), data_base, data_teto)
                            + QStringLiteral(" and {servico_por_tecnico.codigo_tecnico}=")
                            + QString::number(codigo_tecnico);
}

bool prepara_demonstrativo_faturamento(const QString &data_base, const QString &data_teto)
{
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(7);
    // Every order dated in the period counts, whatever its state or client.
    const QList<data::Value> periodo = limites(data_base, data_teto);
    try {
        const data::Value clientes = le_numero(ClientesDoPeriodo, periodo, u"Count");
        cr().formulas[0] = report::formula(QStringLiteral("Clientes="), QString::number(clientes.toInt()));
        // A period without orders has no sum: its billing is zero.
        const data::Value faturamento = le_numero(FaturamentoDoPeriodo, periodo, u"Sum");
        cr().formulas[1] = report::formula(
            QStringLiteral("Faturamento="),
            regional::currency(faturamento.isNull() ? data::Decimal() : faturamento.toDecimal()));
        const data::Value manutencoes = le_numero(ManutencoesDoPeriodo, periodo, u"Count");
        cr().formulas[2] = report::formula(QStringLiteral("Manutencoes="), QString::number(manutencoes.toInt()));
    } catch (const data::DbError &erro) {
        rs.close();
        trata_erro(erro);
        return false;
    }
    cr().formulas[3] = report::formula(QStringLiteral("NomeEmpresa="), nome_empresa);
    cr().formulas[4] = formula_periodo(data_base, data_teto);
    cr().formulas[5] = report::formula(QStringLiteral("Rodape="), rodape);
    return true;
}

void prepara_servico_cliente(int codigo_cliente)
{
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(8);
    cr().formulas[0] = report::formula(QStringLiteral("NomeEmpresa="), nome_empresa);
    cr().formulas[1] = report::formula(QStringLiteral("Rodape="), rodape);
    // The client heads the report from the record, so a client without services is named too.
    const QList<data::Value> cliente = le_registro("select cfantasia from cliente where ncodigo = ?", codigo_cliente, 1);
    cr().formulas[2] = report::formula(QStringLiteral("Cliente="), cliente[0].toString());
    cr().selectionFormula = QStringLiteral("{servico_por_tecnico.codigo_cliente} = ") + QString::number(codigo_cliente);
}

void relatorio_contas_receber()
{
    imprime_periodo(prepara_contas_receber);
}

void relatorio_contas_recebidas()
{
    imprime_periodo(prepara_contas_recebidas);
}

void relatorio_extrato_servico_tecnico()
{
    QString de, ate;
    if (!pede_periodo(de, ate))
        return;
    const int tecnico = pede_codigo(QStringLiteral("Tecnicos"));
    if (tecnico == 0)
        return;
    prepara_extrato_servico_tecnico(de, ate, tecnico);
    cr().setAction(1);
}

void relatorio_demonstrativo_faturamento()
{
    QString de, ate;
    if (!pede_periodo(de, ate))
        return;
    if (prepara_demonstrativo_faturamento(de, ate))
        cr().setAction(1);
}

void relatorio_servico_cliente()
{
    const int cliente = pede_codigo(QStringLiteral("Clientes"));
    if (cliente == 0)
        return;
    prepara_servico_cliente(cliente);
    cr().setAction(1);
}
