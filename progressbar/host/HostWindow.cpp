/*
 * Shows one control in a form, with a log of its events and an editable table of its properties.
 * The control is reached through its meta-object, and ProgressBar::members() supplies the menu
 * entries, event connections and table rows. An edited cell goes to the control's putProperty, and
 * its propertyChanged signal marks the settings as changed and queues a refill of the table. The
 * constructor creates no control; that is done by newControl() or openSettings(), both through
 * replaceControl(). Settings travel to and from files in a PropertyBag.
 */
#include "HostWindow.h"

#include <velubar/ProgressBar.h>
#include <velubar/PropertyBag.h>
#include <velubar/PropertyError.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

using namespace velubar;

const QString HostWindow::ProgId = QStringLiteral("OrvaneProgressBar.ProgressBar");

namespace {

QString singleText(float value)
{
    // to_chars writes the shortest text that reads back as the same float, so 0.1f shows as 0.1
    // without a tail of rounding digits. It adds no terminating zero, so the length is passed
    // along.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QMetaProperty controlProperty(const QWidget *control, const QString &name)
{
    const QMetaObject *meta = control->metaObject();
    // An unknown name gives index -1 and with it an invalid QMetaProperty, not an error.
    return meta->property(meta->indexOfProperty(name.toLatin1().constData()));
}

QString resultText(int hr)
{
    switch (hr) {
    case Ctl_E_InvalidPropertyValue: return PropertyError::description();
    case Disp_E_TypeMismatch: return QStringLiteral("Type mismatch");
    case Disp_E_Overflow: return QStringLiteral("Overflow");
    default: return QStringLiteral("The property could not be set (0x%1).").arg(quint32(hr), 8, 16, QLatin1Char('0'));
    }
}

} // namespace

HostWindow::HostWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HostWindow"));

    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("form"));
    m_form->setMinimumSize(300, 300);
    m_form->setAutoFillBackground(true);
    // The form's own font is the control's ambient font.
    m_form->setFont(font());

    m_events = new QPlainTextEdit;
    m_events->setObjectName(QStringLiteral("eventLog"));
    m_events->setReadOnly(true);
    // Beyond 1000 lines the oldest are dropped, so a long session cannot grow the log without end.
    m_events->setMaximumBlockCount(1000);
    m_events->setPlaceholderText(QStringLiteral("The control's events appear here."));

    m_properties = new QTableWidget(0, 2);
    m_properties->setObjectName(QStringLiteral("propertyList"));
    m_properties->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_properties->verticalHeader()->hide();
    m_properties->horizontalHeader()->setStretchLastSection(true);
    m_properties->setSelectionMode(QAbstractItemView::SingleSelection);
    m_help = new QLabel;
    m_help->setObjectName(QStringLiteral("helpText"));
    m_help->setWordWrap(true);
    m_help->setFrameShape(QFrame::StyledPanel);
    m_help->setMinimumHeight(m_help->fontMetrics().lineSpacing() * 3 + 8);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_properties, 1);
    rightLayout->addWidget(m_help);

    auto *left = new QSplitter(Qt::Vertical);
    left->addWidget(m_form);
    left->addWidget(m_events);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    setCentralWidget(split);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    // The same action serves the menu and the toolbar. Its object name matters: replaceControl()
    // looks it up by that name to give it the toolbox picture.
    QAction *newAction = file->addAction(QStringLiteral("&New control"), this, [this] { newControl(); });
    newAction->setObjectName(QStringLiteral("actionNew"));
    newAction->setShortcut(QKeySequence::New);
    file->addAction(QStringLiteral("&Open settings..."), QKeySequence::Open, this, &HostWindow::open);
    file->addAction(QStringLiteral("&Save settings"), QKeySequence::Save, this, &HostWindow::save);
    file->addAction(QStringLiteral("Save settings &as..."), QKeySequence::SaveAs, this, &HostWindow::saveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu *controlMenu = menuBar()->addMenu(QStringLiteral("&Control"));
    for (const Member &m : ProgressBar::members()) {
        if (m.kind != Member::Method)
            continue;
        const bool about = m.dispid == DispidAboutBox;
        QAction *action = controlMenu->addAction(about ? QStringLiteral("&About...") : QString::fromLatin1(m.name));
        action->setObjectName(QStringLiteral("action") + QLatin1String(m.name));
        action->setStatusTip(QString::fromLatin1(m.helpString).trimmed());
        // The lambda holds its own copy of the name, because the loop variable is gone by the time
        // the action is triggered.
        const QByteArray name = m.name;
        connect(action, &QAction::triggered, this, [this, name] {
            // The menu can be used before any control exists; the action then does nothing.
            if (m_control)
                QMetaObject::invokeMethod(m_control, name.constData());
        });
    }
    QToolBar *toolbox = addToolBar(QStringLiteral("Toolbox"));
    toolbox->setObjectName(QStringLiteral("toolbox"));
    toolbox->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbox->addAction(newAction);

    connect(m_properties, &QTableWidget::itemChanged, this, &HostWindow::propertyEdited);
    connect(m_properties, &QTableWidget::currentCellChanged, this, [this](int row) {
        // When the table is emptied the row is -1, item() returns null and the help text is
        // cleared. The help text is escaped because the label shows rich text, where a "<" would
        // start a tag.
        const QTableWidgetItem *item = m_properties->item(row, 0);
        m_help->setText(item ? QStringLiteral("<b>%1</b><br>%2").arg(item->text(), item->data(Qt::UserRole).toString().toHtmlEscaped()) : QString());
    });
    connect(m_properties, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The font cell cannot be edited as text, so a double click on its row opens the font
        // dialog instead.
        if (m_properties->item(row, 0)->text() == QLatin1String("Font"))
            chooseFont(row);
    });

    statusBar();
    resize(780, 500);
    // Called for the title as much as for the flag: it gives the new window its "Untitled"
    // caption.
    setChanged(false);
}

