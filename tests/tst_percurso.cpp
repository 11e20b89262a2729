// The shop's main road, from the main window's menus, as a clerk walks it on
// one database: the establishment, a city, a client in it, an equipment type
// with a property, the client's machine, a technician, an intake with its
// receipt, a quote approved and turned into an order, the order concluded on
// credit and printed, the first instalment settled, and the receivables
// reports. Every step checks the rows it wrote.

#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "receivables/FrmBaixaContasReceber.h"
#include "receivables/FrmContasReceber.h"
#include "receivables/FrmFechamentoVendaPrazo.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmCadCondicaoPagto.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmCadEquipamentoCliente.h"
#include "registrations/FrmCadEquipamentos.h"
#include "registrations/FrmCadEstabelecimento.h"
#include "registrations/FrmCadTecnico.h"
#include "registrations/FrmConsultaClientes.h"
#include "registrations/FrmConsultaEquipamentoCliente.h"
#include "report/PreviewWindow.h"
#include "frame/FrmConsulta.h"
#include "frame/FrmSelecionaPeriodo.h"
#include "workflow/FrmConsultaOrdem.h"
#include "workflow/FrmEntradaEquipamento.h"
#include "workflow/FrmOrcamento.h"
#include "workflow/FrmOrdem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using forms::msg::Answer;
using namespace testing;

namespace {

// The accessor asks for the instance on each call instead of holding a pointer, so the helpers,
// the steps and cleanup all reach the same main window.
FrmPrincipal &principal() { return forms::instance<FrmPrincipal>(); }
// The report control belongs to the main window and keeps its last report file name. That is why
// init clears the name and why the report steps can read it back after the preview has closed.
report::ReportControl &cr() { return principal().cr; }

// The control `name` of the modal window `janela`.
template<class T = QLineEdit>
T *em(QWidget *janela, const char *name)
{
    // findChild searches the whole tree below the window, so a box nested in a frame or a tab page
    // is found as well. Type and name must both match: asking for "CmdOk" as the default QLineEdit
    // finds nothing, hence em<QPushButton>.
    T *w = janela->findChild<T *>(QString::fromLatin1(name));
    // QVERIFY cannot stand here, because it expands to a plain return and this function returns a
    // pointer. qFatal ends the run with the window and the control named, before a caller
    // dereferences null.
    if (!w)
        qFatal("%s has no control %s", qPrintable(janela->objectName()), name);
    return w;
}

// Clicks into the box `name` of the modal window, selects what it holds and types over it.
void escreve(QWidget *janela, const char *name, const QString &texto) { preenche(em(janela, name), texto); }

// The button's handler runs inside this call. A button that opens a modal window therefore keeps
// the click from returning until that window closes, so such clicks go through no_modal or a
// RoteiroJanelas.
void clica(QWidget *janela, const char *name) { QTest::mouseClick(em<QPushButton>(janela, name), Qt::LeftButton); }

// Triggers the main window's menu item `item`; `passos` act in the modal
// windows it opens, by their names. Returns the names of the windows that opened.
QStringList pelo_menu(const char *item, const QList<QPair<QString, RoteiroJanelas::Passo>> &passos)
{
    QAction *acao = principal().window()->findChild<QAction *>(QString::fromLatin1(item));
    // Triggering a disabled QAction does nothing. Without this check the step would carry on with
    // no window opened and fail later, far from the cause.
    if (!acao || !acao->isEnabled())
        qFatal("no menu item %s", item);
    RoteiroJanelas roteiro;
    // Steps are matched by the window's objectName, so one call can serve a chain of windows, such
    // as the period selection followed by the preview in relatorios.
    for (const auto &[nome, passo] : passos)
        roteiro.quando(nome, passo);
    // The trigger is handed over as a function so that the steps are already in place when the
    // first window opens. The steps work inside the windows' own event loops, and the captured
    // locals they fill are complete when this line returns.
    roteiro.executa([acao] { acao->trigger(); });
    // The names let a step check which windows came and in what order, for example
    // FrmSelecionaPeriodo and then ModuloRelatorios.
    return roteiro.abertas();
}

// The clicks of a toolbar button of the window.
void botaoBarra(QWidget *janela, int botao)
{
    auto *barra = em<QToolBar>(janela, "Toolbar1");
    // The actions are found by a composed name: botao 1 gives "Toolbar1_Button1".
    QAction *acao = barra->findChild<QAction *>(QStringLiteral("Toolbar1_Button%1").arg(botao));
    QVERIFY(acao);
    // The click goes to the widget the toolbar made for the action, as a mouse would, instead of
    // triggering the action directly.
    QTest::mouseClick(barra->widgetForAction(acao), Qt::LeftButton);
}

// Runs `acao`, which opens a modal window, and `passo` in that window once it
// has the focus; the step leaves it closed.
void no_modal(const std::function<void()> &acao, const std::function<void(QWidget *)> &passo)
{
    // The timer is queued before acao runs, because acao blocks inside the modal window. With a
    // delay of zero it fires once that window's event loop turns. The step is captured by value,
    // so the timer owns its copy whenever it fires.
    QTimer::singleShot(0, [passo] {
        // With no modal window up the step is skipped without a failure of its own. Steps that
        // depend on it check a value it captured, such as aberto in maquina or texto in entrada.
        if (QWidget *janela = modalAtivo())
            passo(janela);
    });
    // This returns only after the modal window has closed, so a step that left it open would hold
    // the test here. Code after a no_modal call can rely on being back in the calling window.
    acao();
}

} // namespace

