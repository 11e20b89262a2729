/*
 * Builds a fixed-size About dialog and starts a system information program on request. The
 * constructor creates the widgets, arranges them and fills in the texts before it fixes the
 * window's size. The System Info button looks up the program through GetKeyValue(), which reads
 * RegistryStore, and starts it with startProgram(). If that fails, showMessage() tells the user,
 * through an installed responder or else a message box.
 */
#include <velubar/frmAbout.h>

#include "Server.h"
#include "Version.h"

#include <velubar/RegistryStore.h>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace velubar {

namespace {

const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

const QString Description = QStringLiteral(
    "This control displays a Setup-like progress bar. The percent completed is printed in the middle of the bar "
    "and it changes color as the status bar passes over it.");

const QString Disclaimer = QStringLiteral(
    "Warning: this control may be copied and distributed freely, unchanged, with the programs that use it.");

const char *const ContactLines[] = {
    "velubar progress-bar control",
    "by the Mirvanta developers",
    "Support: the Mirvanta project",
    "Installed with Mirvanta",
};

// One responder for the whole process, created at first use, so it can be installed before any
// dialog exists.
frmAbout::MessageResponder &responder()
{
    static frmAbout::MessageResponder r;
    return r;
}

// One line of the etched separator.
QWidget *separatorLine(QWidget *parent, int index, const QColor &color, int thickness)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("Line1"));
    // Both lines carry the same object name; only this property tells them apart.
    line->setProperty("Index", index);
    line->setFixedHeight(thickness);
    // Without this the widget would not paint the palette's window colour, and the line would not
    // show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    const QIcon icon(QStringLiteral(":/velubar/icon.png"));
    setWindowIcon(icon);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(icon.pixmap(32, 32));
    picIcon->setFixedSize(picIcon->sizeHint());

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    lblTitle->setFont(bold);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    lblDescription = new QLabel(Description, this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    // A wrapped label's height depends on its width. Fixing the width here, and for the disclaimer
    // below, gives the dialog a definite size hint.
    lblDescription->setFixedWidth(300);

    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setFixedWidth(280);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Buttons in a dialog are auto-default, so this one would take over the Enter key while
    // focused. Switched off, Enter keeps pressing OK.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // The inner layouts are made without a parent; addLayout() hands them over to the outer
    // layout, which then owns them.
    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(6);
    texts->addWidget(lblDescription);
    auto *head = new QHBoxLayout;
    head->addWidget(picIcon, 0, Qt::AlignTop);
    head->addSpacing(12);
    head->addLayout(texts);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto *foot = new QHBoxLayout;
    foot->addWidget(lblDisclaimer, 0, Qt::AlignTop);
    foot->addStretch();
    foot->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(head);
    layout->addSpacing(10);
    // With no spacing of its own the layout lets the grey and the white line touch, which gives
    // the etched look. The gaps elsewhere come from addSpacing().
    layout->setSpacing(0);
    layout->addWidget(separatorLine(this, 0, QColor(0x80, 0x80, 0x80), 1));
    layout->addWidget(separatorLine(this, 1, Qt::white, 2));
    layout->addSpacing(10);
    layout->addLayout(foot);

    // Loading.
    setWindowTitle(QStringLiteral("About ") + server::title());
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(VELUBAR_VERSION_MAJOR)
                            .arg(VELUBAR_VERSION_MINOR)
                            .arg(VELUBAR_VERSION_PATCH));
    lblTitle->setText(server::title());
    QString disclaimer = Disclaimer;
    for (const char *line : ContactLines)
        disclaimer += QStringLiteral("\n   ") + QLatin1String(line);
    lblDisclaimer->setText(disclaimer);

    // Has to stay last: the size hint must include the layout and the final texts, or a longer
    // text set afterwards would be cut off.
    setFixedSize(sizeHint());
}

frmAbout::~frmAbout() = default;

void frmAbout::StartSysInfo()
{
    QString program;
    // This value names the program itself. Once it is found, its outcome is final: if the program
    // does not start, the message appears and the folder entry below is not tried.
    if (GetKeyValue(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), program)) {
        if (!startProgram(program))
            showMessage(Unavailable);
        return;
    }
    QString folder;
    if (GetKeyValue(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), folder)) {
        // The second entry names only a folder, so the program's file name is added to it.
        const QString file = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
        // An empty folder has to be ruled out, because QDir takes an empty path as the current
        // directory and the file would be looked for there.
        if (!folder.isEmpty() && QFileInfo(file).isFile()) {
            if (!startProgram(file))
                showMessage(Unavailable);
            return;
        }
    }
    showMessage(Unavailable);
}

// Delivers a value as text: strings as they are, numbers in hexadecimal, so 255 becomes "&hFF".
// For a missing key or value, or one of another type, KeyVal is emptied and the result is false.
bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    RegistryStore::Key key;
    RegistryStore::Value value;
    if (RegistryStore::openKey(KeyRoot, KeyName, RegistryStore::Read, &key) != RegistryStore::Success
        || key.queryValue(SubKeyRef, &value) != RegistryStore::Success) {
        KeyVal.clear();
        return false;
    }
    switch (value.type) {
    case RegistryStore::String:
        KeyVal = value.text;
        // A stored string may include its terminating null character. One is removed, since it
        // would otherwise become part of the program or folder name.
        if (KeyVal.endsWith(QChar(0)))
            KeyVal.chop(1);
        return true;
    case RegistryStore::DWord:
        KeyVal = QStringLiteral("&h") + QString::number(value.number, 16).toUpper();
        return true;
    default:
        KeyVal.clear();
        return false;
    }
}

void frmAbout::setMessageResponder(MessageResponder r)
{
    // Passing an empty responder brings the message box back.
    responder() = std::move(r);
}

void frmAbout::showMessage(const QString &text)
{
    // The responder stands in for the box and gets the same title and text. Either way the call
    // returns only when the responder has finished or the box is closed.
    if (responder()) {
        responder()(this, server::title(), text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, server::title(), text, QMessageBox::Ok, this);
    box.exec();
}

// Started directly, never through a shell: the text names the program file.
bool frmAbout::startProgram(const QString &program)
{
    // The whole text is taken as the program's name, so "tool -x" would be looked up as a file of
    // that name, not run with an argument. The program is detached and outlives this process; true
    // means only that it was started.
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace velubar