bool HostWindow::newControl()
{
    // If no control could be made, the old control, file name and changed flag all stay. Otherwise
    // the name is cleared before setChanged(), which builds the title from it.
    if (!replaceControl(false, nullptr))
        return false;
    m_fileName.clear();
    setChanged(false);
    return true;
}

bool HostWindow::openSettings(const QString &fileName)
{
    PropertyBag bag;
    QString error;
    // The file is read before the current control is touched, so one that cannot be loaded leaves
    // the window as it was.
    if (!bag.load(fileName, &error)) {
        message(QStringLiteral("%1 could not be opened: %2").arg(fileName, error));
        return false;
    }
    if (!replaceControl(true, &bag))
        return false;
    m_fileName = fileName;
    setChanged(false);
    // Problems do not undo the opening. They are asked for only after the control has read the
    // bag, and the method still returns true.
    if (!bag.problems().isEmpty())
        message(QStringLiteral("Some settings in %1 could not be used:\n%2").arg(fileName, bag.problems().join(QLatin1Char('\n'))));
    return true;
}

// False means nothing was saved, either because there is no control or because writing failed. The
// file name and changed flag are updated only after a successful save, and closeEvent() relies on
// the result to keep the window open.
bool HostWindow::saveSettings(const QString &fileName)
{
    if (!m_control)
        return false;
    PropertyBag bag;
    QMetaObject::invokeMethod(m_control, "WriteProperties", Q_ARG(velubar::PropertyBag *, &bag));
    // The control's extent is the container's to keep, beside its settings.
    const QSize size = m_control->size();
    // The size hint goes in beside each extent, and replaceControl() passes the new control's hint
    // when it reads the same two names.
    const QSize hint = m_control->sizeHint();
    bag.writeInteger(QStringLiteral("Width"), qint16(size.width()), qint16(hint.width()));
    bag.writeInteger(QStringLiteral("Height"), qint16(size.height()), qint16(hint.height()));
    QString error;
    if (!bag.save(fileName, &error)) {
        message(QStringLiteral("%1 could not be saved: %2").arg(fileName, error));
        return false;
    }
    m_fileName = fileName;
    setChanged(false);
    return true;
}

