#include "Inicio.h"

#include "FrmPrincipal.h"
#include "SinaisSistema.h"
#include "forms/MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <future>

using namespace forms;

data::Connection conexao;
data::Recordset rs;
data::Recordset rs2;
data::SqlStatement sql;
int codigo_consulta = 0;
int contador = 0;
QString nome_empresa;
QString rodape;

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

// The attachment under way while the main window is built, and the reading
// of the shop's record that follows it.
std::future<void> &conexaoPendente()
{
    static std::future<void> pendente;
    return pendente;
}
std::future<void> &estabelecimentoPendente()
{
    static std::future<void> pendente;
    return pendente;
}

struct StartupError
{
    QString text;
};

// path.txt is read whole, as UTF-8 when it is valid UTF-8 (a folder with
// accents, as Linux names them) and as single-byte text otherwise, and split
// at every "=": data source, user, password. Nothing is trimmed: a final
// line break is part of the password.
QStringList readConnectionFile()
{
    const QString path = pasta_programa() + QStringLiteral("/path.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StartupError{QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8(bytes);
    if (utf8.hasError())
        content = QString::fromLatin1(bytes);
    const QStringList fields = content.split(u'=');
    if (fields.size() < 3)
        throw StartupError{QStringLiteral("O arquivo %1 deve conter a fonte de dados, o usuário e a senha "
                                          "separados por \"=\".").arg(path)};
    return fields;
}

} // namespace

QString pasta_programa()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void define_pasta_programa(const QString &folder) { programFolderOverride() = folder; }

bool Main()
{
    QString failure;
    try {
        const QStringList fields = readConnectionFile();
        // The attachment takes as long as building the main window: both run
        // at once, and the window's load waits for the attachment, so a failed
        // one shows nothing. The shop's record is read next, while the window
        // paints; the window takes no input until the record is in, and a
        // missing record closes it again before the start-up box.
        std::promise<void> anexada;
        conexaoPendente() = anexada.get_future();
        estabelecimentoPendente() = std::async(std::launch::async, [fields, anexada = std::move(anexada)]() mutable {
            try {
                conexao.open(fields[0], fields[1], fields[2]);
            } catch (...) {
                anexada.set_exception(std::current_exception());
                return;
            }
            anexada.set_value();
            FrmPrincipal::leEstabelecimento();
        });
        FrmPrincipal &principal = forms::instance<FrmPrincipal>();
        principal.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        aguarda_estabelecimento();
        principal.mostraEstabelecimento();
        return true;
    } catch (const StartupError &e) {
        failure = e.text;
    } catch (const data::DbError &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // A failure while the attachment or the reading was still under way: it ends before anything is closed.
    try {
        aguarda_conexao();
    } catch (...) {
    }
    try {
        aguarda_estabelecimento();
    } catch (...) {
    }
    // A signal ends the program while the box below waits, too.
    encerra_com_sinais_do_sistema();
    // Nothing stays open after a failed start.
    forms::instance<FrmPrincipal>().unload();
    rs.close();
    rs2.close();
    try {
        conexao.close();
    } catch (...) {
    }
    if (msg::box(QStringLiteral("Ocorreu um erro ao tentar iniciar o programa. "
                                "Deseja visualizar a mensagem original do erro?"),
                 msg::Buttons::YesNo, msg::Icon::None, QString::fromUtf8(TituloAplicacao))
        == msg::Answer::Yes)
        msg::box(failure, msg::Buttons::Ok, msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
    return false;
}

namespace {

// Waits for `pendente` when it is under way and throws its failure; `depois`
// runs whatever its outcome. False when nothing was under way.
template<typename Depois>
bool aguarda(std::future<void> &pendente, Depois depois)
{
    if (!pendente.valid())
        return false;
    std::future<void> tarefa = std::move(pendente);
    struct Fim { Depois &f; ~Fim() { f(); } } fim{depois};
    tarefa.get();
    return true;
}

} // namespace

bool aguarda_conexao()
{
    // The database client sets its own signal handlers at the attach: ours come back, whatever its outcome.
    return aguarda(conexaoPendente(), [] { encerra_com_sinais_do_sistema(); });
}

bool aguarda_estabelecimento()
{
    return aguarda(estabelecimentoPendente(), [] {
        rs.close();
        rs2.close();
    });
}

void encerra_programa()
{
    QCoreApplication::exit(0);
}

void encerra_conexao()
{
    rs.close();
    rs2.close();
    try {
        conexao.close();
    } catch (...) {
    }
}
