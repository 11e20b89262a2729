// The box laid over a grid cell while the cell is edited, as any window can
// host one: where it lies, what Enter writes (or refuses to write), Esc left
// to the window's cancel button unless the box keeps it, and the window's own
// key handling and a key filter of its own applying in it.

#include "TestSupport.h"
#include "forms/CellEditor.h"
#include "forms/Form.h"
#include "forms/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

namespace {

class FrmGrade : public forms::Form
{
public:
    FrmGrade() : Form(QStringLiteral("FrmGrade")) {}
    forms::Grid *Grid1 = nullptr;
    forms::CellEditor *editor = nullptr;
    QPushButton *CmdOk = nullptr, *CmdSair = nullptr;
    int saves = 0;

protected:
    void build(QWidget *w) override
    {
        auto *layout = new QVBoxLayout(w);
        Grid1 = new forms::Grid(w);
        Grid1->setCols(2);
        Grid1->setMinimumRows(30);
        for (int r = 1; r < 30; ++r) {
            Grid1->setTextMatrix(r, 0, QStringLiteral("Linha %1").arg(r));
            Grid1->setTextMatrix(r, 1, QString::number(r * 10));
        }
        Grid1->setFixedSize(300, 200);
        layout->addWidget(Grid1);
        CmdOk = new QPushButton(QStringLiteral("&Gravar"), w);
        CmdSair = new QPushButton(QStringLiteral("&Sair"), w);
        layout->addWidget(CmdOk);
        layout->addWidget(CmdSair);
        editor = new forms::CellEditor(*this, Grid1, QStringLiteral("Text1"));
        // Digits only in the box, as a window adds to it.
        onKeyPress(editor->edit(), [](int &k) {
            if (k != forms::key::Back && (k < '0' || k > '9'))
                k = 0;
        });
        setKeyPreview(true);
        setCancelButton(CmdSair);
        setDefaultButton(CmdOk);
        QObject::connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
        QObject::connect(CmdOk, &QPushButton::clicked, this, [this] { ++saves; });
    }
};

FrmGrade &form() { return forms::instance<FrmGrade>(); }

void abreEm(int linha, int coluna)
{
    form().Grid1->setFocus(Qt::OtherFocusReason);
    form().Grid1->setRow(linha);
    form().Grid1->setCol(coluna);
    form().editor->open();
}

} // namespace

class TestCellEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void init() { testing::mostra(form()); }
    void cleanup() { form().unload(); }

    void liesOverTheCurrentCell();
    void enterWritesWhatIsAcceptedAndKeepsItFromTheDefaultButton();
    void escGoesToTheCancelButtonUnlessKept();
    void theWindowsKeyFilterApplies();
};

void TestCellEditor::liesOverTheCurrentCell()
{
    // A row below the visible ones is scrolled into view first.
    abreEm(25, 1);
    QLineEdit *box = form().editor->edit();
    QVERIFY(box->isVisible());
    QCOMPARE(testing::foco(), box);
    const QRect cell = form().Grid1->cellRect();
    QVERIFY(form().Grid1->viewport()->geometry().contains(cell));
    QCOMPARE(box->geometry(), QRect(form().Grid1->mapTo(form().window(), cell.topLeft()), cell.size()));
    QCOMPARE(box->text(), QStringLiteral("250"));
    QCOMPARE(box->selectedText(), QStringLiteral("250"));
}

void TestCellEditor::enterWritesWhatIsAcceptedAndKeepsItFromTheDefaultButton()
{
    QSignalSpy committed(form().editor, &forms::CellEditor::committed);
    // Refuses an empty value, and writes the others doubled.
    form().editor->setAcceptedText([](const QString &t) -> std::optional<QString> {
        if (t.isEmpty())
            return std::nullopt;
        return t + t;
    });
    abreEm(2, 1);
    testing::digita(form().editor->edit(), QStringLiteral("7"));
    QTest::keyClick(form().editor->edit(), Qt::Key_Return);
    QCOMPARE(form().Grid1->textMatrix(2, 1), QStringLiteral("77"));
    QCOMPARE(form().saves, 0); // Enter was the box's, not "&Gravar"'s
    QCOMPARE(testing::foco(), form().Grid1);
    abreEm(3, 1);
    QTest::keyClick(form().editor->edit(), Qt::Key_Backspace);
    QTest::keyClick(form().editor->edit(), Qt::Key_Return);
    QCOMPARE(form().Grid1->textMatrix(3, 1), QStringLiteral("30"));
    QVERIFY(!form().editor->edit()->isVisible());
    QCOMPARE(committed.size(), 2);
    QCOMPARE(committed.at(0).at(0).toInt(), 2);
    QCOMPARE(committed.at(0).at(1).toInt(), 1);
}

void TestCellEditor::escGoesToTheCancelButtonUnlessKept()
{
    abreEm(2, 1);
    form().editor->setKeepsEscape(true);
    QTest::keyClick(form().editor->edit(), Qt::Key_Escape);
    QVERIFY(form().window()->isVisible());
    QVERIFY(!form().editor->edit()->isVisible());
    QCOMPARE(form().Grid1->textMatrix(2, 1), QStringLiteral("20"));
    form().editor->setKeepsEscape(false);
    abreEm(2, 1);
    QTest::keyClick(form().editor->edit(), Qt::Key_Escape);
    QTRY_VERIFY(!form().isLoaded());
}

void TestCellEditor::theWindowsKeyFilterApplies()
{
    abreEm(4, 1);
    testing::digita(form().editor->edit(), QStringLiteral("1a2"));
    QCOMPARE(form().editor->edit()->text(), QStringLiteral("12"));
    // Taken away from the grid, the box goes and leaves the cell as it was.
    form().CmdOk->setFocus(Qt::MouseFocusReason);
    QVERIFY(!form().editor->edit()->isVisible());
    QCOMPARE(form().editor->edit()->text(), QString());
    QCOMPARE(form().Grid1->textMatrix(4, 1), QStringLiteral("40"));
}

QTEST_MAIN(TestCellEditor)
#include "tst_cell_editor.moc"