// Puts a new control in place of the current one, set up from the bag if load is true and with its
// initial properties otherwise. The bag may be null only when load is false.
bool HostWindow::replaceControl(bool load, PropertyBag *bag)
{
    QString error;
    // The new control is made before the old one is deleted, so a failure leaves the old one
    // working. Deleting it also ends its signal connections.
    QWidget *control = m_loader.create(ProgId, m_form, &error);
    if (!control) {
        message(error + QStringLiteral("\nRegister it with: velubar-host --register"));
        return false;
    }
    delete m_control;
    m_control = control;
    m_control->setObjectName(QStringLiteral("ProgressBar1"));
    m_control->move(16, 16);
    if (load) {
        const QSize hint = m_control->sizeHint();
        const int width = bag->readInteger(QStringLiteral("Width"), qint16(hint.width()));
        const int height = bag->readInteger(QStringLiteral("Height"), qint16(hint.height()));
        // Keeps a stored extent usable: 0 becomes 1 and 9000 becomes 4000, which still fits the
        // qint16 that saveSettings() writes.
        m_control->resize(std::clamp(width, 1, 4000), std::clamp(height, 1, 4000));
        QMetaObject::invokeMethod(m_control, "ReadProperties", Q_ARG(velubar::PropertyBag *, bag));
    } else
        QMetaObject::invokeMethod(m_control, "InitProperties");
    // Connected only after the properties are loaded, so that signals sent while loading neither
    // reach the log nor mark the settings as changed.
    connectEvents();
    m_control->show();
    m_events->clear();
    const QPixmap picture = m_loader.toolboxPicture();
    // Without a picture the action keeps whatever icon it has.
    if (QAction *action = findChild<QAction *>(QStringLiteral("actionNew")); action && !picture.isNull())
        action->setIcon(QIcon(picture));
    fillProperties();
    statusBar()->showMessage(QStringLiteral("%1 from %2").arg(ProgId, m_loader.registration().library));
    return true;
}

// Each event goes to the log slot of its shape, on this thread, so that the
// arguments are the control's own variables.
void HostWindow::connectEvents()
{
    const QMetaObject *meta = m_control->metaObject();
    const QMetaObject *mine = metaObject();
    for (const Member &m : ProgressBar::members()) {
        if (m.kind != Member::Event)
            continue;
        // Goes through all signals, inherited ones included, and compares names only, so overloads
        // of one name would each be connected.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod signal = meta->method(i);
            if (signal.methodType() != QMetaMethod::Signal || signal.name() != m.name)
                continue;
            // The parameter count alone picks the slot, so an event added to the control must fit
            // one of these four shapes. The texts must match the slots' normalized signatures,
            // references included, or indexOfSlot finds nothing.
            const char *slot = signal.parameterCount() == 0 ? "logClick()"
                : signal.parameterCount() == 1              ? "logKeyPress(short&)"
                : signal.parameterCount() == 2              ? "logKey(short&,short&)"
                                                            : "logMouse(short&,short&,float&,float&)";
            QMetaObject::connect(m_control, i, this, mine->indexOfSlot(slot), Qt::DirectConnection);
        }
    }
    // The control is known here only as a QWidget, so its own signal has to be named as text.
    connect(m_control, SIGNAL(propertyChanged(QString)), this, SLOT(onPropertyChanged(QString)));
}

