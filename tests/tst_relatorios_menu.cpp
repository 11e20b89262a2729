// The five management reports of the "Relatórios" menu: each printed for a
// small shop (two clients, three machines, two technicians, orders over three
// months, some instalments settled) and read back from its PDF; the formulas
// and selections they hand the report control; and the menu items driven as a
// user drives them, through the period window and the lookup to the preview.

#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/FrmPrincipal.h"
#include "frame/FrmSelecionaPeriodo.h"
#include "frame/Inicio.h"
#include "frame/RelatoriosMenu.h"
#include "frame/Rotinas.h"
#include "report/PreviewWindow.h"
#include "report/ReportDocument.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using data::Decimal;
using testing::insere;
using testing::textoPdf;

namespace {

// The report control belongs to the main window, which init() unloads and loads again, so it is
// asked for afresh at each use and no reference is kept across tests.
report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// The shop's name and the bakery's both carry an apostrophe, the character that ends a quoted text
// in a report formula or in SQL. The shop's name travels through a formula, the client's through
// the rows the reports read.
const QString NomeOficina = QStringLiteral("Oficina do Zé D'Ávila");
const QString Padaria = QStringLiteral("Padaria Pão D'Ouro");
const QString Maria = QStringLiteral("Maria Conceição");

// Reads an amount written with a decimal point, as in "101.84", without passing through a
// floating-point number, so the cents stay exact. A text that does not parse is a mistake in the
// test data itself, and qFatal ends the whole run instead of failing one test.
Decimal reais(const char *plain)
{
    Decimal d;
    if (!Decimal::parse(QString::fromLatin1(plain), &d))
        qFatal("not a decimal: %s", plain);
    return d;
}

// The shop of the tests: two clients, their machines, two technicians, five
// orders from January to March 2013 (one of them still being entered, owned
// by client 1), their instalments and settlements.
struct Oficina
{
    // Codes the database gave to the rows. Zero means the row was not inserted, as in
    // emptyReportStillPrints(), which fills in just `marcio` and `padaria`.
    int padaria = 0, maria = 0;
    int marcio = 0, ana = 0;
    int impressora = 0, notebookPadaria = 0, notebookMaria = 0;
    int o1 = 0, o2 = 0, o3 = 0, o4 = 0, emDigitacao = 0;
};

// The order's value is stored as given, not added up from its items, so the caller keeps the two
// in step: order 1 is 230 and its items are 150 and 80.
int ordem(int cliente, QDate data, const char *valor)
{
    return insere("insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida) values "
                  "(?, ?, ?, ?, '', 1, 1) returning ncodigo",
                  {cliente, data, QTime(9, 30), reais(valor)});
}

// The technician belongs to the item and not to the order, so one order can have services by both.
// The generated code is dropped because the tests find items by their service text.
void item(int ordem, int maquina, const QString &servico, const char *valor, int tecnico)
{
    insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) values "
           "(?, ?, ?, ?, ?) returning ncodigo",
           {ordem, maquina, servico, reais(valor), tecnico});
}

// `pago` is stored as given and is independent of baixa(): an instalment settled in full needs
// both the 1 here and a settlement for its whole value, or the two tables contradict each other.
int parcela(int ordem, const char *rotulo, const char *valor, QDate vencimento, int pago)
{
    return insere("insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento) "
                  "values (?, ?, ?, ?, ?) returning ncodigo",
                  {ordem, QString::fromLatin1(rotulo), reais(valor), pago, vencimento});
}

// The time of day is kept with the date, which the whole-day tests depend on. The settlements for
// the whole instalment use the default type; the one for part of it, 40 out of 115, passes "P".
void baixa(int conta, const char *valor, QDateTime quando, const char *tipo = "I")
{
    insere("insert into baixa_conta_receber (nconta_receber, nvalor_baixa, ctipo_baixa, ddata_baixa) "
           "values (?, ?, ?, ?) returning ncodigo",
           {conta, reais(valor), QString::fromLatin1(tipo), quando});
}

// Inserts parents before the rows that refer to them and hands back the generated codes, which the
// tests put in their expected texts instead of assuming numbers. Changing an amount or a date here
// changes totals written out in many of the data tables below.
Oficina monta()
{
    Oficina f;
    const int cidade = testing::insereCidade(QStringLiteral("São João del-Rei"), QStringLiteral("MG"));
    const char *cliente = "insert into cliente (cfantasia, crazao, ncidade) values (?, ?, ?) returning ncodigo";
    f.padaria = insere(cliente, {Padaria, Padaria, cidade});
    f.maria = insere(cliente, {Maria, Maria, cidade});
    const char *tecnico = "insert into tecnico (cfantasia, ncidade, ncomissao) values (?, ?, ?) returning ncodigo";
    f.marcio = insere(tecnico, {QStringLiteral("Márcio Técnico"), cidade, Decimal::fromInt(10)});
    // A rate that is not whole makes commissions that need rounding: 12.5 % of 105.50 is 13.1875,
    // printed as 13,19.
    f.ana = insere(tecnico, {QStringLiteral("Ana Paula Antunes"), cidade, reais("12.5")});
    const char *tipo = "insert into equipamento (cdescricao) values (?) returning ncodigo";
    const int laser = insere(tipo, {QStringLiteral("Impressora laser")});
    const int notebook = insere(tipo, {QStringLiteral("Notebook")});
    const char *maquina = "insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, ?) "
                          "returning ncodigo";
    f.impressora = insere(maquina, {f.padaria, laser, QStringLiteral("HP 1020 série BR123")});
    // The bakery has two machines so that the report by client has two groups to form and to
    // subtotal.
    f.notebookPadaria = insere(maquina, {f.padaria, notebook, QStringLiteral("Dell Inspiron 15")});
    f.notebookMaria = insere(maquina, {f.maria, notebook, QStringLiteral("Lenovo T440")});

    f.o1 = ordem(f.padaria, QDate(2013, 1, 10), "230");
    item(f.o1, f.impressora, QStringLiteral("Troca do rolo"), "150", f.marcio);
    item(f.o1, f.notebookPadaria, QStringLiteral("Limpeza interna"), "80", f.ana);
    f.o2 = ordem(f.maria, QDate(2013, 1, 31), "120");
    item(f.o2, f.notebookMaria, QStringLiteral("Troca de teclado"), "120", f.marcio);
    // Settled in three parts that do not divide evenly: 305.50 / 3 is 101.8333..., so the first
    // instalment takes the extra cent, and 101.84 + 101.83 + 101.83 gives 305.50 again.
    f.o3 = ordem(f.padaria, QDate(2013, 2, 15), "305.5");
    item(f.o3, f.impressora, QStringLiteral("Revisão geral"), "200", f.marcio);
    item(f.o3, f.impressora, QStringLiteral("Troca do fusor"), "105.5", f.ana);
    f.o4 = ordem(f.maria, QDate(2013, 3, 1), "60");
    item(f.o4, f.notebookMaria, QStringLiteral("Formatação"), "60", f.ana);
    // An order being entered: still owned by client 1, its first item already stored.
    f.emDigitacao = ordem(1, QDate(2013, 1, 20), "0");
    // The item is on the bakery's machine, by Márcio and dated within January, so nothing but the
    // order's owner can keep it out of their reports. Its 99 also differs from the order's value
    // of 0, which shows whether billing adds orders or items.
    item(f.emDigitacao, f.impressora, QStringLiteral("Em digitação"), "99", f.marcio);

    const int o1p1 = parcela(f.o1, "1/2", "115", QDate(2013, 1, 10), 1);
    baixa(o1p1, "115", QDateTime(QDate(2013, 1, 10), QTime(10, 0)));
    // Part paid: 40 of 115 is settled, so 75 stays open and the instalment keeps `npago` at 0.
    const int o1p2 = parcela(f.o1, "2/2", "115", QDate(2013, 2, 10), 0);
    baixa(o1p2, "40", QDateTime(QDate(2013, 2, 5), QTime(16, 20)), "P");
    // Settled late on the last day of January, and early on the first of February.
    const int o2p1 = parcela(f.o2, "1/1", "120", QDate(2013, 1, 31), 1);
    baixa(o2p1, "120", QDateTime(QDate(2013, 1, 31), QTime(23, 59, 59)));
    const int o3p1 = parcela(f.o3, "1/3", "101.84", QDate(2013, 2, 15), 1);
    // Settled two weeks before it falls due, so a report of money received that went by the due
    // date instead of the settlement date would place it on another day.
    baixa(o3p1, "101.84", QDateTime(QDate(2013, 2, 1), QTime(0, 0, 1)));
    parcela(f.o3, "2/3", "101.83", QDate(2013, 3, 15), 0);
    parcela(f.o3, "3/3", "101.83", QDate(2013, 4, 15), 0);
    parcela(f.o4, "1/1", "60", QDate(2013, 3, 1), 0);
    return f;
}