// Qt Test runs the private slots as tests. The steps are declared under plain private instead, so
// they run only through oCaminhoDaLoja and in its order.
class TestPercurso : public ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        // The base goes first, since the lines below already ask banco() for its folder.
        ProgramTest::init();
        cr().reportFileName.clear();
        // The program folder holds the report files, as installed.
        define_pasta_programa(banco().folder());
        // The folder has to exist before the copies, because QFile::copy does not create missing
        // directories.
        QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
        // entryList returns bare file names, so the source folder is put in front of each again
        // below. The macro is a string literal that the compiler joins with the text after it.
        const QStringList arquivos = QDir(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio")).entryList({"*.rpt"});
        for (const QString &a : arquivos)
            QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/") + a,
                        banco().folder() + QStringLiteral("/relatorio/") + a);
        principal().show();
        // The steps type into whatever holds the keyboard focus, and Qt reports a focus widget
        // only while one of the program's windows is active. Going on before that would send the
        // first keys nowhere.
        QVERIFY(QTest::qWaitForWindowActive(principal().window()));
    }
    // The order matters: windows first, then the program folder, and the base last, so no form is
    // still loaded when the base cleans up.
    void cleanup()
    {
        // The form instances outlive a test, so what was typed into them would too. The whole list
        // is unloaded even when the walk stopped early, with the main window last because the
        // others are opened from it. The element type is spelled out because pointers to different
        // form classes would give the compiler no common type to deduce.
        for (forms::Form *f : std::initializer_list<forms::Form *>{
                 &forms::instance<FrmCadEstabelecimento>(), &forms::instance<FrmCadCidades>(),
                 &forms::instance<FrmCadCliente>(), &forms::instance<FrmConsultaClientes>(),
                 &forms::instance<FrmCadEquipamentos>(), &forms::instance<FrmConsultaEquipamentoCliente>(),
                 &forms::instance<FrmCadEquipamentoCliente>(), &forms::instance<FrmCadTecnico>(),
                 &forms::instance<FrmEntradaEquipamento>(), &forms::instance<FrmCadCondicaoPagto>(),
                 &forms::instance<FrmConsulta>(), &forms::instance<FrmOrcamento>(), &forms::instance<FrmOrdem>(),
                 &forms::instance<FrmConsultaOrdem>(), &forms::instance<FrmFechamentoVendaPrazo>(),
                 &forms::instance<FrmContasReceber>(), &forms::instance<FrmBaixaContasReceber>(),
                 &forms::instance<FrmSelecionaPeriodo>(), &principal()})
            f->unload();
        // The program folder was pointed at the test database's folder in init, and that setting
        // must not outlast the test.
        define_pasta_programa(QString());
        ProgramTest::cleanup();
    }

    // The walk is a single slot because Qt Test runs init and cleanup around every slot. Split
    // into slots, the steps would lose the windows and the rows that the next ones build on.
    void oCaminhoDaLoja();

private:
    void estabelecimento();
    void cidade();
    void cliente();
    void equipamento();
    void maquina();
    void tecnico();
    void entrada();
    void condicao();
    void orcamento();
    void ordem();
    void baixa();
    void relatorios();

    // The text of the report the preview shows, exported to PDF (empty when no preview opens).
    QString exporta(const QString &nome);

    // These keys pass from step to step and stay 0 until their step has run. Most are read from
    // the window's number box before saving; the property, the machine, the technician and the
    // order get theirs from the row written.
    int m_cidade = 0, m_cliente = 0, m_equipamento = 0, m_propriedade = 0, m_maquina = 0, m_tecnico = 0;
    int m_entrada = 0, m_condicao = 0, m_orcamento = 0, m_ordem = 0;
};

void TestPercurso::oCaminhoDaLoja()
{
    // The order is the order of need: the client takes the city's key, the machine those of the
    // client and the type, the quote that of the machine, and the order uses the payment terms.
    // Moving a step ahead of its source leaves it working with key 0.
    const QList<void (TestPercurso::*)()> passos = {
        &TestPercurso::estabelecimento, &TestPercurso::cidade, &TestPercurso::cliente, &TestPercurso::equipamento,
        &TestPercurso::maquina, &TestPercurso::tecnico, &TestPercurso::entrada, &TestPercurso::condicao,
        &TestPercurso::orcamento, &TestPercurso::ordem, &TestPercurso::baixa, &TestPercurso::relatorios};
    for (auto passo : passos) {
        (this->*passo)();
        // A failed QCOMPARE returns only from the step it stands in, not from this loop. Asking Qt
        // Test here stops the walk, so one broken step does not drag the later ones into
        // misleading failures.
        if (QTest::currentTestFailed())
            return;
    }
}

// Cadastros > Estabelecimento: the shop's own row, updated.
void TestPercurso::estabelecimento()
{
    // The script starts with no expected box: this step counts on saving without a message or
    // question, and the check at its end holds it to that.
    BoxScript boxes;
    const QStringList abertas = pelo_menu("menuCadEstabelecimento", {{"FrmCadEstabelecimento", [](QWidget *j) {
        escreve(j, "Text1", QStringLiteral("Conserta Tudo"));
        escreve(j, "Text2", QStringLiteral("Conserta Tudo Assistência Técnica Ltda"));
        escreve(j, "Text5", QStringLiteral("(19) 3232-1000"));
        clica(j, "CmdOk");
    }}});
    QCOMPARE(abertas, QStringList{"FrmCadEstabelecimento"});
    // Joining the columns with '|' lets one query and one comparison cover all three, and a value
    // landing in its neighbour's column would show.
    QCOMPARE(valor(QStringLiteral("select cfantasia || '|' || crazaosocial || '|' || cfone from estabelecimento "
                                  "where ncodigo = 1")).toString(),
             QStringLiteral("Conserta Tudo|Conserta Tudo Assistência Técnica Ltda|(19) 3232-1000"));
    // One row after saving means that row 1 was updated and no second establishment was added.
    QCOMPARE(conta(QStringLiteral("select count(*) from estabelecimento")), 1);
    QVERIFY_BOXES(boxes);
}

