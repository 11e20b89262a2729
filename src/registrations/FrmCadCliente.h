#pragma once

#include "forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Creates and edits one client. A new client's row is inserted as soon as the
// window opens (its key shown in "Código"), completed at "&Gravar" and deleted
// on every way out without a save; after a save the next new client is
// prepared at once.
class FrmCadCliente : public forms::Form
{
    Q_OBJECT
public:
    FrmCadCliente();

    bool binclusao = false; // true: a new client; false: the client codigo_cliente
    int codigo_cliente = 0;

    // Fills the window from the client codigo_cliente.
    void mostra_dados();

    void CmdOk_Click();
    void CmdSair_Click();

protected:
    void build(QWidget *window) override;
    void formLoad() override;
    bool queryUnload() override;
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift) override;
    void keyPress(int &keyAscii) override;

private:
    bool carrega();
    void Combo1_Click();
    void Text8_LostFocus(bool &cancel);
    void Text3_Validate();
    void consultaCidade();
    bool excluiProvisorio();

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *Text11 = nullptr, *Text1 = nullptr, *Text2 = nullptr, *Text8 = nullptr, *Text9 = nullptr;
    QLineEdit *Text13 = nullptr, *Text14 = nullptr;
    QLineEdit *Text3 = nullptr, *Textcidade = nullptr, *Text12 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QLineEdit *Text6 = nullptr, *Text7 = nullptr, *Text10 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    QPushButton *Command1 = nullptr, *CmdOk = nullptr, *CmdSair = nullptr, *Command3 = nullptr;
};
