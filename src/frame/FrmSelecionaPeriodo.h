#pragma once

#include "forms/Form.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace forms {
class DatePicker;
}

// The period of a report: a start and an end date, confirmed with "Ok".
// The opener shows it modally and then reads data_base and data_teto, which
// are empty unless the user confirmed.
class FrmSelecionaPeriodo : public forms::Form
{
    Q_OBJECT
public:
    FrmSelecionaPeriodo();

    // Start and end of the period as short dates (dd/mm/yyyy); empty when the
    // window was left without "Ok".
    QString data_base;
    QString data_teto;

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    void keyPress(int &keyAscii) override;

private:
    void Command1_Click();
    void Command2_Click();

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    forms::DatePicker *DTPicker1 = nullptr;
    forms::DatePicker *DTPicker2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