// Cadastros > Cidades > Cadastrar: a new city, saved, then the window left.
void TestPercurso::cidade()
{
    BoxScript boxes;
    // The count is taken beforehand, as the city table need not start empty. The later check for
    // antes + 1 also shows that leaving the window after saving kept no extra row.
    const int antes = conta(QStringLiteral("select count(*) from cidade"));
    pelo_menu("menuCadastrarCidade", {{"FrmCadCidades", [&](QWidget *j) {
        // The window shows the new record's number before it is saved. It has to be read now,
        // because the window is closed by the time the row is checked.
        m_cidade = em(j, "Text11")->text().toInt();
        escreve(j, "Text1", QStringLiteral("são joão da boa vista"));
        // Return moves on to the state box, which is why the next text goes to foco() and not to a
        // named control.
        QTest::keyClick(foco(), Qt::Key_Return);
        digita(foco(), QStringLiteral("sp"));
        // F5 followed by Return saves from the keyboard. The client, payment terms and technician
        // steps save the same way.
        QTest::keyClick(foco(), Qt::Key_F5);
        QTest::keyClick(foco(), Qt::Key_Return);
        clica(j, "CmdSair");
    }}});
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade")), antes + 1);
    // The typed lower-case text comes back changed: each word of the name starts with a capital,
    // "Da" included, and the state is stored as "SP".
    QCOMPARE(valor(QStringLiteral("select cnome || '/' || cuf from cidade where ncodigo = ?"), {m_cidade}).toString(),
             QStringLiteral("São João Da Boa Vista/SP"));
    QVERIFY_BOXES(boxes);
}

// Cadastros > Clientes > Cadastrar: a client of the new city, the name with
// an apostrophe (pasted, as the keyboard leaves it out) and accents.
void TestPercurso::cliente()
{
    BoxScript boxes;
    pelo_menu("menuCadastrarCliente", {{"FrmCadCliente", [&](QWidget *j) {
        m_cliente = em(j, "Text11")->text().toInt();
        // Pasted text keeps its apostrophe but is still recased: "d'ávila" becomes "D'ávila", as
        // the letter after the apostrophe does not start a new word.
        cola(em(j, "Text1"), QStringLiteral("oficina d'ávila eletrônica"));
        // The closing "ME" is upper case on purpose: it is stored as "Me", so the recasing lowers
        // letters as well as raising them.
        escreve(j, "Text2", QStringLiteral("joão d'ávila ME"));
        QTest::keyClick(em(j, "Text14"), Qt::Key_Return);
        // The client is tied to the city by its code. Return makes the window look the code up,
        // and the name appearing in Textcidade shows that it found the city saved in the previous
        // step.
        escreve(j, "Text3", QString::number(m_cidade));
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(em(j, "Textcidade")->text(), QStringLiteral("São João Da Boa Vista"));
        escreve(j, "Text4", QStringLiteral("rua são benedito, 45"));
        escreve(j, "Text6", QStringLiteral("(19) 3623-0000"));
        QTest::keyClick(foco(), Qt::Key_F5);
        QTest::keyClick(foco(), Qt::Key_Return);
        clica(j, "CmdSair");
    }}});
    const auto t = conexao.query(data::SqlStatement(
        "select cfantasia, crazao, ncidade, cendereco, cfone from cliente where ncodigo = ?", {m_cliente}));
    QCOMPARE(t->rows.size(), 1);
    QCOMPARE(t->rows[0][0].toString(), QStringLiteral("Oficina D'ávila Eletrônica"));
    QCOMPARE(t->rows[0][1].toString(), QStringLiteral("João Dávila Me")); // typed: the apostrophe does not pass
    QCOMPARE(t->rows[0][2].toInt(), m_cidade);
    QCOMPARE(t->rows[0][3].toString(), QStringLiteral("Rua São Benedito, 45"));
    QCOMPARE(t->rows[0][4].toString(), QStringLiteral("(19) 3623-0000"));
    // The window's placeholder for the next client went with it.
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where ncodigo > ?"), {m_cliente}), 0);
    QVERIFY_BOXES(boxes);
}

// Cadastros > Equipamentos > Incluir: a type with one property.
void TestPercurso::equipamento()
{
    BoxScript boxes;
    // The input box opens inside the toolbar click, so its answer has to be scripted before the
    // window is driven.
    boxes.expectInput(QStringLiteral("Digite a propriedade no campo abaixo:"), QStringLiteral("Nº de série"));
    pelo_menu("menuIncluir", {{"FrmCadEquipamentos", [&](QWidget *j) {
        m_equipamento = em(j, "Text11")->text().toInt();
        escreve(j, "Text1", QStringLiteral("impressora jato de tinta"));
        // This button asks for the property's name, answered by the script above with "Nº de
        // série".
        botaoBarra(j, 1);
        clica(j, "CmdOk");
        clica(j, "CmdSair");
    }}});
    QCOMPARE(valor(QStringLiteral("select cdescricao from equipamento where ncodigo = ?"), {m_equipamento}).toString(),
             QStringLiteral("Impressora Jato De Tinta"));
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento")), 1);
    // The property's key is not read from the window, so it is looked up by type and description.
    // The step maquina needs it to find the stored value.
    m_propriedade = valor(QStringLiteral("select ncodigo from propriedade where nequipamento = ? and cdescricao = ?"),
                          {m_equipamento, QStringLiteral("Nº de série")})
                        .toInt();
    QVERIFY(m_propriedade > 0);
    QVERIFY_BOXES(boxes);
}