// Rebuilds the whole table from the control's present values, which also picks up properties that
// changed along with the one edited. Needs a control.
void HostWindow::fillProperties()
{
    // Inserting items sends itemChanged for each; the flag makes propertyEdited() ignore these, or
    // filling the table would write every value back to the control.
    m_filling = true;
    const int current = m_properties->currentRow();
    m_properties->setRowCount(0);
    for (const Member &m : ProgressBar::members()) {
        if (m.kind != Member::Property)
            continue;
        const QString name = QString::fromLatin1(m.name);
        const QMetaProperty property = controlProperty(m_control, name);
        const QVariant value = property.read(m_control);
        QString text;
        if (property.isEnumType()) {
            const int n = value.toInt();
            const char *key = property.enumerator().valueToKey(n);
            // Shown as number and name, such as "2 - Name", or as the bare number if the
            // enumerator has no key for it. propertyEdited() reads only the part before the first
            // blank, so the shown text can be entered again.
            text = key ? QStringLiteral("%1 - %2").arg(n).arg(QLatin1String(key)) : QString::number(n);
        } else if (property.metaType() == QMetaType::fromType<quint32>()) {
            // Eight hexadecimal digits between "&H" and "&": 255 shows as &H000000FF&.
            text = QStringLiteral("&H%1&").arg(value.toUInt(), 8, 16, QLatin1Char('0')).toUpper();
        } else if (property.metaType() == QMetaType::fromType<float>()) {
            text = singleText(value.toFloat());
        } else if (property.metaType() == QMetaType::fromType<QFont>()) {
            const QFont f = value.value<QFont>();
            text = QStringLiteral("%1, %2 pt%3%4").arg(f.family()).arg(f.pointSizeF())
                       .arg(f.bold() ? QStringLiteral(", bold") : QString(), f.italic() ? QStringLiteral(", italic") : QString());
        } else {
            text = value.toString();
        }
        const int row = m_properties->rowCount();
        m_properties->insertRow(row);
        auto *nameItem = new QTableWidgetItem(name);
        // Without the editable flag the name stays fixed, which propertyEdited() needs because it
        // finds the property by this text. The help text for the label travels in UserRole.
        nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        nameItem->setData(Qt::UserRole, QString::fromLatin1(m.helpString));
        nameItem->setToolTip(QString::fromLatin1(m.helpString).trimmed());
        auto *valueItem = new QTableWidgetItem(text);
        if (property.metaType() == QMetaType::fromType<QFont>()) {
            valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            valueItem->setToolTip(QStringLiteral("Double-click to choose the font."));
        }
        m_properties->setItem(row, 0, nameItem);
        m_properties->setItem(row, 1, valueItem);
    }
    m_properties->resizeColumnToContents(0);
    // Emptying the table lost the current cell. Rows follow the order of members(), so the same
    // row number leads back to the same property.
    if (current >= 0)
        m_properties->setCurrentCell(current, 1);
    m_filling = false;
}

// Turns the edited text into a value of the property's kind and hands it to the control, which
// decides whether to accept it. Ignores cells set by fillProperties() and the name column.
void HostWindow::propertyEdited(QTableWidgetItem *item)
{
    if (m_filling || item->column() != 1 || !m_control)
        return;
    const QString name = m_properties->item(item->row(), 0)->text();
    const QMetaProperty property = controlProperty(m_control, name);
    const QString text = item->text().trimmed();
    // Text properties get the cell as typed, with blanks at either end; the numeric branches below
    // use the trimmed copy.
    QVariant value = item->text();
    bool ok = true;
    if (property.isEnumType()) {
        // Read as 64 bits, so a number too large for the property still reaches putProperty and is
        // answered there. "2 - Name" is cut to "2".
        value = text.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
    } else if (property.metaType() == QMetaType::fromType<quint32>()) {
        QString digits = text;
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        // With the closing "&" removed, "&H80000012&" is read as 80000012 in base 16, the positive
        // number 2147483666. Without "&H" the digits count as decimal.
        value = digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ? QVariant(digits.mid(2).toLongLong(&ok, 16))
                                                                             : QVariant(digits.toLongLong(&ok));
    } else if (property.metaType() == QMetaType::fromType<float>()) {
        // The user's locale comes first, so "0,5" works where the comma is the decimal sign; the C
        // locale then gets what the first could not read.
        double n = QLocale().toDouble(text, &ok);
        if (!ok)
            n = QLocale::c().toDouble(text, &ok);
        value = n;
    }
    // Starts as a mismatch so that text which could not be read, and so never reaches the control,
    // is reported in the same way as a refusal by the control.
    int hr = Disp_E_TypeMismatch;
    if (ok)
        QMetaObject::invokeMethod(m_control, "putProperty", Q_RETURN_ARG(int, hr), Q_ARG(QString, name), Q_ARG(QVariant, value));
    if (hr != S_Ok)
        message(resultText(hr));
    // Runs after a refusal too, so the cell returns to the control's real value. It is queued
    // because refilling deletes the very item whose change is still being handled.
    QMetaObject::invokeMethod(this, &HostWindow::fillProperties, Qt::QueuedConnection);
}

void HostWindow::chooseFont(int row)
{
    bool ok = false;
    const QFont current = controlProperty(m_control, QStringLiteral("Font")).read(m_control).value<QFont>();
    const QFont font = QFontDialog::getFont(&ok, current, this);
    // Cancelling the dialog leaves the control and table untouched.
    if (!ok)
        return;
    int hr = S_Ok;
    QMetaObject::invokeMethod(m_control, "putProperty", Q_RETURN_ARG(int, hr), Q_ARG(QString, QStringLiteral("Font")),
                              Q_ARG(QVariant, QVariant::fromValue(font)));
    if (hr != S_Ok)
        message(resultText(hr));
    fillProperties();
    // Puts the current cell on the row that was double-clicked, after the refill has replaced its
    // items.
    m_properties->setCurrentCell(row, 1);
}

