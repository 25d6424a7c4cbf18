#pragma once
// The system's own modal message window: errors, notices, confirmations and
// requests for a value. One instance is reused for every message; each
// operation resets it, fills, colours and sizes it for its kind of message,
// shows it modally and returns when it has closed.

#include "MessageService.h"
#include "TEstiloMsg.h"

#include <QDialog>
#include <QPoint>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTimer;

namespace dialogs {

class TBotaoFace;
class TIconeOlho;
class TMeuEdit;
class TPainelGradiente;

class TFMsg : public QDialog {
    Q_OBJECT
public:
    // How the dialog closed: BotUm or BotDois, BotTres, the support action,
    // any other way.
    enum TResultadoMsg { mrCancel = 0, mrYes = 1, mrNo = 2, mrRetry = 3 };

    explicit TFMsg(QWidget *parent = nullptr);

    // A message longer than 1000 characters is written to a file under the
    // program's folder and the notice naming it is shown instead; a failed
    // write raises util::Error and nothing is shown.
    void Erro(const QString &VMsg, const QString &VOutrasInf = QString());
    // Closes by itself after VTempo seconds, or on any key or click.
    void Sucesso(const QString &VMsg, qint16 VTempo);
    void AvisoImportante(const QString &VMsg);
    void AvisoOutros(const QString &VMsg);
    // VFonte: point size of the message.
    void AvisoHelps(const QString &VMsg, qint16 VFonte);
    // True only when the affirmative button (or Enter on it) closed the dialog.
    bool ConfirmacaoSimples(const QString &VMsg, const QString &VLabelBotUm,
                            const QString &VLabelBotTres);
    bool ConfirmacaoAtencao(const QString &VMsg, const QString &VLabelBotUm,
                            const QString &VLabelBotTres);
    bool ConfirmacaoErro(const QString &VMsg, const QString &VLabelBotUm,
                         const QString &VLabelBotTres);
    // VResult receives the text left in the shown control; the result says
    // whether that text is an accepted value of VTipo. For tfTextoLista the
    // caller fills ComboBoxToRetorno first.
    bool PedidoInformacao(QString &VResult, const QString &VMsg, TFormatoPedidoInformacao VTipo,
                          const QString &VDefault, const QString &VFormatNumeric);

    // Settings for the next dialog. The support strip (F1) and the print
    // file apply to one dialog only: closing clears them.
    bool VMostraLinkSuporte = false;
    QString VFilePrintScreen;
    // Hover faces of the buttons: 1 or 2 = that face set, other = none.
    qint32 VImgBotao = 0;

    // Folder whose Temp folder receives over-long errors; ends with a
    // separator. By default the executable's folder.
    void setPastaPrograma(const QString &pasta);
    QString pastaPrograma() const { return pastaPrograma_; }

    // Places `controle` inside `container`: mode 0 in the middle of the left
    // half, 1 of the right half, 2 in the middle, other modes keep its left;
    // `vertical` also centres it vertically.
    static void CentralizaComponente(QWidget *controle, QWidget *container, int modo,
                                     bool vertical);

    void done(int resultado) override;

    // The window's parts, named as the controls they are.
    TPainelGradiente *Cabecalho = nullptr;
    QLabel *BotImgEstatica = nullptr;
    QLabel *BotImgMouseMove = nullptr;
    QLabel *BotImgEstatica2 = nullptr;
    QLabel *BotImgMouseMove2 = nullptr;
    QWidget *PanelFundo = nullptr;
    QTextEdit *MemoMensagem = nullptr;
    QWidget *PanelCompoParaRetorno = nullptr;
    TMeuEdit *EditValorToRetorno = nullptr;
    QComboBox *ComboBoxToRetorno = nullptr;
    QLineEdit *MaskEditDataToRetorno = nullptr;
    TIconeOlho *ImagePassChar = nullptr;
    QLabel *LabelCapsLockLigado = nullptr;
    QLabel *LabelPressioneQQTeclaParaContinuar = nullptr;
    QLabel *LabelVersaoEOutrasInf = nullptr;
    QWidget *PanelRodape = nullptr;
    QWidget *JvGradientAcionaSuporte = nullptr;
    QLabel *LabelAcionaSuporte = nullptr;
    TPainelGradiente *Rodape = nullptr;
    TBotaoFace *BotUm = nullptr;
    TBotaoFace *BotDois = nullptr;
    TBotaoFace *BotTres = nullptr;
    QTimer *TimerFechaAuto = nullptr;

public Q_SLOTS:
    // One countdown second of Sucesso.
    void TimerFechaAutoTimer();
    // F1 or the support link: print the screen and close with mrRetry.
    void AcionaSuporte();

Q_SIGNALS:
    // The dialog is on screen and takes input. Emitted from the event loop
    // once it shows, so a handler may close it.
    void mostrado();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void garanteFechado(const QString &VMsg) const;
    void prepara(const QString &VMsg, qint16 VFonte = 0);
    int exibe(TEstiloMsg estilo);
    void LimpaDialogo();
    void AjustaLargura(const QString &VMsg);
    void PosicionaBotoes();
    void defineMensagem(const QString &texto);
    void CalculaAlturaTexto();
    int linhasExibidas() const;
    void AjustaAltura();
    int alturaLinhaExtra() const;
    int alturaPressione() const;
    int alturaCapsLock() const;
    void aplicaEstilo(TEstiloMsg estilo);
    void AplicaCores(TEstiloMsg estilo);
    void DefineImagemBotoes(TEstiloMsg estilo);
    void DefineBotoesVisiveis(TEstiloMsg estilo);
    void gravaErroLongo(const QString &VMsg);
    void preparaPedido(TFormatoPedidoInformacao VTipo, const QString &VDefault,
                       const QString &VFormatNumeric);
    QWidget *controlePedido() const;
    int mostra();
    bool confirmacao(TEstiloMsg estilo, const QString &VMsg, const QString &VLabelBotUm,
                     const QString &VLabelBotTres);
    void AtualizaAvisoCapsLock();
    bool FechaSeAguardandoTecla();
    bool trataTecla(int tecla);
    void trocaFace(TBotaoFace *botao, bool sobre);
    void arrumaLayout();

    bool VProcessarOnChangeMemo = true;
    QPoint VPosMouse;
    bool VCapturando = false;
    qint32 VContToClose = 0;

    QString pastaPrograma_;
    QString textoMemo_;
    int alturaMemo_ = 0;
    int alturaRodape_ = 45;
};

} // namespace dialogs