// Empty when every text is in `texto`, each after the one before; otherwise
// what is missing or out of place, with the text.
QString emOrdem(const QString &texto, const QStringList &partes)
{
    // `de` is where the next search starts. It moves past each text found, so a text asked for
    // twice has to appear twice. Other text may lie between two matches, which is why the tests
    // also count rows or look for what must be absent.
    qsizetype de = 0;
    for (const QString &p : partes) {
        const qsizetype i = texto.indexOf(p, de);
        if (i < 0)
            return QStringLiteral("missing or out of order: \"%1\" in:\n%2").arg(p, texto);
        de = i + p.size();
    }
    return QString();
}

// The expected texts come as a braced list, whose commas the preprocessor takes for argument
// separators; the variadic part puts them together again. QVERIFY2 returns from the function it
// stands in, so as a macro it stops the test itself and reports the test's own line.
#define QVERIFY_EM_ORDEM(texto, ...)                                                                               \
    do {                                                                                                           \
        const QString problema = emOrdem(texto, __VA_ARGS__);                                                      \
        QVERIFY2(problema.isEmpty(), qPrintable(problema));                                                        \
    } while (false)

// Order codes as the reports print them, with no thousands separator.
QString n(int codigo) { return QString::number(codigo); }

// Runs the main window's menu item `item`, accepting the period window as it
// opens; `roteiro` answers the windows after it. Returns the windows that opened.
QStringList executaItem(const QString &item, testing::RoteiroJanelas &roteiro)
{
    // The answer for the period window has to be registered before the item is triggered, since
    // the window opens during the trigger. Clicking the button without typing leaves the dates the
    // window proposes.
    roteiro.quando(QStringLiteral("FrmSelecionaPeriodo"),
                   [](QWidget *janela) { janela->findChild<QPushButton *>(QStringLiteral("Command1"))->click(); });
    // Triggered inside executa() so that the windows it opens are met by the registered answers
    // and recorded in abertas().
    roteiro.executa([&] { forms::instance<FrmPrincipal>().window()->findChild<QAction *>(item)->trigger(); });
    return roteiro.abertas();
}

// Lets a data table name the report a row is about; prepara() turns the name into the matching
// call.
enum class Relatorio { ContasReceber, ContasRecebidas, ExtratoTecnico, Faturamento, ServicoCliente };

} // namespace

// QTest columns hold their values as QVariant, which needs the type declared to the meta-type
// system. The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Relatorio)

class TestRelatoriosMenu : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row too, not just once per function, so
    // each row starts with its own database contents and output folder.
    void init();
    void cleanup();

    void contasReceberListsOpenInstalmentsDueInPeriod();
    void contasRecebidasTakesWholeDays_data();
    void contasRecebidasTakesWholeDays();
    void extratoListsOnlyTheTechnicianInPeriod_data();
    void extratoListsOnlyTheTechnicianInPeriod();
    void faturamentoFigures_data();
    void faturamentoFigures();
    void servicoClienteGroupsByMachine();
    void ordersBeingEnteredStayOutOfServiceViews();
    void everyReportHeadsAndFootsItsPages_data();
    void everyReportHeadsAndFootsItsPages();
    void emptyReportStillPrints_data();
    void emptyReportStillPrints();
    void startAfterEndSelectsNothing();
    void longTextsPrintWhole();
    void formulasAndSelections_data();
    void formulasAndSelections();
    void noFormulaCarriedFromReportBefore();
    void menuItemsPrint_data();
    void menuItemsPrint();
    void lookupLeftWithoutChoicePrintsNothing_data();
    void lookupLeftWithoutChoicePrintsNothing();
    void missingReportFileSaysSo();
    void faturamentoRefusedByDatabaseIsTold();

private:
    // Replaced by a new folder at each init(); the old one is deleted with its object unless
    // automatic removal was switched off.
    std::unique_ptr<QTemporaryDir> m_out;
    // The shop's name the reports print (with an apostrophe), read again by the main window.
    void renomeiaOficina(const QString &nome);
    // The report as the control has it now, written to PDF and read back as running text.
    QString imprime(const QString &nome) const
    {
        // Column gaps and line ends in the PDF depend on the layout. simplified() turns each run
        // of white space into one space, so expected rows can be written as their cells joined by
        // single spaces. `nome` is the file name, so two reports printed in one test need
        // different names.
        const QString pdf = m_out->filePath(nome + QStringLiteral(".pdf"));
        cr().exportPdf(pdf);
        return textoPdf(pdf).simplified();
    }
    void prepara(Relatorio r, const Oficina &f, const QString &de, const QString &ate);
};