// Cadastros > Clientes > Localizar, the client, "Detalhes", its machines, a
// new machine with the property's value.
void TestPercurso::maquina()
{
    BoxScript boxes;
    // A QCOMPARE that fails inside a lambda leaves only that lambda. Keeping the text and
    // comparing it after pelo_menu returns checks it in the step itself, and an empty text shows
    // that the client's window never opened.
    QString aberto;
    pelo_menu("menuLocalizarCliente", {{"FrmConsultaClientes", [&](QWidget *busca) {
        // The search text is lower case and only the first word of the name, yet it must find
        // "Oficina D'ávila Eletrônica".
        escreve(busca, "Text3", QStringLiteral("oficina"));
        clica(busca, "Command3");
        auto *grade = em<forms::Grid>(busca, "Grid1");
        QCOMPARE(listados(grade), QList<int>{m_cliente});
        // Row 0 holds the headings, so the first client found is in row 1.
        clicaLinha(grade, 1);
        // The windows nest four deep: the search, the client, its machines and the new machine.
        // Each no_modal returns only when its own window has closed, so every lambda must close
        // its window before the one around it can go on.
        no_modal([&] { clica(busca, "Command4"); }, [&](QWidget *ficha) {
            aberto = em(ficha, "Text1")->text();
            no_modal([&] { clica(ficha, "Command3"); }, [&](QWidget *lista) {
                no_modal([&] { clica(lista, "Command1"); }, [&](QWidget *nova) {
                    QCOMPARE(nova->objectName(), QStringLiteral("FrmCadEquipamentoCliente"));
                    auto *tipos = em<QComboBox>(nova, "Combo1");
                    // The combo already stands on the only equipment type, the one registered by
                    // the step before, so nothing has to be chosen.
                    QCOMPARE(tipos->currentText(), QStringLiteral("Impressora Jato De Tinta"));
                    escreve(nova, "Text2", QStringLiteral("HP Deskjet 2700"));
                    auto *valores = em<forms::Grid>(nova, "Grid1");
                    // The grid lists the properties of the chosen type: column 1 holds the name
                    // and column 2 the value to fill in.
                    QCOMPARE(valores->textMatrix(1, 1), QStringLiteral("Nº de série"));
                    // The value is not typed into the grid itself. This click brings up the edit
                    // box Text1, and the next check makes sure it is visible before the typing
                    // starts.
                    clicaCelula(valores, 1, 2, true);
                    QLineEdit *celula = em(nova, "Text1");
                    QVERIFY(celula->isVisible());
                    // Unlike the names, this value must be stored exactly as typed, with its
                    // capitals, digits and accented letter. The query on cvalor at the end
                    // compares it unchanged.
                    digita(celula, QStringLiteral("BR-7Á1234"));
                    // Return ends the editing of the cell before CmdOk saves the machine.
                    QTest::keyClick(celula, Qt::Key_Return);
                    clica(nova, "CmdOk");
                });
                // Control is back in the list of machines, which must already show the new one
                // without being asked again.
                QCOMPARE(listados(em<forms::Grid>(lista, "Grid1")).size(), 1);
                QTest::keyClick(lista, Qt::Key_Escape);
            });
            clica(ficha, "CmdSair");
        });
        QTest::keyClick(busca, Qt::Key_Escape);
    }}});
    QCOMPARE(aberto, QStringLiteral("Oficina D'ávila Eletrônica"));
    // The query has no condition, so the single row also proves that no second machine was written
    // along the way.
    const auto t = conexao.query(data::SqlStatement(
        "select ncodigo, ncliente, nequipamento, cidentificacao from equipamento_cliente"));
    QCOMPARE(t->rows.size(), 1);
    m_maquina = t->rows[0][0].toInt();
    QCOMPARE(t->rows[0][1].toInt(), m_cliente);
    QCOMPARE(t->rows[0][2].toInt(), m_equipamento);
    QCOMPARE(t->rows[0][3].toString(), QStringLiteral("HP Deskjet 2700"));
    // The value is stored per machine and property, so both keys from earlier are needed to reach
    // it.
    QCOMPARE(valor(QStringLiteral("select cvalor from propriedade_equipamento_cliente where nequipamento_cliente = ? "
                                  "and npropriedade = ?"),
                   {m_maquina, m_propriedade})
                 .toString(),
             QStringLiteral("BR-7Á1234"));
    QVERIFY_BOXES(boxes);
}

