/*
 * Runs the host window, or, when the first argument asks for it, has a library register or
 * unregister itself and exits without a window. The arguments are sorted out before any
 * application object exists, because they decide which kind is made. Exit codes are 2 for a wrong
 * command line and 1 when registration or creating the control fails.
 */
#include "ControlLoader.h"
#include "HostWindow.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

int usage(int code)
{
    QTextStream(code ? stderr : stdout)
        << "usage: velubar-host [SETTINGS-FILE]\n"
           "       velubar-host --register [LIBRARY]\n"
           "       velubar-host --unregister [LIBRARY]\n"
           "LIBRARY is the velubar library file, by default the one this program was built with.\n";
    return code;
}

// What regsvr32 does on Windows: the library registers or unregisters itself.
int registration(const QStringList &args)
{
    const bool unregister = args[1] == QLatin1String("--unregister");
    // The count includes the program name, so 3 is the option plus one library.
    if (args.size() > 3)
        return usage(2);
    const QString library = args.size() == 3 ? args[2] : ControlLoader::builtWithLibrary();
    QString error;
    const velubar::HResult hr = ControlLoader::registerServer(library, unregister, &error);
    if (!velubar::succeeded(hr)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    QTextStream(stdout) << (unregister ? "DllUnregisterServer" : "DllRegisterServer") << " in " << library
                        << " succeeded.\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() > 1 && (args[1] == QLatin1String("--register") || args[1] == QLatin1String("--unregister"))) {
        // Registering opens no window, so the core application does and no display is needed.
        QCoreApplication app(argc, argv);
        return registration(args);
    }
    if (args.size() > 2 || (args.size() == 2 && args[1].startsWith(QLatin1Char('-'))))
        return usage(args.contains(QLatin1String("--help")) ? 0 : 2);

    QApplication app(argc, argv);
    HostWindow window;
    const bool created = args.size() == 2 ? window.openSettings(args[1]) : window.newControl();
    // A settings file that fails to open ends the program only if no control exists either.
    if (!created && !window.control())
        return 1;
    window.show();
    return app.exec();
}
