#pragma once

// What the tests share: a fresh database per test, the fixture that gives it
// to every test of a program, the script that answers the program's message
// boxes, the guard that closes what a failed test left open, and the small
// helpers that drive the windows and read the database (named in the
// program's Portuguese, as the tests that call them).

#include "data/Connection.h"
#include "data/Value.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"

#include <QLineEdit>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace forms {
class Grid;
}

namespace testing {

// The database template made once per test run (see tests/CMakeLists.txt).
QString templateDatabase();

// A copy of the template in a folder of its own, removed with the object.
class FreshDatabase
{
public:
    FreshDatabase();
    const QString &path() const { return m_path; }
    const QString &folder() const { return m_folder; }
    // Opens the program's shared connection on this copy.
    void connectProgram() const;
    // Opens another workstation's connection on this copy.
    void connectWorkstation(data::Connection &outra) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_path;
};

// The fixture of a test program that works on the database: the program's
// environment once, and for each test a fresh copy of the database with the
// program's connection open on it, closed after the test. A test class that
// shows windows unloads them in its own cleanup() and then calls this one's;
// one that needs rows of its own adds them in its own init() after this one's.
class ProgramTest : public QObject
{
    Q_OBJECT
protected:
    // The database copy of the test that is running.
    const FreshDatabase &banco() const;

protected slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    std::unique_ptr<FreshDatabase> m_db;
};

// Answers the message and input boxes in the order the test expects them.
// A box that the script did not expect is recorded as a failure and answered
// with the safest button (No, Cancel or OK). While no script is alive, every
// box is such a failure.
class BoxScript
{
public:
    struct Expected
    {
        QString text;            // the whole text, or a part of it when `partial`
        forms::msg::Answer answer = forms::msg::Answer::Ok;
        QString typed;           // for input boxes
        bool partial = false;
    };

    BoxScript();
    ~BoxScript();

    // Expects a box whose text is `text` exactly, answered with `answer`.
    BoxScript &expect(const QString &text, forms::msg::Answer answer = forms::msg::Answer::Ok);
    // Expects a box whose text contains `part`.
    BoxScript &expectContaining(const QString &part, forms::msg::Answer answer = forms::msg::Answer::Ok);
    // Expects an input box, answered by typing `typed` and OK.
    BoxScript &expectInput(const QString &prompt, const QString &typed);

    const QList<forms::msg::Box> &shown() const { return m_shown; }
    // Empty when every expected box came, in order, and no other.
    QString problems() const;
    bool ok() const { return problems().isEmpty(); }

private:
    forms::msg::Response answer(const forms::msg::Box &box);
    QList<Expected> m_expected;
    QList<forms::msg::Box> m_shown;
    QStringList m_failures;
};

// Writes path.txt with exactly this content into `folder`.
void writePathFile(const QString &folder, const QByteArray &content);

// The middle value of a benchmark's timings.
double median(QList<double> timings);

// Sets up what every test program needs (regional settings, pt_BR buttons).
// Inside a test program it also installs the guard against hangs: once the
// running test has failed, every popup and modal window still open is closed
// (a refused close hides it), so that a check failing inside a callback that
// was to answer a modal window ends the test instead of leaving it waiting in
// the window's loop; and a box shown with no BoxScript fails the test and is
// answered with the safest button instead of waiting for a click.
void initProgramEnvironment();

// The control `name` of the window `janela`; a missing control ends the test program.
template<class T = QLineEdit>
T *ctl(forms::Form &janela, const char *name)
{
    T *w = janela.control<T>(QString::fromLatin1(name));
    if (!w)
        qFatal("%s has no control %s", qPrintable(janela.window()->objectName()), name);
    return w;
}

// Shows the window (not modally) and waits until it is the active one.
void mostra(forms::Form &janela);

// The modal window that has just opened, once it has the focus.
QWidget *modalAtivo();

// The widget with the keyboard focus.
QWidget *foco();

// Types text into the widget key by key, as a person does (accents included;
// "\b" is Backspace).
void digita(QWidget *w, const QString &texto);

// Clicks into the box `name` of `janela`, selects what it holds and types
// `texto` over it; an empty `texto` erases the box with Backspace.
void preenche(forms::Form &janela, const char *name, const QString &texto);
// The same in the box itself.
void preenche(QLineEdit *box, const QString &texto);

// Pastes `texto` over what the box holds: it does not pass through the key filters.
void cola(QLineEdit *box, const QString &texto);

// The keys listed in column 0 of the grid, from row 1 up to the first empty row.
QList<int> listados(forms::Grid *g);

// Clicks (or double-clicks) the data row `linha` of the grid (row 1 is the first under the headings).
void clicaLinha(forms::Grid *g, int linha, bool duplo = false);
// Clicks (or double-clicks) the cell of data row `linha` and column `coluna`.
void clicaCelula(forms::Grid *g, int linha, int coluna, bool duplo = false);

// The first column of the first row the query returns through `c` (the program's
// connection by default), or a null value when it returns none.
data::Value valor(data::Connection &c, const QString &sql, const QList<data::Value> &params = {});
data::Value valor(const QString &sql, const QList<data::Value> &params = {});
// The same, as a whole number.
int conta(const QString &sql, const QList<data::Value> &params = {});

// Runs an "insert ... returning ncodigo" on the program's connection and gives the key back.
int insere(const char *sql, const QList<data::Value> &params);
// A new city, by its key.
int insereCidade(const QString &nome, const QString &uf);
// A new equipment type, its properties in the order given, a client's machine of a type: their keys.
int insereEquipamento(const QString &descricao);
QList<int> inserePropriedades(int equipamento, const QStringList &nomes);
int insereMaquina(int cliente, int equipamento, const QString &identificacao);

// The ways a clerk leaves a registration window, the rows of a test's _data()
// (column "how"): "&Sair", Esc, the window's close box.
void casos_saida();
// Leaves the registration window the way `how` names (Esc is pressed in
// `caixa`) and waits until it has unloaded.
void sai_do_cadastro(forms::Form &janela, const QString &how, QWidget *caixa);

// The text of a PDF as pdftotext reads it, laid out; page `pagina` only when above 0.
QString textoPdf(const QString &pdf, int pagina = 0);

// The window stands in the middle of the screen, as centraliza_form puts it.
bool centrada(const QWidget *janela);

// Empty when every text is in `texto`, each after the one before; otherwise
// what is missing or out of place, with the text.
QString emOrdem(const QString &texto, const QStringList &partes);

} // namespace testing

#define QVERIFY_BOXES(script) QVERIFY2((script).ok(), qPrintable((script).problems()))

#define QVERIFY_EM_ORDEM(texto, ...)                                                                               \
    do {                                                                                                           \
        const QString problema = testing::emOrdem(texto, __VA_ARGS__);                                             \
        QVERIFY2(problema.isEmpty(), qPrintable(problema));                                                        \
    } while (false)