// Cadastros > Técnicos > Cadastrar.
void TestPercurso::tecnico()
{
    BoxScript boxes;
    pelo_menu("menuCadastrarTecnico", {{"FrmCadTecnico", [&](QWidget *j) {
        // No box is clicked first: the name box must have the focus when the window opens.
        digita(foco(), QStringLiteral("josé antônio"));
        escreve(j, "Text2", QStringLiteral("10"));
        escreve(j, "Text3", QString::number(m_cidade));
        QTest::keyClick(foco(), Qt::Key_F5);
        QTest::keyClick(foco(), Qt::Key_Return);
        clica(j, "CmdSair");
    }}});
    const auto t = conexao.query(data::SqlStatement("select ncodigo, cfantasia, ncomissao, ncidade from tecnico"));
    QCOMPARE(t->rows.size(), 1);
    m_tecnico = t->rows[0][0].toInt();
    QCOMPARE(t->rows[0][1].toString(), QStringLiteral("José Antônio"));
    // The commission is compared as a Decimal, an exact value, and not as a floating-point number.
    QCOMPARE(t->rows[0][2].toDecimal(), data::Decimal::fromInt(10));
    QCOMPARE(t->rows[0][3].toInt(), m_cidade);
    QVERIFY_BOXES(boxes);
}

// Movimentos > Entrada de equipamentos > Incluir: one item, saved, and the
// receipt read back from its PDF.
void TestPercurso::entrada()
{
    BoxScript boxes;
    // The answers are scripted in the order the questions come: first whether to save, then
    // whether to issue the receipt.
    boxes.expect(QStringLiteral("Deseja gravar essa entrada?"), Answer::Yes)
        .expect(QStringLiteral("Deseja emitir o comprovante de entrada de equipamentos?"), Answer::Yes);
    QString texto;
    pelo_menu("menuIncluirEntrada", {{"FrmEntradaEquipamento", [&](QWidget *j) {
        m_entrada = em(j, "Text1")->text().toInt();
        escreve(j, "Text4", QString::number(m_cliente));
        // Leaving the code box with Tab fills in the client's name, checked on the next line.
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(em(j, "Text8")->text(), QStringLiteral("Oficina D'ávila Eletrônica"));
        escreve(j, "Text2", QStringLiteral("Sr. João"));
        escreve(j, "Text5", QStringLiteral("Impressora HP Deskjet"));
        // The item is entered from the keyboard: Return after the equipment leads to the problem,
        // and Return after the problem completes the item. The row in item_da_entrada confirms
        // that both texts were kept.
        QTest::keyClick(foco(), Qt::Key_Return);
        digita(foco(), QStringLiteral("Não puxa o papel"));
        QTest::keyClick(foco(), Qt::Key_Return);
        // Command5 raises both scripted questions and then opens the preview, so the click returns
        // only once the preview has been closed.
        no_modal([&] { clica(j, "Command5"); }, [&](QWidget *previa) {
            QCOMPARE(previa->objectName(), QStringLiteral("ModuloRelatorios"));
            // The receipt is exported while its preview is open. The text is kept outside the
            // lambda and compared after the database checks.
            texto = exporta(QStringLiteral("001"));
            previa->close();
        });
        j->close();
    }}});
    QVERIFY_BOXES(boxes);
    const auto t = conexao.query(data::SqlStatement(
        "select ncliente, csolicitante, ddata from entrada_equipamento where ncodigo = ?", {m_entrada}));
    QCOMPARE(t->rows.size(), 1);
    QCOMPARE(t->rows[0][0].toInt(), m_cliente);
    QCOMPARE(t->rows[0][1].toString(), QStringLiteral("Sr. João"));
    QCOMPARE(t->rows[0][2].toDate(), QDate::currentDate());
    QCOMPARE(conta(QStringLiteral("select count(*) from entrada_equipamento")), 1);
    QCOMPARE(valor(QStringLiteral("select cequipamento || '|' || cproblema from item_da_entrada "
                                  "where nentrada_equipamento = ?"),
                   {m_entrada})
                 .toString(),
             QStringLiteral("Impressora HP Deskjet|Não puxa o papel"));
    // The fragments have to appear in this order, so the test follows the receipt from its title
    // and shop name down to the item without depending on the rest of the layout.
    QVERIFY_EM_ORDEM(texto, {QStringLiteral("COMPROVANTE DE ENTRADA"), QStringLiteral("Conserta Tudo"),
                             QStringLiteral("N.º %1").arg(m_entrada),
                             QStringLiteral("%1 - Oficina D'ávila Eletrônica").arg(m_cliente),
                             QStringLiteral("Sr. João"), QStringLiteral("Impressora HP Deskjet"),
                             QStringLiteral("Não puxa o papel")});
}

QString TestPercurso::exporta(const QString &nome)
{
    // The PDF goes into the test database's own folder, under a name each caller picks, so the
    // exports do not overwrite one another.
    const QString pdf = banco().folder() + u'/' + nome + QStringLiteral(".pdf");
    cr().exportPdf(pdf);
    // simplified() turns each run of spaces and line breaks into one space. Thanks to that,
    // callers can look for a whole report line such as "2/2 R$ 75,00 R$ 0,00" whatever the spacing
    // in the PDF.
    return textoPdf(pdf).simplified();
}

// Cadastros > Condições de pagamento > Incluir: "30 \ 60", from its window.
void TestPercurso::condicao()
{
    BoxScript boxes;
    pelo_menu("menuCadCondicaoPagto", {{"FrmCadCondicaoPagto", [&](QWidget *j) {
        m_condicao = em(j, "Text11")->text().toInt();
        for (const char *dias : {"30", "60"}) {
            escreve(j, "Text2", QString::fromLatin1(dias));
            clica(j, "Command1");
        }
        QTest::keyClick(em(j, "Text2"), Qt::Key_F5);
        QTest::keyClick(foco(), Qt::Key_Return);
        clica(j, "CmdSair");
    }}});
    // The doubled backslash in the literal stands for a single one in the stored text.
    QCOMPARE(valor(QStringLiteral("select cdescricao from condicao_pagto where ncodigo = ?"), {m_condicao}).toString(),
             QStringLiteral("30 \\ 60"));
    QCOMPARE(conta(QStringLiteral("select nparcela from condicao_pagto where ncodigo = ?"), {m_condicao}), 2);
    QVERIFY_BOXES(boxes);
}

