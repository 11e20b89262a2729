#include "ReportControl.h"

#include <stdexcept>

namespace report {

void ReportControl::setAction(int action)
{
    if (action != 1)
        return;
    // The report engine is not part of this build yet: say so instead of printing nothing.
    throw ReportError(QStringLiteral("O módulo de relatórios não está disponível nesta versão."));
}

} // namespace report