void TestRelatoriosMenu::init()
{
    // The base class goes first because the lines below already use the database's folder and its
    // connection.
    ProgramTest::init();
    // MIRVANTA_REPORT_OUT keeps the PDFs the tests write there, to look at.
    const QString keep = qEnvironmentVariable("MIRVANTA_REPORT_OUT");
    // The X's are replaced by characters that make the name unique, so data rows that write the
    // same file name do not overwrite one another's PDFs.
    m_out = std::make_unique<QTemporaryDir>(keep.isEmpty() ? QDir::tempPath() + QStringLiteral("/tst_relatorios_menu-XXXXXX")
                                                           : keep + QStringLiteral("/XXXXXX"));
    m_out->setAutoRemove(keep.isEmpty());
    // The program folder holds the report files, as installed.
    define_pasta_programa(banco().folder());
    // The report files are copied, not used where they lie in the source tree, so a test can
    // delete one. QFile::copy does not overwrite and returns false if the target exists, so the
    // database's folder must be a new one for each test.
    QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
    const QDir fontes(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio"));
    for (const QString &rpt : fontes.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QVERIFY(QFile::copy(fontes.filePath(rpt), banco().folder() + QStringLiteral("/relatorio/") + rpt));
    // Comes last, with the database and the program folder both in place, because it loads the
    // main window.
    renomeiaOficina(NomeOficina);
}

void TestRelatoriosMenu::cleanup()
{
    // The windows are unloaded while the database is still there, and only then does the base
    // class put its own things away. A window left loaded would carry its dates, its choice or its
    // formulas into the next test.
    forms::instance<FrmSelecionaPeriodo>().unload();
    forms::instance<FrmConsulta>().unload();
    forms::instance<FrmPrincipal>().unload();
    define_pasta_programa(QString());
    ProgramTest::cleanup();
}

void TestRelatoriosMenu::renomeiaOficina(const QString &nome)
{
    // The name goes in as a parameter, so its apostrophe needs no doubling here. The main window
    // keeps what it read when it was loaded, hence the unload and load after the update.
    conexao.execute(data::SqlStatement("update estabelecimento set cfantasia = ? where ncodigo = 1", {nome}));
    forms::instance<FrmPrincipal>().unload();
    forms::instance<FrmPrincipal>().load(); // reads the shop's name and the footer
}

void TestRelatoriosMenu::prepara(Relatorio r, const Oficina &f, const QString &de, const QString &ate)
{
    // Both dates are written dd/mm/yyyy. The report by client has no period and ignores them, and
    // the extract is for Márcio. Billing alone returns a result to check, because it reads its
    // figures from the database while being prepared. A failed QVERIFY here returns from prepara()
    // and not from the calling test, which goes on with the failure recorded.
    switch (r) {
    case Relatorio::ContasReceber: prepara_contas_receber(de, ate); break;
    case Relatorio::ContasRecebidas: prepara_contas_recebidas(de, ate); break;
    case Relatorio::ExtratoTecnico: prepara_extrato_servico_tecnico(de, ate, f.marcio); break;
    case Relatorio::Faturamento: QVERIFY(prepara_demonstrativo_faturamento(de, ate)); break;
    case Relatorio::ServicoCliente: prepara_servico_cliente(f.padaria); break;
    }
}

void TestRelatoriosMenu::contasReceberListsOpenInstalmentsDueInPeriod()
{
    // Three instalments qualify: 115 with 40 paid, 60 and 101.83. Their values add up to 276.83,
    // less the 40 already received leaves 236.83.
    const Oficina f = monta();
    prepara_contas_receber(QStringLiteral("01/02/2013"), QStringLiteral("31/03/2013"));
    const QString texto = imprime(QStringLiteral("003"));
    // By due date: what each still owes after its settlements.
    QVERIFY_EM_ORDEM(texto, {QStringLiteral("CONTAS A RECEBER"), QStringLiteral("Periodo de 01/02/2013 a 31/03/2013"),
                             QStringLiteral("Vencimento Cliente Ordem Parcela Valor parcela Valor pago Em aberto"),
                             QStringLiteral("10/02/2013 ") + Padaria + u' ' + n(f.o1) + QStringLiteral(" 2/2 R$ 115,00 R$ 40,00 R$ 75,00"),
                             QStringLiteral("01/03/2013 ") + Maria + u' ' + n(f.o4) + QStringLiteral(" 1/1 R$ 60,00 R$ 0,00 R$ 60,00"),
                             QStringLiteral("15/03/2013 ") + Padaria + u' ' + n(f.o3) + QStringLiteral(" 2/3 R$ 101,83 R$ 0,00 R$ 101,83"),
                             QStringLiteral("Total R$ 276,83 R$ 40,00 R$ 236,83")});
    // Settled in full, or due after the period: not listed.
    QVERIFY2(!texto.contains(QStringLiteral(" 1/2 ")), qPrintable(texto));
    // The spaces around the label keep it from matching inside a longer text. The 3/3 instalment
    // is due on 15/04, after the period.
    QVERIFY2(!texto.contains(QStringLiteral(" 3/3 ")), qPrintable(texto));
    // The count also covers what the texts above do not look for: instalment 1/3 of order 3 is due
    // on 15/02, inside the period, but is settled and would make a fourth row.
    QCOMPARE(cr().document()->rowCount(), 3);
}

void TestRelatoriosMenu::contasRecebidasTakesWholeDays_data()
{
    // Rows name orders as o1, o2 and so on because this function runs before init() and monta(),
    // when the orders have no codes yet. The test swaps in the real codes and clients.
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QStringList>("linhas"); // "settlement date|order|instalment|due|value|received"
    QTest::addColumn<QString>("total");
    // The settlement at 23:59:59 on the 31st belongs to January, the one at
    // 00:00:01 on the 1st to February.
    QTest::newRow("janeiro") << "01/01/2013" << "31/01/2013"
                             << QStringList{"10/01/2013|o1|1/2|10/01/2013|R$ 115,00|R$ 115,00",
                                            "31/01/2013|o2|1/1|31/01/2013|R$ 120,00|R$ 120,00"}
                             << "Total R$ 235,00 R$ 235,00";
    // Start and end on the same day: an end taken as midnight at the start of the 31st would lose
    // the settlement made at 23:59:59.
    QTest::newRow("só o último dia") << "31/01/2013" << "31/01/2013"
                                     << QStringList{"31/01/2013|o2|1/1|31/01/2013|R$ 120,00|R$ 120,00"}
                                     << "Total R$ 120,00 R$ 120,00";
    // The 40 received on 05/02 is not expected here although it falls in the period: its
    // instalment is only part paid. That leaves the 101.84 alone in the total.
    QTest::newRow("fevereiro") << "01/02/2013" << "28/02/2013"
                               << QStringList{"01/02/2013|o3|1/3|15/02/2013|R$ 101,84|R$ 101,84"}
                               << "Total R$ 101,84 R$ 101,84";
}

void TestRelatoriosMenu::contasRecebidasTakesWholeDays()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QStringList, linhas);
    QFETCH(QString, total);
    const Oficina f = monta();
    // The client is looked up from the order's key, as each order has one owner, so the rows do
    // not have to repeat it.
    const QHash<QString, QString> clientes = {{"o1", Padaria}, {"o2", Maria}, {"o3", Padaria}};
    const QHash<QString, int> ordens = {{"o1", f.o1}, {"o2", f.o2}, {"o3", f.o3}};
    prepara_contas_recebidas(de, ate);
    const QString texto = imprime(QStringLiteral("004"));
    QStringList esperado{QStringLiteral("CONTAS RECEBIDAS"), QStringLiteral("Periodo de %1 a %2").arg(de, ate),
                         QStringLiteral("Recebimento Cliente Ordem Parcela Vencimento Valor parcela Valor recebido")};
    for (const QString &l : linhas) {
        // "10/01/2013|o1|1/2|..." becomes the date, the bakery's name, the code of order 1, then
        // the remaining cells unchanged, in the order of the printed columns.
        const QStringList c = l.split(u'|');
        esperado << QStringList{c[0], clientes[c[1]], n(ordens[c[1]]), c[2], c[3], c[4], c[5]}.join(u' ');
    }
    esperado << total;
    QVERIFY_EM_ORDEM(texto, esperado);
    // emOrdem() lets extra text pass between two expected rows, so a settlement that should not be
    // listed shows up in this count.
    QCOMPARE(cr().document()->rowCount(), linhas.size());
}

