#pragma once

#include <velubar/Export.h>

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace velubar {

// The library's About box: its title, version and description, a
// distribution notice, and a button that starts the System Information
// program named in the registry store's machine root.
class VELUBAR_EXPORT frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // Starts the program the store names, or says that there is none.
    void StartSysInfo();

    // Reads value SubKeyRef of key KeyName under root KeyRoot into KeyVal:
    // a string as it is (without a final zero character), a double word as
    // "&h" and its hexadecimal digits. False, and KeyVal empty, when the key
    // or value is missing or the value is of another type.
    static bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

    // Every message the box shows goes through here; a test may answer them
    // instead (nullptr puts the message box back).
    using MessageResponder = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
    static void setMessageResponder(MessageResponder responder);

private:
    void showMessage(const QString &text);
    bool startProgram(const QString &program);

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblDisclaimer;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;
};

} // namespace velubar
