// A test program that fails on purpose, in the ways that used to keep a test
// program waiting until CTest killed it: a check failing inside the callback
// that was to answer a modal window, one level deep or two, in a window that
// refuses to close, and a box shown with no script to answer it. It is not
// registered with CTest; tst_test_support runs it and reads its report.

#include "TestSupport.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class JanelaModal : public forms::Form
{
public:
    using Form::Form;
    bool bRecusaFechar = false;

protected:
    void build(QWidget *w) override
    {
        auto *layout = new QVBoxLayout(w);
        layout->addWidget(new QLineEdit(w));
    }
    bool queryUnload() override { return !bRecusaFechar; }
};

class FrmExterna : public JanelaModal
{
public:
    FrmExterna() : JanelaModal(QStringLiteral("FrmExterna")) {}
};

class FrmInterna : public JanelaModal
{
public:
    FrmInterna() : JanelaModal(QStringLiteral("FrmInterna")) {}
};

FrmExterna &externa() { return forms::instance<FrmExterna>(); }
FrmInterna &interna() { return forms::instance<FrmInterna>(); }

} // namespace

class FailingInModalWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void cleanup()
    {
        externa().bRecusaFechar = false;
        interna().unload();
        externa().unload();
    }

    void checkFailsInsideAModalWindow();
    void checkFailsInsideAWindowOpenedFromAModalWindow();
    void checkFailsInsideAWindowThatRefusesToClose();
    void boxShownWithoutAScript();
    void nextTestFindsNothingOpen();
};

void FailingInModalWindows::checkFailsInsideAModalWindow()
{
    QTimer::singleShot(0, [] {
        QVERIFY2(false, "planted failure");
        externa().close(); // never reached
    });
    externa().showModal();
}

void FailingInModalWindows::checkFailsInsideAWindowOpenedFromAModalWindow()
{
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] {
            QVERIFY2(false, "planted failure");
            interna().close();
        });
        interna().showModal();
        QVERIFY2(false, "the window beneath is left open too");
        externa().close();
    });
    externa().showModal();
}

void FailingInModalWindows::checkFailsInsideAWindowThatRefusesToClose()
{
    externa().bRecusaFechar = true;
    QTimer::singleShot(0, [] { QVERIFY2(false, "planted failure"); });
    externa().showModal();
}

void FailingInModalWindows::boxShownWithoutAScript()
{
    QCOMPARE(forms::msg::box(QStringLiteral("Confirma?"), forms::msg::Buttons::YesNo), forms::msg::Answer::No);
}

void FailingInModalWindows::nextTestFindsNothingOpen()
{
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!externa().isLoaded());
    QVERIFY(!interna().isLoaded());
}

QTEST_MAIN(FailingInModalWindows)
#include "failing_in_modal_windows.moc"