// Movimentos > Orçamentos > Incluir: one item for the machine, approved and
// saved, turned into an order for the technician.
void TestPercurso::orcamento()
{
    BoxScript boxes;
    // The first box only informs and takes no answer. It must come before the question about the
    // order, so the quote is already saved when the order is offered.
    boxes.expect(QStringLiteral("Ok! Orçamento gravado com sucesso!"))
        .expect(QStringLiteral("Deseja gerar a ordem de serviço?"), Answer::Yes);
    QString tecnicoOferecido;
    pelo_menu("menuIncluirOrcamento", {{"FrmOrcamento", [&](QWidget *j) {
        m_orcamento = em(j, "Text1")->text().toInt();
        escreve(j, "Text4", QString::number(m_cliente));
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(em(j, "Text8")->text(), QStringLiteral("Oficina D'ávila Eletrônica"));
        no_modal([&] { clica(j, "Command4"); }, [&](QWidget *consulta) {
            auto *g = em<forms::Grid>(consulta, "Grid1");
            // The client has one machine, so the list must hold exactly that key and row 1 is the
            // one to pick.
            QCOMPARE(listados(g), QList<int>{m_maquina});
            g->setRow(1);
            clica(consulta, "CmdOk");
        });
        // The focus comes back to the quote through window events after the picker has closed, so
        // this comparison is retried for a while instead of being made once.
        QTRY_COMPARE(foco(), em(j, "Text6"));
        digita(foco(), QStringLiteral("Troca do rolete de tração"));
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), em(j, "Text7"));
        digita(foco(), QStringLiteral("150"));
        QTest::keyClick(foco(), Qt::Key_Return);
        // With a single item of 150 the total equals its price, shown in the program's currency
        // format.
        QCOMPARE(em(j, "Text9")->text(), QStringLiteral("R$ 150,00"));
        auto *aprovado = em<QCheckBox>(j, "Check1");
        // QCheckBox reacts only to clicks on its indicator or its text, so the middle of a wide
        // box may miss both. A point 8 pixels from the left edge, at half the height, hits the
        // indicator.
        QTest::mouseClick(aprovado, Qt::LeftButton, {}, QPoint(8, aprovado->height() / 2));
        QVERIFY(aprovado->isChecked());
        // Command5 saves the quote, and answering yes to the order leads to a list of technicians,
        // handled here as one more modal window.
        no_modal([&] { clica(j, "Command5"); }, [&](QWidget *consulta) {
            auto *g = em<forms::Grid>(consulta, "Grid1");
            // indexOf counts from 0 while the grid's first technician is in row 1, hence the + 1.
            // A technician who is not listed gives -1 + 1 = 0, which the next line rejects.
            const int linha = int(listados(g).indexOf(m_tecnico)) + 1;
            QVERIFY(linha > 0);
            tecnicoOferecido = g->textMatrix(linha, 1);
            g->setRow(linha);
            clica(consulta, "CmdOk");
        });
        j->close();
    }}});
    QVERIFY_BOXES(boxes);
    QCOMPARE(tecnicoOferecido, QStringLiteral("José Antônio"));
    // The amount is turned into text by the database and carries four decimals, so 150 reads
    // "150.0000". The closing 1 is the approval ticked above.
    QCOMPARE(valor(QStringLiteral("select ncliente || '|' || nvalor || '|' || naprovado from orcamento "
                                  "where ncodigo = ?"),
                   {m_orcamento})
                 .toString(),
             QStringLiteral("%1|150.0000|1").arg(m_cliente));
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento")), 1);
    // The order was never typed in. Its client and value must have been carried over from the
    // quote, and it must start out not concluded.
    const auto t = conexao.query(data::SqlStatement("select ncodigo, ncliente, nvalor, nconcluida from ordem"));
    QCOMPARE(t->rows.size(), 1);
    m_ordem = t->rows[0][0].toInt();
    QCOMPARE(t->rows[0][1].toInt(), m_cliente);
    QCOMPARE(t->rows[0][2].toDecimal(), data::Decimal::fromInt(150));
    QCOMPARE(t->rows[0][3].toInt(), 0);
    // The quote's machine and service move into the order's item, joined by the technician picked
    // from the list.
    QCOMPARE(valor(QStringLiteral("select nequipamento_cliente || '|' || cservico || '|' || ntecnico from item_ordem "
                                  "where nordem = ?"),
                   {m_ordem})
                 .toString(),
             QStringLiteral("%1|Troca do rolete de tração|%2").arg(m_maquina).arg(m_tecnico));
}

