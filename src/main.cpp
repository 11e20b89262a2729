#include "frame/Inicio.h"
#include "frame/SinaisSistema.h"
#include "frame/Versao.h"

#include "forms/Style.h"
#include "locale/Regional.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvanta"));
    QApplication::setApplicationVersion(QStringLiteral(MIRVANTA_VERSAO));
    regional::install(app);
    forms::installStyle();
    // The windows are laid out for a compact type, as the shop's screens always had.
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);
    // Colour icons where the desktop's theme has none.
    QIcon::setFallbackThemeName(QStringLiteral("Tango"));
    encerra_com_sinais_do_sistema();
    if (!Main())
        return 1;
    const int rc = QApplication::exec();
    rs.close();
    rs2.close();
    data::shutdownClient();
    return rc;
}
