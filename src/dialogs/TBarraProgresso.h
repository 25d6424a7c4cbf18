#pragma once
// A percentage bar with its caption "Concluídos...[n%]" drawn over it.
// Values outside 0 to 100 are ignored.

#include <QColor>
#include <QWidget>

namespace dialogs {

class TBarraProgresso : public QWidget {
    Q_OBJECT
public:
    explicit TBarraProgresso(QWidget *parent = nullptr);

    void setPosicao(int percentual);
    int posicao() const { return posicao_; }
    QString legenda() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int posicao_ = 0;
};

} // namespace dialogs
