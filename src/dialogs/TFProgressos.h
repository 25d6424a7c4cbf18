#pragma once
// A small borderless waiting window for long operations: a message over a
// gradient and an optional percentage bar. Showing it with no message gives
// the default waiting text; hiding it empties the message and hides the bar,
// so every showing starts from that default.

#include <QDialog>

class QLabel;

namespace dialogs {

class TBarraProgresso;
class TPainelGradiente;

class TFProgressos : public QDialog {
    Q_OBJECT
public:
    explicit TFProgressos(QWidget *parent = nullptr);

    static QString textoPadrao();

    TPainelGradiente *JvGradient1;
    QLabel *LabelMensagem;
    TBarraProgresso *BarraProgresso;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

} // namespace dialogs