// Movimentos > Ordens de serviço > Localizar: the order, opened, concluded on
// "30 \ 60", the credit closing saved, the order printed.
void TestPercurso::ordem()
{
    BoxScript boxes;
    // Three questions come in this order: when the order is ticked as concluded, when its closing
    // is confirmed, and when it can be printed.
    boxes.expect(QStringLiteral("Deseja realmente concluir esta ordem de serviço?"), Answer::Yes)
        .expect(QStringLiteral("Confirma o fechamento desta ordem?"), Answer::Yes)
        .expect(QStringLiteral("Deseja emitir a ordem de serviço?"), Answer::Yes);
    QStringList plano, abertas;
    QString impresso;
    pelo_menu("menuLocalizarOrdem", {{"FrmConsultaOrdem", [&](QWidget *busca) {
        clica(busca, "Command1");
        auto *lista = em<forms::Grid>(busca, "Grid1");
        QCOMPARE(listados(lista), QList<int>{m_ordem});
        clicaLinha(lista, 1);
        no_modal([&] { clica(busca, "Command4"); }, [&](QWidget *j) {
            QCOMPARE(j->objectName(), QStringLiteral("FrmOrdem"));
            QCOMPARE(em(j, "Text1")->text(), QString::number(m_ordem));
            QCOMPARE(em(j, "Text9")->text(), QStringLiteral("R$ 150,00"));
            escreve(j, "Text10", QString::number(m_condicao));
            // Leaving the code box with Tab fills in the description of the payment terms, which
            // shows that the code was recognised.
            QTest::keyClick(foco(), Qt::Key_Tab);
            QCOMPARE(em(j, "Text11")->text(), QStringLiteral("30 \\ 60"));
            auto *concluida = em<QCheckBox>(j, "Check1");
            QTest::mouseClick(concluida, Qt::LeftButton, {}, QPoint(8, concluida->height() / 2));
            QVERIFY(concluida->isChecked());
            // no_modal acts in one window only. This click opens the credit closing and then the
            // preview, so it takes a second script with a step for each.
            RoteiroJanelas roteiro;
            roteiro
                .quando(QStringLiteral("FrmFechamentoVendaPrazo"),
                        [&](QWidget *fechamento) {
                            auto *g = em<forms::Grid>(fechamento, "Grid1");
                            // The loop starts below the headings and stops at the first row with
                            // an empty first cell, so blank rows at the end of the grid add
                            // nothing to the plan.
                            for (int r = 1; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
                                plano << g->textMatrix(r, 0) + u' ' + g->textMatrix(r, 1) + u' ' + g->textMatrix(r, 2);
                            // The plan is accepted from the keyboard: "&Gravar" has the focus.
                            QCOMPARE(foco(), static_cast<QWidget *>(em<QPushButton>(fechamento, "CmdOk")));
                            QTest::keyClick(foco(), Qt::Key_Return);
                        })
                .quando(QStringLiteral("ModuloRelatorios"), [&](QWidget *previa) {
                    impresso = exporta(QStringLiteral("ordem"));
                    previa->close();
                });
            roteiro.executa([&] { clica(j, "Command5"); });
            abertas = roteiro.abertas();
            // The order window is closed here only if it is still showing after the saving and the
            // printing.
            if (j->isVisible())
                j->close();
        });
        QTest::keyClick(busca, Qt::Key_Escape);
    }}});
    QVERIFY_BOXES(boxes);
    QCOMPARE(abertas, (QStringList{"FrmFechamentoVendaPrazo", "ModuloRelatorios"}));
    // The expected dates are written with the program's own short format, so the texts agree with
    // the grid and with the printed order.
    const QString venc1 = regional::shortDate(QDate::currentDate().addDays(30));
    const QString venc2 = regional::shortDate(QDate::currentDate().addDays(60));
    // The total of 150 over two instalments gives 75 each, due 30 and 60 days from today.
    QCOMPARE(plano, (QStringList{"1/2 " + venc1 + " R$ 75,00", "2/2 " + venc2 + " R$ 75,00"}));
    QCOMPARE(valor(QStringLiteral("select ncondicao || '|' || nconcluida from ordem where ncodigo = ?"), {m_ordem})
                 .toString(),
             QStringLiteral("%1|1").arg(m_condicao));
    // Sorting by due date fixes which row is which: rows[0] is the instalment due in 30 days.
    const auto t = conexao.query(data::SqlStatement(
        "select cparcela, dvencimento, nvalor_parcela, npago from conta_receber where nordem = ? order by dvencimento",
        {m_ordem}));
    QCOMPARE(t->rows.size(), 2);
    QCOMPARE(t->rows[0][0].toString(), QStringLiteral("1/2"));
    QCOMPARE(t->rows[0][1].toDate(), QDate::currentDate().addDays(30));
    QCOMPARE(t->rows[0][2].toDecimal(), data::Decimal::fromInt(75));
    QCOMPARE(t->rows[1][1].toDate(), QDate::currentDate().addDays(60));
    // The two paid flags add up to 0, so neither instalment starts out settled.
    QCOMPARE(t->rows[0][3].toInt() + t->rows[1][3].toInt(), 0);
    QVERIFY_EM_ORDEM(impresso, {QStringLiteral("Nº %1").arg(m_ordem), QStringLiteral("Oficina D'ávila Eletrônica"),
                                QStringLiteral("Condição de pagamento: 30 \\ 60"), QStringLiteral("José Antônio"),
                                QStringLiteral("Troca do rolete de tração"), QStringLiteral("TOTAL R$ 150,00"),
                                QStringLiteral("Vencimento: %1 Valor: R$ 75,00").arg(venc1),
                                QStringLiteral("Vencimento: %1 Valor: R$ 75,00").arg(venc2)});
}

// Financeiros > Contas a receber: the first instalment settled in full.
void TestPercurso::baixa()
{
    BoxScript boxes;
    QString oferecido;
    pelo_menu("menuContasReceber", {{"FrmContasReceber", [&](QWidget *j) {
        auto *filtro = em<QComboBox>(j, "Combo1");
        filtro->setFocus();
        // Home selects the first entry of the combo, whatever an earlier visit left chosen. With
        // that entry both instalments are expected in the list.
        QTest::keyClick(filtro, Qt::Key_Home);
        clica(j, "Command1");
        auto *g = em<forms::Grid>(j, "Grid1");
        QCOMPARE(listados(g).size(), 2);
        clicaLinha(g, 1);
        no_modal([&] { clica(j, "Command2"); }, [&](QWidget *b) {
            QCOMPARE(b->objectName(), QStringLiteral("FrmBaixaContasReceber"));
            // The offered amount is read before saving closes the window, and it is compared at
            // the end of the step.
            oferecido = em(b, "Text1")->text();
            // Integral, today, from the keyboard: F5 goes to "&Gravar", Enter presses it.
            QTest::keyClick(foco(), Qt::Key_F5);
            QTest::keyClick(foco(), Qt::Key_Return);
        });
        // The list has been refreshed on return: the settled instalment is gone and one of the two
        // remains.
        QCOMPARE(listados(g).size(), 1);
        QTest::keyClick(j, Qt::Key_Escape);
    }}});
    QVERIFY_BOXES(boxes);
    QCOMPARE(oferecido, QStringLiteral("R$ 75,00"));
    // The left join keeps instalments that have no settlement. The second row therefore still
    // comes back, with null as its settled amount.
    const auto t = conexao.query(data::SqlStatement(
        "select c.cparcela, c.npago, b.nvalor_baixa, b.ctipo_baixa from conta_receber c "
        "left join baixa_conta_receber b on b.nconta_receber = c.ncodigo where c.nordem = ? order by c.dvencimento",
        {m_ordem}));
    QCOMPARE(t->rows.size(), 2);
    QCOMPARE(t->rows[0][1].toInt(), 1);
    QCOMPARE(t->rows[0][2].toDecimal(), data::Decimal::fromInt(75));
    QCOMPARE(t->rows[0][3].toString(), QStringLiteral("I"));
    QCOMPARE(t->rows[1][1].toInt(), 0);
    QVERIFY(t->rows[1][2].isNull());
}

// Relatórios > Contas a receber (003) and Contas recebidas (004), over the
// instalments' months.
void TestPercurso::relatorios()
{
    const QString venc1 = regional::shortDate(QDate::currentDate().addDays(30));
    const QString venc2 = regional::shortDate(QDate::currentDate().addDays(60));
    // Both reports are asked for through the same period window, so they share this step. It works
    // on the focus alone and ignores the window it is given.
    const auto periodo = [](QWidget *) {
        // The period starts yesterday and ends in 90 days, so it covers today's payment as well as
        // both due dates. The dates are typed as digits only, without separators.
        digita(foco(), QDate::currentDate().addDays(-1).toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(foco(), Qt::Key_Return);
        digita(foco(), QDate::currentDate().addDays(90).toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(foco(), Qt::Key_Return);
        QTest::keyClick(foco(), Qt::Key_Return);
    };
    QString aReceber, recebidas;
    BoxScript boxes;
    // Two windows follow each other here: the period has to be confirmed before the preview
    // appears.
    QStringList abertas = pelo_menu("menuRelContasReceber",
                                    {{"FrmSelecionaPeriodo", periodo}, {"ModuloRelatorios", [&](QWidget *previa) {
                                         aReceber = exporta(QStringLiteral("003"));
                                         previa->close();
                                     }}});
    QCOMPARE(abertas, (QStringList{"FrmSelecionaPeriodo", "ModuloRelatorios"}));
    // The report control still holds the file it last printed, which shows that the menu item
    // chose the right report.
    QCOMPARE(cr().reportFileName, arquivo_relatorio(3));
    abertas = pelo_menu("menuRelContasRecebidas",
                        {{"FrmSelecionaPeriodo", periodo}, {"ModuloRelatorios", [&](QWidget *previa) {
                             recebidas = exporta(QStringLiteral("004"));
                             previa->close();
                         }}});
    QCOMPARE(abertas, (QStringList{"FrmSelecionaPeriodo", "ModuloRelatorios"}));
    QCOMPARE(cr().reportFileName, arquivo_relatorio(4));
    QVERIFY_BOXES(boxes);
    // Only the open instalment is still to be received; the settled one was received.
    QVERIFY_EM_ORDEM(aReceber, {QStringLiteral("CONTAS A RECEBER"), venc2, QStringLiteral("Oficina D'ávila Eletrônica"),
                                QStringLiteral("%1 2/2 R$ 75,00 R$ 0,00 R$ 75,00").arg(m_ordem)});
    // The first due date must be missing altogether, since its instalment was settled in the step
    // before.
    QVERIFY2(!aReceber.contains(venc1), qPrintable(aReceber));
    // The received line carries the due date as well as the payment date: today heads it, and
    // venc1 follows the number "1/2".
    QVERIFY_EM_ORDEM(recebidas, {QStringLiteral("CONTAS RECEBIDAS"), regional::shortDate(QDate::currentDate()),
                                 QStringLiteral("Oficina D'ávila Eletrônica"),
                                 QStringLiteral("%1 1/2 %2 R$ 75,00 R$ 75,00").arg(m_ordem).arg(venc1)});
    // This mirrors the check on the other report: the open instalment must not be counted as
    // received.
    QVERIFY2(!recebidas.contains(venc2), qPrintable(recebidas));
}

// The macro supplies main with a QApplication and runs the class's slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPercurso)
#include "tst_percurso.moc"