void TestRelatoriosMenu::extratoListsOnlyTheTechnicianInPeriod_data()
{
    // A flag instead of a code, for the technicians are not in the database yet when the table is
    // built.
    QTest::addColumn<bool>("ana"); // Ana's extract; Márcio's otherwise
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QStringList>("linhas"); // "date|order|client|machine|service|value|commission"
    QTest::addColumn<QString>("taxa");
    // Márcio at 10 %: 150 and 120 give 15 and 12, together 27. Ana at 12.5 %: 80, 105.50 and 60
    // give 10, 13.1875 and 7.50, together 30.6875, printed as 30,69.
    QTest::addColumn<QString>("total");
    // January: not the February service, not Ana's, not the order still being entered.
    QTest::newRow("Márcio em janeiro")
        << false << "01/01/2013" << "31/01/2013"
        << QStringList{"10/01/2013|o1|padaria|Impressora laser - HP 1020 série BR123|Troca do rolo|R$ 150,00|R$ 15,00",
                       "31/01/2013|o2|maria|Notebook - Lenovo T440|Troca de teclado|R$ 120,00|R$ 12,00"}
        << "Comissão: 10 %" << "Total R$ 270,00 R$ 27,00";
    // A rate with a decimal, and commissions summed exactly before rounding (13,1875).
    QTest::newRow("Ana no trimestre")
        << true << "01/01/2013" << "31/03/2013"
        << QStringList{"10/01/2013|o1|padaria|Notebook - Dell Inspiron 15|Limpeza interna|R$ 80,00|R$ 10,00",
                       "15/02/2013|o3|padaria|Impressora laser - HP 1020 série BR123|Troca do fusor|R$ 105,50|R$ 13,19",
                       "01/03/2013|o4|maria|Notebook - Lenovo T440|Formatação|R$ 60,00|R$ 7,50"}
        << "Comissão: 12,5 %" << "Total R$ 245,50 R$ 30,69";
}

void TestRelatoriosMenu::extratoListsOnlyTheTechnicianInPeriod()
{
    QFETCH(bool, ana);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QStringList, linhas);
    QFETCH(QString, taxa);
    QFETCH(QString, total);
    const Oficina f = monta();
    const QHash<QString, int> ordens = {{"o1", f.o1}, {"o2", f.o2}, {"o3", f.o3}, {"o4", f.o4}};
    const QHash<QString, QString> clientes = {{"padaria", Padaria}, {"maria", Maria}};
    // Order 1 has an item by each technician, so the selection has to go by the item's technician:
    // one that took whole orders would list both services in both extracts.
    prepara_extrato_servico_tecnico(de, ate, ana ? f.ana : f.marcio);
    const QString texto = imprime(QStringLiteral("006"));
    QStringList esperado{QStringLiteral("EXTRATO DE SERVIÇOS POR TÉCNICO"), QStringLiteral("Periodo de %1 a %2").arg(de, ate),
                         QStringLiteral("Técnico: ") + (ana ? QStringLiteral("Ana Paula Antunes") : QStringLiteral("Márcio Técnico")),
                         taxa, QStringLiteral("Data Ordem Cliente Equipamento Serviço Valor Comissão")};
    for (const QString &l : linhas) {
        // The machine cell is already written as type, dash and identification, the way the report
        // joins the two.
        const QStringList c = l.split(u'|');
        esperado << QStringList{c[0], n(ordens[c[1]]), clientes[c[2]], c[3], c[4], c[5], c[6]}.join(u' ');
    }
    esperado << total;
    QVERIFY_EM_ORDEM(texto, esperado);
    QCOMPARE(cr().document()->rowCount(), linhas.size());
    // "Em digitação" is Márcio's and dated 20/01, so in his January extract it meets both the
    // period and the technician. The other text is a service by the other technician on order 1.
    // fromUtf8 is needed for the accents in a plain char literal.
    for (const char *outro : {"Em digitação", ana ? "Troca do rolo" : "Limpeza interna"})
        QVERIFY2(!texto.contains(QString::fromUtf8(outro)), qPrintable(texto));
}

void TestRelatoriosMenu::faturamentoFigures_data()
{
    // The figures are kept as printed text, since the report receives them already formatted
    // inside its formulas.
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("clientes");
    QTest::addColumn<QString>("faturamento");
    QTest::addColumn<QString>("manutencoes");
    // Every order dated in the period counts, the one still owned by client 1 too.
    QTest::newRow("janeiro") << "01/01/2013" << "31/01/2013" << "3" << "R$ 350,00" << "4";
    // Orders of 230, 120, 305.50, 60 and 0 make 715.50, and their items number 2, 1, 2, 1 and 1,
    // which is 7. Clients are counted once each: the bakery and Maria have two orders apiece, and
    // client 1 makes the third.
    QTest::newRow("trimestre") << "01/01/2013" << "31/03/2013" << "3" << "R$ 715,50" << "7";
    QTest::newRow("um dia") << "15/02/2013" << "15/02/2013" << "1" << "R$ 305,50" << "2";
    // A sum over no orders has no value in SQL. It still has to come out as R$ 0,00, and the
    // preparation has to report success.
    QTest::newRow("sem ordens") << "01/06/2013" << "30/06/2013" << "0" << "R$ 0,00" << "0";
}