void HostWindow::open()
{
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Open settings"), m_fileName,
                                                      QStringLiteral("Control settings (*.vbag);;All files (*)"));
    if (!name.isEmpty())
        openSettings(name);
}

bool HostWindow::save()
{
    // The result passes from saveSettings() or saveAs() up to closeEvent(); a cancelled file
    // dialog counts as not saved.
    return m_fileName.isEmpty() ? saveAs() : saveSettings(m_fileName);
}

bool HostWindow::saveAs()
{
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save settings"), m_fileName,
                                                QStringLiteral("Control settings (*.vbag);;All files (*)"));
    if (name.isEmpty())
        return false;
    return saveSettings(name);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    if (m_changed) {
        const auto answer = QMessageBox::question(this, windowTitle().remove(QStringLiteral("[*]")),
                                                  QStringLiteral("Save the changed settings?"),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Choosing Save closes the window only if the save succeeds. If the file dialog is
        // cancelled or writing fails, the window stays open with its changes.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void HostWindow::logClick()
{
    // One slot serves several events, so the name is recovered from the signal being delivered.
    // sender() and senderSignalIndex() mean something only while the slot runs for a signal, so
    // this cannot be called directly.
    log(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()));
}

void HostWindow::logKey(short &KeyCode, short &Shift)
{
    log(QStringLiteral("%1 KeyCode=%2 Shift=%3")
            .arg(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()))
            .arg(KeyCode)
            .arg(Shift));
}

void HostWindow::logKeyPress(short &KeyAscii)
{
    // The only slot with a fixed event name: any event with one parameter would be logged as
    // KeyPress.
    log(QStringLiteral("KeyPress KeyAscii=%1").arg(KeyAscii));
}

void HostWindow::logMouse(short &Button, short &Shift, float &x, float &y)
{
    // The arguments are references to the control's own variables and are only read here, so
    // logging does not alter what the control sees afterwards.
    log(QStringLiteral("%1 Button=%2 Shift=%3 x=%4 y=%5")
            .arg(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()))
            .arg(Button)
            .arg(Shift)
            .arg(singleText(x), singleText(y)));
}

void HostWindow::onPropertyChanged(const QString &name)
{
    setChanged(true);
    statusBar()->showMessage(QStringLiteral("Changed: %1").arg(name));
    // Queued because the signal can arrive in the middle of propertyEdited(), whose item a direct
    // refill would delete. The flag keeps a signal sent while the table is being filled from
    // starting another refill.
    if (!m_filling)
        QMetaObject::invokeMethod(this, &HostWindow::fillProperties, Qt::QueuedConnection);
}

void HostWindow::setChanged(bool changed)
{
    m_changed = changed;
    const QString file = m_fileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_fileName).fileName();
    // Qt shows the [*] as an asterisk while the window is marked modified and hides it otherwise.
    // The name comes from m_fileName, so callers change that first.
    setWindowTitle(QStringLiteral("velubar-host - %1[*]").arg(file));
    setWindowModified(changed);
}

// Moves across the control follow each other on one line.
void HostWindow::log(const QString &line)
{
    // Relies on the slots putting the event name at the start of the line.
    const bool move = line.startsWith(QLatin1String("MouseMove"));
    if (move && m_events->document()->lastBlock().text().startsWith(QLatin1String("MouseMove"))) {
        QTextCursor cursor(m_events->document()->lastBlock());
        // For any block but the first, this selection takes in the line break before it. The new
        // text must bring that break back, or the line would join the one above; a lone first line
        // has none to restore.
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.insertText(m_events->document()->blockCount() > 1 ? QStringLiteral("\n") + line : line);
        return;
    }
    m_events->appendPlainText(line);
}

void HostWindow::message(const QString &text)
{
    // A responder receives the text in place of the message box, so nothing waits for the user to
    // close a dialog.
    if (m_responder) {
        m_responder(text);
        return;
    }
    QMessageBox::information(this, QStringLiteral("velubar-host"), text);
}
