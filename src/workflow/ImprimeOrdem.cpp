/*
 * Prints one service order through the report control held by FrmPrincipal. imprime_ordem asks the
 * user, prepara_ordem collects the due dates and sets the control up, and the report runs only if
 * that worked. The control is shared, so no other report may be prepared between the setup and the
 * run.
 */
#include "ImprimeOrdem.h"

#include "forms/MessageBox.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "report/Formula.h"

namespace {

report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// "Vencimento: dd/mm/yyyy Valor: R$ n,nn || Vencimento: ..." for the order's
// instalments, in the order the database returns them; empty when it has none.
// False when the query was refused (the user has been told).
bool lista_vencimentos(int codigo_ordem, QString &lista)
{
    lista.clear();
    if (!abre_registro(rs2, data::SqlStatement("select dvencimento, nvalor_parcela from conta_receber where nordem = ?",
                                               {codigo_ordem})))
        return false;
    for (; !rs2.eof(); rs2.moveNext())
        lista += QStringLiteral(" Vencimento: ") + regional::shortDate(rs2.field(0).toDate())
                 + QStringLiteral(" Valor: ") + regional::currency(rs2.field(1).toDecimal()) + QStringLiteral(" || ");
    rs2.close();
    // Each entry ends with the four characters of the separator; the last one is cut, and the trim
    // removes the blank before the first entry.
    if (!lista.isEmpty())
        lista.chop(4);
    lista = lista.trimmed();
    return true;
}

} // namespace

bool prepara_ordem(int codigo_ordem)
{
    QString vencimentos;
    // Read before the reset, so that a refused query leaves the report control untouched.
    if (!lista_vencimentos(codigo_ordem, vencimentos))
        return false;
    limpa_relatorio();
    cr().reportFileName = arquivo_relatorio(2);
    // Order 42 gives {view_ordem.codigo_ordem}=42.
    cr().selectionFormula = QStringLiteral("{view_ordem.codigo_ordem}=") + QString::number(codigo_ordem);
    cr().formulas[1] = report::formula(QStringLiteral("Rodape="), rodape);
    cr().formulas[2] = report::formula(QStringLiteral("Vencimentos="), vencimentos);
    return true;
}

void imprime_ordem(int codigo_ordem)
{
    if (forms::msg::box(QStringLiteral("Deseja emitir a ordem de serviço?"), forms::msg::Buttons::YesNo,
                        forms::msg::Icon::None, QString::fromUtf8(TituloAplicacao))
        != forms::msg::Answer::Yes)
        return;
    if (prepara_ordem(codigo_ordem))
        cr().setAction(1);
}