void TestRelatoriosMenu::faturamentoFigures()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, clientes);
    QFETCH(QString, faturamento);
    QFETCH(QString, manutencoes);
    monta();
    // No message box is expected: the script is left without any, and it is checked as soon as the
    // figures have been read.
    testing::BoxScript boxes;
    QVERIFY(prepara_demonstrativo_faturamento(de, ate));
    QVERIFY_BOXES(boxes);
    // The formulas are checked before the PDF, so a failure tells a wrong figure from a figure
    // that was right but printed badly.
    QCOMPARE(cr().formulas[0], QStringLiteral("Clientes='%1'").arg(clientes));
    QCOMPARE(cr().formulas[1], QStringLiteral("Faturamento='%1'").arg(faturamento));
    QCOMPARE(cr().formulas[2], QStringLiteral("Manutencoes='%1'").arg(manutencoes));
    const QString texto = imprime(QStringLiteral("007"));
    QVERIFY_EM_ORDEM(texto, {QStringLiteral("DEMONSTRATIVO DE FATURAMENTO"), QStringLiteral("Periodo de %1 a %2").arg(de, ate),
                             QStringLiteral("Clientes atendidos: ") + clientes, QStringLiteral("Faturamento: ") + faturamento,
                             QStringLiteral("Manutenções realizadas: ") + manutencoes});
}

void TestRelatoriosMenu::servicoClienteGroupsByMachine()
{
    // Order 1 covers both machines, so its two items have to part into different groups. The laser
    // printer adds up 150, 200 and 105.50 to 455.50, the notebook has 80, and the two subtotals
    // make 535.50.
    const Oficina f = monta();
    prepara_servico_cliente(f.padaria);
    const QString texto = imprime(QStringLiteral("008"));
    QVERIFY_EM_ORDEM(texto, {QStringLiteral("RELAÇÃO DE SERVIÇOS POR CLIENTE"), QStringLiteral("Cliente: ") + Padaria,
                             QStringLiteral("Data Ordem Serviço Técnico Valor"),
                             QStringLiteral("Impressora laser - HP 1020 série BR123"),
                             QStringLiteral("10/01/2013 ") + n(f.o1) + QStringLiteral(" Troca do rolo Márcio Técnico R$ 150,00"),
                             QStringLiteral("15/02/2013 ") + n(f.o3) + QStringLiteral(" Revisão geral Márcio Técnico R$ 200,00"),
                             QStringLiteral("15/02/2013 ") + n(f.o3) + QStringLiteral(" Troca do fusor Ana Paula Antunes R$ 105,50"),
                             QStringLiteral("Subtotal do equipamento R$ 455,50"),
                             QStringLiteral("Notebook - Dell Inspiron 15"),
                             QStringLiteral("10/01/2013 ") + n(f.o1) + QStringLiteral(" Limpeza interna Ana Paula Antunes R$ 80,00"),
                             QStringLiteral("Subtotal do equipamento R$ 80,00"), QStringLiteral("Total geral R$ 535,50")});
    // Maria's services, and the item of the order still being entered, are not hers.
    for (const QString &outro : {QStringLiteral("Lenovo"), QStringLiteral("Em digitação"), Maria})
        QVERIFY2(!texto.contains(outro), qPrintable(texto));
}

void TestRelatoriosMenu::ordersBeingEnteredStayOutOfServiceViews()
{
    const Oficina f = monta();
    // The two views name the order's code differently, hence one statement for each.
    for (const char *visao : {"select count(*) from servico_por_tecnico where codigo_ordem = ?",
                              "select count(*) from servico_equipamento where codigo = ?"}) {
        QCOMPARE(testing::conta(QString::fromLatin1(visao), {f.emDigitacao}), 0);
        // Order 3 is the control: with its 2 items counted by the same statement, the 0 before it
        // means the order was left out and not that the query finds nothing at all.
        QCOMPARE(testing::conta(QString::fromLatin1(visao), {f.o3}), 2);
    }
    // Once saved with its client, the order's items are listed.
    conexao.execute(data::SqlStatement("update ordem set ncliente = ? where ncodigo = ?", {f.padaria, f.emDigitacao}));
    // Changing the owner is enough. The order was stored as concluded from the start, by ordem(),
    // so it is the client and not that column that the views go by.
    QCOMPARE(testing::conta(QStringLiteral("select count(*) from servico_por_tecnico where codigo_ordem = ?"), {f.emDigitacao}), 1);
    QCOMPARE(testing::conta(QStringLiteral("select count(*) from servico_equipamento where codigo = ?"), {f.emDigitacao}), 1);
}

void TestRelatoriosMenu::everyReportHeadsAndFootsItsPages_data()
{
    // The row names serve twice: they tell the report in the test's output and become the name of
    // its PDF.
    QTest::addColumn<Relatorio>("relatorio");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("comPeriodo");
    QTest::newRow("003") << Relatorio::ContasReceber << "CONTAS A RECEBER" << true;
    QTest::newRow("004") << Relatorio::ContasRecebidas << "CONTAS RECEBIDAS" << true;
    QTest::newRow("006") << Relatorio::ExtratoTecnico << "EXTRATO DE SERVIÇOS POR TÉCNICO" << true;
    QTest::newRow("007") << Relatorio::Faturamento << "DEMONSTRATIVO DE FATURAMENTO" << true;
    QTest::newRow("008") << Relatorio::ServicoCliente << "RELAÇÃO DE SERVIÇOS POR CLIENTE" << false;
}

