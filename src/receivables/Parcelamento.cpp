#include "Parcelamento.h"

#include "forms/Grid.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

#include <QDate>

namespace {

// The number of days of a term: digits, blanks around them allowed.
bool le_dias(const QString &termo, int &dias)
{
    const QString t = termo.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    bool ok = false;
    dias = t.toInt(&ok);
    return ok;
}

bool eh_entrada(const QString &termo)
{
    return termo.trimmed() == QLatin1String("Entrada");
}

} // namespace

void monta_parcelas(const QString &termos, const QString &total, const QString &data_base, forms::Grid *grade)
{
    const bool aVista = termos == QLatin1String("A vista");
    vetor = termos.split(u'\\');
    data::Decimal valor;
    QDate base;
    bool ok = !termos.isEmpty() && regional::readsAsCurrency(total, &valor) && regional::readsAsDate(data_base, &base);
    // A term the plan cannot read makes no plan at all, rather than a wrong due date.
    int dias = 0;
    for (const QString &termo : std::as_const(vetor))
        ok = ok && (aVista || eh_entrada(termo) || le_dias(termo, dias));
    if (!ok) {
        forms::msg::box(QStringLiteral("Os dados informados para o parcelamento estão incorretos!"), forms::msg::Buttons::Ok,
                        forms::msg::Icon::Information, QStringLiteral("Dovi"));
        return;
    }
    const int n = int(vetor.size());
    grade->setRows(n + 1);
    const QDate hoje = QDate::currentDate();
    if (aVista) {
        grade->setTextMatrix(1, 0, QStringLiteral("1/1"));
        grade->setTextMatrix(1, 1, regional::shortDate(hoje));
        grade->setTextMatrix(1, 2, regional::currency(valor));
        return;
    }
    // Every share is the same, the total divided by n and rounded to cents.
    const QString parcela = regional::currency(data::Decimal::fromUnits(valor.units() / n).rounded(2));
    for (contador = 1; contador <= n; ++contador) {
        const QString &termo = vetor[contador - 1];
        grade->setTextMatrix(contador, 0, QStringLiteral("%1/%2").arg(contador).arg(n));
        // Every number of days counts from the base date, not from the instalment before.
        QDate vencimento = hoje;
        if (!eh_entrada(termo) && le_dias(termo, dias))
            vencimento = base.addDays(dias);
        grade->setTextMatrix(contador, 1, regional::shortDate(vencimento));
        grade->setTextMatrix(contador, 2, parcela);
    }
}

data::Decimal soma_coluna_grid(const forms::Grid *grade, short coluna)
{
    data::Decimal soma;
    for (int linha = 1; linha < grade->rows(); ++linha) {
        const QString texto = grade->textMatrix(linha, coluna);
        if (texto.isEmpty())
            break;
        data::Decimal valor;
        if (regional::readsAsCurrency(texto, &valor))
            soma += valor;
    }
    return soma;
}
