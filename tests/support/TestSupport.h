#pragma once

// What the tests share: a fresh database per test, and the script that
// answers the program's message boxes.

#include "forms/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_path;
};

// Answers the message and input boxes in the order the test expects them.
// A box that the script did not expect is recorded as a failure and answered
// with the safest button (No, Cancel or OK).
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

// Sets up what every test program needs (regional settings, pt_BR buttons).
void initProgramEnvironment();

} // namespace testing

#define QVERIFY_BOXES(script) QVERIFY2((script).ok(), qPrintable((script).problems()))