// The shop's name (with an apostrophe), the title, the period and the footer line with the page number.
void TestRelatoriosMenu::everyReportHeadsAndFootsItsPages()
{
    QFETCH(Relatorio, relatorio);
    QFETCH(QString, titulo);
    QFETCH(bool, comPeriodo);
    const Oficina f = monta();
    // Checked before it is used as an expected text, because emOrdem() finds an empty text
    // anywhere, and a footer that was never read would then go unnoticed.
    QVERIFY(rodape.startsWith(NomeOficina + QStringLiteral(" - Rua das Flores, 100")));
    prepara(relatorio, f, QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
    const QString texto = imprime(QString::fromLatin1(QTest::currentDataTag()));
    QStringList esperado{NomeOficina, titulo};
    if (comPeriodo)
        esperado << QStringLiteral("Periodo de 01/01/2013 a 31/03/2013");
    // The text read back has single spaces, so the footer has to be brought to the same form
    // before it can be found.
    esperado << rodape.simplified() << QStringLiteral("Página 1 de 1");
    QVERIFY_EM_ORDEM(texto, esperado);
    // An apostrophe is doubled inside a formula so that it does not end the quoted text; on paper
    // it has to be single again.
    QVERIFY2(!texto.contains(QStringLiteral("''")), qPrintable(texto));
}

void TestRelatoriosMenu::emptyReportStillPrints_data()
{
    // Headings, column titles and totals of zero are expected even without rows. For the
    // technician and the client just the label is asked for, not the name.
    QTest::addColumn<Relatorio>("relatorio");
    QTest::addColumn<QStringList>("partes");
    QTest::newRow("003") << Relatorio::ContasReceber
                         << QStringList{"CONTAS A RECEBER", "Periodo de 01/06/2014 a 30/06/2014", "Vencimento Cliente",
                                        "Total R$ 0,00 R$ 0,00 R$ 0,00"};
    QTest::newRow("004") << Relatorio::ContasRecebidas
                         << QStringList{"CONTAS RECEBIDAS", "Periodo de 01/06/2014 a 30/06/2014", "Recebimento Cliente",
                                        "Total R$ 0,00 R$ 0,00"};
    QTest::newRow("006") << Relatorio::ExtratoTecnico
                         << QStringList{"EXTRATO DE SERVIÇOS POR TÉCNICO", "Periodo de 01/06/2014 a 30/06/2014", "Técnico:",
                                        "Data Ordem Cliente", "Total R$ 0,00 R$ 0,00"};
    QTest::newRow("007") << Relatorio::Faturamento
                         << QStringList{"DEMONSTRATIVO DE FATURAMENTO", "Periodo de 01/06/2014 a 30/06/2014",
                                        "Clientes atendidos: 0", "Faturamento: R$ 0,00", "Manutenções realizadas: 0"};
    QTest::newRow("008") << Relatorio::ServicoCliente
                         << QStringList{"RELAÇÃO DE SERVIÇOS POR CLIENTE", "Cliente:", "Data Ordem Serviço",
                                        "Total geral R$ 0,00"};
}

// A period without rows, and a client without services (the shop with no data at all).
void TestRelatoriosMenu::emptyReportStillPrints()
{
    QFETCH(Relatorio, relatorio);
    QFETCH(QStringList, partes);
    // monta() is not called: there are no orders, machines or instalments at all, just one
    // technician and one client for the two reports that ask for a code. The other members stay 0
    // and are not used by prepara().
    Oficina f;
    f.marcio = insere("insert into tecnico (cfantasia, ncidade, ncomissao) values ('Sem Serviço', 1, 5) returning ncodigo", {});
    f.padaria = insere("insert into cliente (cfantasia, ncidade) values ('Cliente Novo', 1) returning ncodigo", {});
    prepara(relatorio, f, QStringLiteral("01/06/2014"), QStringLiteral("30/06/2014"));
    const QString texto = imprime(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-vazio"));
    QVERIFY_EM_ORDEM(texto, QStringList{NomeOficina} + partes + QStringList{QStringLiteral("Página 1 de 1")});
}

void TestRelatoriosMenu::startAfterEndSelectsNothing()
{
    // The same two dates, the right way round, select three instalments in
    // contasReceberListsOpenInstalmentsDueInPeriod(), so the 0 comes from their order and not from
    // missing data.
    monta();
    prepara_contas_receber(QStringLiteral("31/03/2013"), QStringLiteral("01/02/2013"));
    QCOMPARE(cr().document()->rowCount(), 0);
    const QString texto = imprime(QStringLiteral("003-invertido"));
    // The heading repeats the dates as they were given, without exchanging them.
    QVERIFY_EM_ORDEM(texto, {QStringLiteral("Periodo de 31/03/2013 a 01/02/2013"), QStringLiteral("Total R$ 0,00 R$ 0,00 R$ 0,00")});
}

// A service as long as its column (255 characters) and a client's name of 50
// wrap inside their columns, every word printed.
void TestRelatoriosMenu::longTextsPrintWhole()
{
    const Oficina f = monta();
    QStringList palavras;
    // Each word has 9 characters, "serviço" and two digits, so k words joined by spaces take 10k -
    // 1. The loop stops at 25 words, 249 characters, which left(255) does not shorten. The numbers
    // make the words differ, so one that is lost cannot be covered by another.
    for (int i = 1; palavras.join(u' ').size() < 245; ++i)
        palavras << QStringLiteral("serviço%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString servico = palavras.join(u' ').left(255);
    QVERIFY(servico.size() > 245);
    const QString cliente = QStringLiteral("Associação Beneficente dos Amigos de São João D'El");
    // Guards the length the test relies on: a shorter name might not wrap.
    QCOMPARE(cliente.size(), 50);
    conexao.execute(data::SqlStatement("update cliente set cfantasia = ? where ncodigo = ?", {cliente, f.padaria}));
    // Only the item is added. The order's value and its instalments stay as they were, which does
    // not matter here since both reports print item values.
    item(f.o1, f.impressora, servico, "12.34", f.marcio);
    prepara_extrato_servico_tecnico(QStringLiteral("01/01/2013"), QStringLiteral("31/01/2013"), f.marcio);
    const QString extrato = imprime(QStringLiteral("006-longo"));
    prepara_servico_cliente(f.padaria);
    const QString relacao = imprime(QStringLiteral("008-longo"));
    // Words are looked for one by one, because once a cell wraps, the text of neighbouring columns
    // can come between its lines when the PDF is read back.
    for (const QString &texto : {extrato, relacao}) {
        for (const QString &p : servico.split(u' '))
            QVERIFY2(texto.contains(p), qPrintable(p + QStringLiteral(" in:\n") + texto));
        for (const QString &p : cliente.split(u' '))
            QVERIFY2(texto.contains(p), qPrintable(p + QStringLiteral(" in:\n") + texto));
    }
    // 150 + 120 + 12.34 is 282.34, and 10 % of it is 28.234, printed as 28,23.
    QVERIFY2(extrato.contains(QStringLiteral("Total R$ 282,34 R$ 28,23")), qPrintable(extrato));
}

void TestRelatoriosMenu::formulasAndSelections_data()
{
    // The comparison is exact, down to the blank after "Periodo=" and the spaces around the equals
    // sign in the last selection. Beside the marks named for the formulas, {cliente} stands in a
    // selection for the bakery's code.
    QTest::addColumn<Relatorio>("relatorio");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("formulas"); // formulas 0 to 9; {empresa}, {rodape} and {tecnico} stand for theirs
    QTest::addColumn<QString>("selecao");
    // In 05/01 and 20/02 the first date would still be valid with day and month exchanged, so a
    // mix-up shows as 2013-05-01 where 2013-01-05 is expected.
    const QString periodo = QStringLiteral("Periodo= 'Periodo de 05/01/2013 a 20/02/2013'");
    QTest::newRow("003") << Relatorio::ContasReceber << "003.rpt"
                         << QStringList{"Nome_empresa='{empresa}'", periodo, "Rodape='{rodape}'"}
                         << "{view_contas_a_receber.vencimento}>=date('2013-01-05') and "
                            "{view_contas_a_receber.vencimento}<=date('2013-02-20')";
    QTest::newRow("004") << Relatorio::ContasRecebidas << "004.rpt"
                         << QStringList{"Nome_empresa='{empresa}'", periodo, "Rodape='{rodape}'"}
                         << "{view_contas_recebidas.data_baixa}>=date('2013-01-05') and "
                            "{view_contas_recebidas.data_baixa}<=date('2013-02-20')";
    QTest::newRow("006") << Relatorio::ExtratoTecnico << "006.rpt"
                         << QStringList{"", "NomeEmpresa='{empresa}'", periodo, "Rodape='{rodape}'"}
                         << "{servico_por_tecnico.data}>=date('2013-01-05') and {servico_por_tecnico.data}<=date('2013-02-20') "
                            "and {servico_por_tecnico.codigo_tecnico}={tecnico}";
    // Three clients, 230 + 120 + 0 + 305.50 = 655.50 and 2 + 1 + 1 + 2 = 6 services up to 20/02.
    // The selection is empty because the figures reach this report through its formulas.
    QTest::newRow("007") << Relatorio::Faturamento << "007.rpt"
                         << QStringList{"Clientes='3'", "Faturamento='R$ 655,50'", "Manutencoes='6'", "NomeEmpresa='{empresa}'",
                                        periodo, "Rodape='{rodape}'"}
                         << "";
    QTest::newRow("008") << Relatorio::ServicoCliente << "008.rpt"
                         << QStringList{"NomeEmpresa='{empresa}'", "Rodape='{rodape}'"}
                         << "{servico_por_tecnico.codigo_cliente} = {cliente}";
}

// Each formula at its index, the apostrophes of the shop's name doubled, and
// the period's ends in the selection as yyyy-mm-dd.
void TestRelatoriosMenu::formulasAndSelections()
{
    QFETCH(Relatorio, relatorio);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, formulas);
    QFETCH(QString, selecao);
    const Oficina f = monta();
    auto troca = [&](QString t) {
        // QString::replace changes the string it is called on, so the apostrophes are doubled in
        // copies and the program's own `nome_empresa` and `rodape` stay as they are. The marks are
        // matched with both braces, which leaves field names such as {servico_por_tecnico.data}
        // alone.
        QString empresa = nome_empresa, linha = rodape;
        return t.replace(QStringLiteral("{empresa}"), empresa.replace(u'\'', QStringLiteral("''")))
            .replace(QStringLiteral("{rodape}"), linha.replace(u'\'', QStringLiteral("''")))
            .replace(QStringLiteral("{tecnico}"), n(f.marcio))
            .replace(QStringLiteral("{cliente}"), n(f.padaria));
    };
    // Every slot starts with an old formula, so one that the preparation neither sets nor clears
    // is noticed.
    for (int i = 0; i < report::ReportControl::FormulaCount; ++i)
        cr().formulas[i] = QStringLiteral("Velha='x'");
    prepara(relatorio, f, QStringLiteral("05/01/2013"), QStringLiteral("20/02/2013"));
    QCOMPARE(cr().reportFileName, QDir(banco().folder()).filePath(QStringLiteral("relatorio/") + arquivo));
    // value(i) gives an empty string past the end of the list: a report with three formulas must
    // leave the remaining slots empty.
    for (int i = 0; i < report::ReportControl::FormulaCount; ++i)
        QCOMPARE(cr().formulas[i], troca(formulas.value(i)));
    QCOMPARE(cr().selectionFormula, troca(selecao));
    QCOMPARE(cr().setting24, 0);
}

void TestRelatoriosMenu::noFormulaCarriedFromReportBefore()
{
    // Billing fills slots 0 to 5 and the report of open accounts 0 to 2, so without clearing,
    // slots 3 to 5 would keep the first report's name, period and footer formulas.
    monta();
    QVERIFY(prepara_demonstrativo_faturamento(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013")));
    prepara_contas_receber(QStringLiteral("01/01/2013"), QStringLiteral("31/03/2013"));
    for (int i = 3; i < report::ReportControl::FormulaCount; ++i)
        QVERIFY2(cr().formulas[i].isEmpty(), qPrintable(cr().formulas[i]));
    const QString texto = imprime(QStringLiteral("003-depois-de-007"));
    // 715,50 is the quarter's billing. The open instalments of the same quarter total 276.83, so
    // the figure could only come from the report before.
    QVERIFY2(!texto.contains(QStringLiteral("715,50")), qPrintable(texto));
}

void TestRelatoriosMenu::menuItemsPrint_data()
{
    // Items are named by the object names of the menu's actions, and the caption of the lookup
    // also tells the test which code to choose.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("lookup"); // the lookup's caption, or empty
    QTest::addColumn<bool>("comPeriodo");
    QTest::addColumn<QStringList>("partes");
    QTest::addColumn<int>("linhas");
    // The period typed day, month and year into each box, Enter moving on.
    QTest::newRow("contas a receber") << "menuRelContasReceber" << "" << true
                                      << QStringList{"CONTAS A RECEBER", "Periodo de 01/02/2013 a 28/03/2013",
                                                     "Total R$ 276,83 R$ 40,00 R$ 236,83"} << 3;
    QTest::newRow("contas recebidas") << "menuRelContasRecebidas" << "" << true
                                      << QStringList{"CONTAS RECEBIDAS", "Periodo de 01/02/2013 a 28/03/2013",
                                                     "Total R$ 101,84 R$ 101,84"} << 1;
    // Ana's services from February on: 105.50 and 60 make 165.50, and their commissions of 13.1875
    // and 7.50 make 20.6875, printed as 20,69.
    QTest::newRow("extrato do técnico") << "RelExtratoServicoTecnico" << "Consulta de técnicos" << true
                                        << QStringList{"EXTRATO DE SERVIÇOS POR TÉCNICO", "Periodo de 01/02/2013 a 28/03/2013",
                                                       "Técnico: Ana Paula Antunes", "Total R$ 165,50 R$ 20,69"} << 2;
    // Orders 3 and 4 give 305.50 + 60 = 365.50 with 2 + 1 services. The report has one row
    // although its figures come from formulas.
    QTest::newRow("faturamento") << "RelDemonstrativoFaturamento" << "" << true
                                 << QStringList{"DEMONSTRATIVO DE FATURAMENTO", "Periodo de 01/02/2013 a 28/03/2013",
                                                "Clientes atendidos: 2", "Faturamento: R$ 365,50", "Manutenções realizadas: 3"}
                                 << 1;
    // Maria's 120 in January and 60 in March: with no period to choose, both are listed.
    QTest::newRow("serviços do cliente") << "RelServicoCliente" << "Consulta de clientes" << false
                                         << QStringList{"RELAÇÃO DE SERVIÇOS POR CLIENTE", "Cliente: Maria Conceição",
                                                        "Total geral R$ 180,00"} << 2;
}

void TestRelatoriosMenu::menuItemsPrint()
{
    QFETCH(QString, item);
    QFETCH(QString, lookup);
    QFETCH(bool, comPeriodo);
    QFETCH(QStringList, partes);
    QFETCH(int, linhas);
    const Oficina f = monta();
    // A user cannot choose a disabled item, so that is checked here apart from the trigger, which
    // is called in code.
    QAction *acao = forms::instance<FrmPrincipal>().window()->findChild<QAction *>(item);
    QVERIFY(acao);
    QVERIFY(acao->isEnabled());
    testing::BoxScript boxes;
    // Filled in by the window answers and compared after executa() returns. A failed check inside
    // a lambda leaves just that lambda, so what the windows showed is verified outside. `legenda`
    // stays empty when no lookup opens, which equals the empty caption in the table.
    QString legenda, paginas;
    testing::RoteiroJanelas roteiro;
    roteiro
        .quando(QStringLiteral("FrmSelecionaPeriodo"),
                [](QWidget *janela) {
                    // Typed at whatever has the focus, not at a control looked up by name, so the
                    // test also proves that the window starts on the first date and that Enter
                    // goes from box to box and then to the button. The dates are eight digits
                    // without separators.
                    testing::digita(testing::foco(), QStringLiteral("01022013"));
                    QTest::keyClick(testing::foco(), Qt::Key_Return);
                    QCOMPARE(testing::foco()->objectName(), QStringLiteral("DTPicker2"));
                    testing::digita(testing::foco(), QStringLiteral("28032013"));
                    QTest::keyClick(testing::foco(), Qt::Key_Return);
                    QCOMPARE(testing::foco()->objectName(), QStringLiteral("Command1"));
                    // The third Enter presses the button and accepts the period.
                    QTest::keyClick(testing::foco(), Qt::Key_Return);
                    Q_UNUSED(janela)
                })
        .quando(QStringLiteral("FrmConsulta"),
                [&](QWidget *janela) {
                    legenda = janela->windowTitle();
                    auto *grade = janela->findChild<forms::Grid *>(QStringLiteral("Grid1"));
                    const int escolhido = lookup.contains(QStringLiteral("técnicos")) ? f.ana : f.maria;
                    // indexOf counts from 0 and gives -1 when the code is not listed. Adding 1
                    // makes it a grid row counted from 1, and turns "not listed" into 0, which the
                    // next line refuses before anything is clicked.
                    const int linha = int(testing::listados(grade).indexOf(escolhido)) + 1;
                    QVERIFY(linha > 0);
                    testing::clicaLinha(grade, linha, true);
                })
        .quando(QStringLiteral("ModuloRelatorios"), [&](QWidget *janela) {
            // The page label is read while the preview is open, since the window has to be closed
            // before executa() can return.
            paginas = janela->findChild<QLabel *>(QStringLiteral("Pagina"))->text();
            // An image of the preview is saved only when the output folder is being kept;
            // otherwise it would be deleted with the folder.
            if (!qEnvironmentVariableIsEmpty("MIRVANTA_REPORT_OUT"))
                janela->grab().save(m_out->filePath(item + QStringLiteral(".png")));
            static_cast<QDialog *>(janela)->reject();
        });
    roteiro.executa([acao] { acao->trigger(); });
    // The whole list is compared, so a window that is missing, extra or out of order fails the
    // test.
    QStringList esperadas;
    if (comPeriodo)
        esperadas << QStringLiteral("FrmSelecionaPeriodo");
    if (!lookup.isEmpty())
        esperadas << QStringLiteral("FrmConsulta");
    esperadas << QStringLiteral("ModuloRelatorios");
    QCOMPARE(roteiro.abertas(), esperadas);
    QCOMPARE(legenda, lookup);
    QCOMPARE(paginas, QStringLiteral("Página 1 de 1"));
    QVERIFY_BOXES(boxes);
    // The report the preview showed, as the control still holds it.
    QCOMPARE(cr().document()->rowCount(), linhas);
    QVERIFY_EM_ORDEM(imprime(item), partes);
}

void TestRelatoriosMenu::lookupLeftWithoutChoicePrintsNothing_data()
{
    // Only the two items that open a lookup are here; the other three have no choice to leave.
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("comPeriodo");
    QTest::newRow("extrato do técnico") << "RelExtratoServicoTecnico" << true;
    QTest::newRow("serviços do cliente") << "RelServicoCliente" << false;
}

void TestRelatoriosMenu::lookupLeftWithoutChoicePrintsNothing()
{
    QFETCH(QString, item);
    QFETCH(bool, comPeriodo);
    monta();
    // The control is emptied first, so a file name found at the end can only have been put there
    // by the menu item.
    limpa_relatorio();
    cr().reportFileName = QString();
    testing::BoxScript boxes;
    testing::RoteiroJanelas roteiro;
    // Only the lookup's answer is registered here; executaItem() adds the one for the period
    // window before it triggers the item.
    roteiro.quando(QStringLiteral("FrmConsulta"), [](QWidget *janela) { QTest::keyClick(janela, Qt::Key_Escape); });
    QStringList esperadas;
    if (comPeriodo)
        esperadas << QStringLiteral("FrmSelecionaPeriodo");
    esperadas << QStringLiteral("FrmConsulta");
    // The list ends with the lookup: no preview opened after Escape.
    QCOMPARE(executaItem(item, roteiro), esperadas);
    // Zero is what the lookup leaves when nothing was chosen, and with it no report may be
    // prepared.
    QCOMPARE(codigo_consulta, 0);
    QVERIFY(cr().reportFileName.isEmpty());
    QVERIFY_BOXES(boxes);
}

// A report file gone from the program folder: the engine says which, and the program goes on.
void TestRelatoriosMenu::missingReportFileSaysSo()
{
    monta();
    // Removes the copy made by init(), not the file in the source tree.
    QVERIFY(QFile::remove(banco().folder() + QStringLiteral("/relatorio/004.rpt")));
    testing::BoxScript boxes;
    // Only the end of the message is given, because the folder in front of the file name changes
    // from run to run.
    boxes.expectContaining(QStringLiteral("004.rpt não foi encontrado."));
    testing::RoteiroJanelas roteiro;
    // The period is asked for before the file is missed, so its window is in the list, and the
    // preview is not.
    QCOMPARE(executaItem(QStringLiteral("menuRelContasRecebidas"), roteiro), QStringList{QStringLiteral("FrmSelecionaPeriodo")});
    QVERIFY_BOXES(boxes);
    // first() needs at least one box to exist; QVERIFY_BOXES has already ended the test if the
    // expected one was not shown.
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Quendra - Tivarel"));
}

// The billing figures cannot be read (the connection is gone): the database's
// message is shown through the error translation and nothing is printed.
void TestRelatoriosMenu::faturamentoRefusedByDatabaseIsTold()
{
    monta();
    // Closed only after monta(), which needs the connection for its inserts. The period window
    // still opens without it, and the failure comes when the figures are read.
    conexao.close();
    testing::BoxScript boxes;
    boxes.expectContaining(QStringLiteral("a conexão com o banco de dados não está aberta"));
    testing::RoteiroJanelas roteiro;
    QCOMPARE(executaItem(QStringLiteral("RelDemonstrativoFaturamento"), roteiro), QStringList{QStringLiteral("FrmSelecionaPeriodo")});
    QVERIFY_BOXES(boxes);
    // `rs` is shared by the whole program, so a failed reading must not leave it open for whoever
    // uses it next.
    QVERIFY(!rs.isOpen());
}

// The class is declared in this source file and not in a header, so the code moc generates for its
// Q_OBJECT is included after it.
QTEST_MAIN(TestRelatoriosMenu)
#include "tst_relatorios_menu.moc"
