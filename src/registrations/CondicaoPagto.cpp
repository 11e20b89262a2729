#include "CondicaoPagto.h"

namespace condicao {

QString termo_dos_dias(const QString &dias)
{
    // The box takes digits only; a pasted text of anything else is no term,
    // since the instalment plan could not count days from it.
    if (dias.isEmpty())
        return QString();
    for (const QChar c : dias)
        if (c < u'0' || c > u'9')
            return QString();
    for (const QChar c : dias)
        if (c != u'0')
            return dias;
    return PalavraEntrada;
}

QStringList separa_prazos(const QString &prazos)
{
    if (prazos.isEmpty())
        return {};
    return prazos.split(SeparadorPrazos);
}

int conta_prazos(const QString &prazos)
{
    return int(separa_prazos(prazos).size());
}

QString acrescenta_prazo(const QString &prazos, const QString &termo)
{
    if (prazos.isEmpty())
        return termo;
    return prazos + SeparadorPrazos + termo;
}

QString remove_ultimo_prazo(const QString &prazos)
{
    QStringList pedacos = separa_prazos(prazos);
    if (!pedacos.isEmpty())
        pedacos.removeLast();
    return pedacos.join(SeparadorPrazos);
}

} // namespace condicao
