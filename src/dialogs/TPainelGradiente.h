#pragma once
// A panel painted with a two-colour gradient, vertical or horizontal, with an
// optional caption drawn centred near its top edge.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace dialogs {

class TPainelGradiente : public QWidget {
    Q_OBJECT
public:
    enum Direcao { Vertical, Horizontal };

    explicit TPainelGradiente(Direcao direcao, QWidget *parent = nullptr);

    void setCores(const QColor &inicio, const QColor &fim);
    QColor corInicio() const { return inicio_; }
    QColor corFim() const { return fim_; }

    void setLegenda(const QString &legenda);
    QString legenda() const { return legenda_; }
    void setCorLegenda(const QColor &cor);
    QColor corLegenda() const { return corLegenda_; }
    void setFonteLegenda(const QFont &fonte);
    // Distance of the caption from the top edge.
    void setTopoLegenda(int topo);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Direcao direcao_;
    QColor inicio_{Qt::black};
    QColor fim_{Qt::black};
    QString legenda_;
    QColor corLegenda_{Qt::white};
    QFont fonteLegenda_;
    int topoLegenda_ = 0;
};

} // namespace dialogs
