/*
 * Shows every message through one frameless, always-on-top modal dialog that is built once and
 * reused. Each operation runs prepara, which refuses while the dialog is open, resets every part,
 * sizes the width and sets the message; it then turns on its own parts and calls exibe, which
 * styles the dialog, fits its height and runs the modal loop centred on the primary screen. The
 * memo's textChanged feeds CalculaAlturaTexto, whose height AjustaAltura reads later, so the width
 * and font must be final before the text is set. arrumaLayout places every part by hand, and an
 * event filter routes keys and clicks.
 */
#include "TFMsg.h"

#include "CapsLock.h"
#include "CapturaTela.h"
#include "ErrorReport.h"
#include "TBotaoFace.h"
#include "TIconeOlho.h"
#include "TMedidasMsg.h"
#include "TMeuEdit.h"
#include "TPainelGradiente.h"
#include "TRegrasPedido.h"
#include "TTextosMsg.h"
#include "util/Error.h"
#include "util/FuncDirArq.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

namespace dialogs {

namespace {

// Fixed pixel sizes; the height sums in AjustaAltura and the placement in arrumaLayout both use
// them, so sizing and placement change together.
constexpr int AlturaCabecalho = 25;
constexpr int AlturaFaixaPedido = 35;
constexpr int AlturaBarraBotoes = 45;
constexpr int AlturaFaixaSuporte = 17;
constexpr int AlturaRodapeComSuporte = 63;
constexpr int MargemMemoLados = 5;
constexpr int MargemMemoTopo = 3;
constexpr int MargemFundoBase = 5;
constexpr int MargemLinhaExtra = 5;

// Sizes are given in pixels, not points.
QFont fonte(const QString &familia, int pixels, bool negrito = false) {
    QFont f(familia);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// Reads 0xRRGGBB as an opaque colour, since QColor::fromRgb(QRgb) ignores the alpha byte.
QColor cor(quint32 rgb) {
    return QColor::fromRgb(QRgb(rgb));
}

// Changes one role on a copy of the widget's palette and sets the copy back, so the other roles
// stay as they were.
void pinta(QWidget *w, QPalette::ColorRole papel, const QColor &c) {
    QPalette p = w->palette();
    p.setColor(papel, c);
    w->setPalette(p);
}

// Auto-filled, so the label paints its palette's Window colour behind its text.
QLabel *rotulo(QWidget *pai, const char *nome, const QFont &f) {
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setFont(f);
    l->setAutoFillBackground(true);
    return l;
}

int alturaFonte(const QFont &f) {
    return QFontMetrics(f).height();
}

} // namespace

// Starts at 525 x 278 with the program folder plus a trailing native separator; each message
// resizes the window, and setPastaPrograma may replace the folder.
TFMsg::TFMsg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , pastaPrograma_(
          QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'))) {
    setObjectName(QStringLiteral("FMsg"));
    setModal(true);
    setFont(fonte(QStringLiteral("Tahoma"), 11));
    setAutoFillBackground(true);
    resize(525, 278);

    Cabecalho = new TPainelGradiente(TPainelGradiente::Vertical, this);
    Cabecalho->setObjectName(QStringLiteral("Cabecalho"));
    Cabecalho->setFonteLegenda(fonte(QStringLiteral("Verdana"), 13, true));
    Cabecalho->setTopoLegenda(5);
    Cabecalho->setCursor(Qt::SizeAllCursor);

    // Four hidden labels in the header keep the button faces, normal and under the pointer for
    // sets 1 and 2; the buttons and trocaFace copy their pixmaps.
    const auto holder = [this](const char *nome, quint32 rgb) {
        auto *l = new QLabel(Cabecalho);
        l->setObjectName(QLatin1String(nome));
        l->setPixmap(TBotaoFace::desenhaFace(cor(rgb)));
        l->hide();
        return l;
    };
    BotImgEstatica = holder("BotImgEstatica", cores::Face1Normal);
    BotImgMouseMove = holder("BotImgMouseMove", cores::Face1Hover);
    BotImgEstatica2 = holder("BotImgEstatica2", cores::Face2Normal);
    BotImgMouseMove2 = holder("BotImgMouseMove2", cores::Face2Hover);

    PanelFundo = new QWidget(this);
    PanelFundo->setObjectName(QStringLiteral("PanelFundo"));
    PanelFundo->setAutoFillBackground(true);
    PanelFundo->setFocusPolicy(Qt::NoFocus);

    // Read-only and without scroll bars: the window grows to fit the text instead, and
    // arrumaLayout keeps the wrap width equal to the memo's width, so the counted lines match the
    // shown lines.
    MemoMensagem = new QTextEdit(PanelFundo);
    MemoMensagem->setObjectName(QStringLiteral("MemoMensagem"));
    MemoMensagem->setReadOnly(true);
    MemoMensagem->setFrameShape(QFrame::NoFrame);
    MemoMensagem->setFocusPolicy(Qt::NoFocus);
    MemoMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MemoMensagem->setLineWrapMode(QTextEdit::FixedPixelWidth);
    MemoMensagem->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MemoMensagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoMensagem->setTabStopDistance(32);
    // Each change of text recounts the wrapped lines; see CalculaAlturaTexto.
    connect(MemoMensagem, &QTextEdit::textChanged, this, &TFMsg::CalculaAlturaTexto);

    PanelCompoParaRetorno = new QWidget(PanelFundo);
    PanelCompoParaRetorno->setObjectName(QStringLiteral("PanelCompoParaRetorno"));
    PanelCompoParaRetorno->setAutoFillBackground(true);

    EditValorToRetorno = new TMeuEdit(PanelCompoParaRetorno);
    EditValorToRetorno->setObjectName(QStringLiteral("EditValorToRetorno"));
    EditValorToRetorno->setFont(fonte(QStringLiteral("MS Sans Serif"), 13));
    EditValorToRetorno->setCores(cor(cores::FundoValor), Qt::black);
    EditValorToRetorno->resize(200, 23);

    ComboBoxToRetorno = new QComboBox(PanelCompoParaRetorno);
    ComboBoxToRetorno->setObjectName(QStringLiteral("ComboBoxToRetorno"));
    ComboBoxToRetorno->setEditable(false);
    ComboBoxToRetorno->setFont(fonte(QStringLiteral("MS Sans Serif"), 13));
    ComboBoxToRetorno->resize(145, 23);

    MaskEditDataToRetorno = new QLineEdit(PanelCompoParaRetorno);
    MaskEditDataToRetorno->setObjectName(QStringLiteral("MaskEditDataToRetorno"));
    // Ten characters with digits in the day, month and year places; blanks show as '_'.
    MaskEditDataToRetorno->setInputMask(QStringLiteral("99/99/9999;_"));
    MaskEditDataToRetorno->setMaxLength(10);
    MaskEditDataToRetorno->setFont(fonte(QStringLiteral("Arial"), 13));
    MaskEditDataToRetorno->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: %1; color: black; }")
            .arg(cor(cores::FundoData).name()));
    MaskEditDataToRetorno->resize(71, 23);

    ImagePassChar = new TIconeOlho(PanelCompoParaRetorno);
    ImagePassChar->setObjectName(QStringLiteral("ImagePassChar"));
    // Toggles the password mask: a mask that is set is cleared and the eye shows the value as
    // visible; an empty mask is set back to '*'.
    connect(ImagePassChar, &TIconeOlho::clicado, this, [this] {
        const bool mascarado = !EditValorToRetorno->mascara().isNull();
        EditValorToRetorno->setMascara(mascarado ? QChar() : QLatin1Char('*'));
        ImagePassChar->setValorVisivel(mascarado);
    });

    LabelCapsLockLigado =
        rotulo(PanelFundo, "LabelCapsLockLigado", fonte(QStringLiteral("Arial"), 9));
    LabelCapsLockLigado->setText(TTextosMsg::capsLockLigado());
    LabelCapsLockLigado->setAlignment(Qt::AlignCenter);
    pinta(LabelCapsLockLigado, QPalette::Window, cor(cores::AvisoCapsLockFundo));
    pinta(LabelCapsLockLigado, QPalette::WindowText, cor(cores::AvisoCapsLockTexto));

    LabelPressioneQQTeclaParaContinuar =
        rotulo(this, "LabelPressioneQQTeclaParaContinuar", fonte(QStringLiteral("Arial"), 9));
    LabelPressioneQQTeclaParaContinuar->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    LabelPressioneQQTeclaParaContinuar->setContentsMargins(0, 0, 5, 0);

    LabelVersaoEOutrasInf =
        rotulo(this, "LabelVersaoEOutrasInf", fonte(QStringLiteral("Arial"), 9));
    LabelVersaoEOutrasInf->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    LabelVersaoEOutrasInf->setContentsMargins(0, MargemLinhaExtra, 5, 0);

    PanelRodape = new QWidget(this);
    PanelRodape->setObjectName(QStringLiteral("PanelRodape"));

    JvGradientAcionaSuporte = new QWidget(PanelRodape);
    JvGradientAcionaSuporte->setObjectName(QStringLiteral("JvGradientAcionaSuporte"));
    JvGradientAcionaSuporte->setAutoFillBackground(true);
    pinta(JvGradientAcionaSuporte, QPalette::Window, cor(cores::FaixaSuporte));
    JvGradientAcionaSuporte->hide();

    LabelAcionaSuporte = new QLabel(TTextosMsg::acionaSuporte(), JvGradientAcionaSuporte);
    LabelAcionaSuporte->setObjectName(QStringLiteral("LabelAcionaSuporte"));
    LabelAcionaSuporte->setFont(fonte(QStringLiteral("Tahoma"), 11));
    LabelAcionaSuporte->setAlignment(Qt::AlignCenter);
    LabelAcionaSuporte->setCursor(Qt::PointingHandCursor);
    pinta(LabelAcionaSuporte, QPalette::WindowText, cor(cores::LinkSuporte));

    Rodape = new TPainelGradiente(TPainelGradiente::Vertical, PanelRodape);
    Rodape->setObjectName(QStringLiteral("Rodape"));

    // Each button closes the dialog with its own result when clicked and swaps its face when the
    // pointer enters or leaves it.
    const auto botao = [this](const char *nome, const QString &legenda, TResultadoMsg resultado) {
        auto *b = new TBotaoFace(Rodape);
        b->setObjectName(QLatin1String(nome));
        b->setText(legenda);
        b->setFont(fonte(QStringLiteral("Tahoma"), 12));
        b->setCorLegenda(cor(cores::LegendaBotao));
        b->setFace(BotImgEstatica->pixmap());
        connect(b, &TBotaoFace::clicked, this, [this, resultado] { done(resultado); });
        connect(b, &TBotaoFace::entrou, this, [this, b] { trocaFace(b, true); });
        connect(b, &TBotaoFace::saiu, this, [this, b] { trocaFace(b, false); });
        return b;
    };
    // BotUm and BotDois both close with mrYes and BotTres with mrNo; confirmacao counts only mrYes
    // as yes.
    BotUm = botao("BotUm", QStringLiteral("Sim"), mrYes);
    BotDois = botao("BotDois", TTextosMsg::okEnter(), mrYes);
    BotTres = botao("BotTres", QStringLiteral("Não"), mrNo);

    // Ticks once a second to drive the countdown of Sucesso.
    TimerFechaAuto = new QTimer(this);
    TimerFechaAuto->setObjectName(QStringLiteral("TimerFechaAuto"));
    TimerFechaAuto->setInterval(1000);
    connect(TimerFechaAuto, &QTimer::timeout, this, &TFMsg::TimerFechaAutoTimer);

    // Every part exists before the first event reaches the filter.
    for (QObject *observado :
         {static_cast<QObject *>(Cabecalho), static_cast<QObject *>(MemoMensagem->viewport()),
          static_cast<QObject *>(EditValorToRetorno), static_cast<QObject *>(ComboBoxToRetorno),
          static_cast<QObject *>(MaskEditDataToRetorno),
          static_cast<QObject *>(LabelAcionaSuporte)})
        observado->installEventFilter(this);

    // Places the parts for the starting size before any message is shown.
    arrumaLayout();
}

// Adds the separator when it is missing, so a name can be appended directly: "/opt/x" becomes
// "/opt/x/" on Unix, and gravaErroLongo appends "Temp".
void TFMsg::setPastaPrograma(const QString &pasta) {
    pastaPrograma_ = QDir::toNativeSeparators(pasta);
    if (!pastaPrograma_.endsWith(QDir::separator()))
        pastaPrograma_ += QDir::separator();
}

// Takes the new position from TMedidasMsg::centraliza, given the control's geometry, the
// container's content size and the mode; only the position changes, never the size.
void TFMsg::CentralizaComponente(QWidget *controle, QWidget *container, int modo, bool vertical) {
    controle->move(TMedidasMsg::centraliza(controle->geometry(), container->contentsRect().size(),
                                           modo, vertical));
}

// ---- the operations ------------------------------------------------------

// The steps every operation begins with: the dialog emptied, sized for the
// message (in the given font size, 0 for the usual one), the message set.
void TFMsg::prepara(const QString &VMsg, qint16 VFonte) {
    // Checked before any reset, so a refused call leaves the open message untouched.
    garanteFechado(VMsg);
    LimpaDialogo();
    // VFonte is in points; 0 or below keeps the Arial 10 pt that LimpaDialogo has just set.
    if (VFonte > 0) {
        QFont f = MemoMensagem->font();
        f.setPointSize(VFonte);
        MemoMensagem->setFont(f);
    }
    // The width comes before the message, so the wrap width is already final when textChanged
    // recounts the lines.
    AjustaLargura(VMsg);
    // The leading tab indents the first line by the memo's 32 px tab stop.
    defineMensagem(QLatin1Char('\t') + VMsg);
}

// The steps every operation ends with; returns the modal result.
int TFMsg::exibe(TEstiloMsg estilo) {
    // The style comes before the height because it decides which buttons are visible, and
    // AjustaAltura counts only visible parts.
    aplicaEstilo(estilo);
    AjustaAltura();
    return mostra();
}

void TFMsg::Erro(const QString &VMsg, const QString &VOutrasInf) {
    prepara(VMsg);
    // The extra line shows only when VOutrasInf has text.
    LabelVersaoEOutrasInf->setText(VOutrasInf);
    LabelVersaoEOutrasInf->setHidden(VOutrasInf.isEmpty());
    // Follows VMostraLinkSuporte, which done turns off after each showing.
    LabelAcionaSuporte->setHidden(!VMostraLinkSuporte);
    // A message longer than TTextosMsg::LimiteErro is saved to a file and replaced on screen by a
    // notice that names it; the text change recounts the height for the notice.
    if (VMsg.size() > TTextosMsg::LimiteErro)
        gravaErroLongo(VMsg);
    BotDois->setText(TTextosMsg::okEnter());
    exibe(emErro);
}

void TFMsg::Sucesso(const QString &VMsg, qint16 VTempo) {
    prepara(VMsg);
    // No buttons here: the footer is hidden and the press-any-key line shows, so any key or click
    // closes the dialog.
    PanelRodape->hide();
    LabelPressioneQQTeclaParaContinuar->show();
    // The countdown is in seconds: with VTempo 3 the line counts down each second and the dialog
    // closes with mrCancel on the third tick.
    VContToClose = VTempo;
    TimerFechaAuto->start();
    exibe(emSucesso);
}

void TFMsg::AvisoImportante(const QString &VMsg) {
    prepara(VMsg);
    exibe(emAvisoImportante);
}

void TFMsg::AvisoOutros(const QString &VMsg) {
    prepara(VMsg);
    exibe(emAvisoOutros);
}

void TFMsg::AvisoHelps(const QString &VMsg, qint16 VFonte) {
    prepara(VMsg, VFonte);
    exibe(emAvisoHelps);
}

bool TFMsg::ConfirmacaoSimples(const QString &VMsg, const QString &VLabelBotUm,
                               const QString &VLabelBotTres) {
    return confirmacao(emConfirmacaoSimples, VMsg, VLabelBotUm, VLabelBotTres);
}

bool TFMsg::ConfirmacaoAtencao(const QString &VMsg, const QString &VLabelBotUm,
                               const QString &VLabelBotTres) {
    return confirmacao(emConfirmacaoAtencao, VMsg, VLabelBotUm, VLabelBotTres);
}

bool TFMsg::ConfirmacaoErro(const QString &VMsg, const QString &VLabelBotUm,
                            const QString &VLabelBotTres) {
    return confirmacao(emConfirmacaoErro, VMsg, VLabelBotUm, VLabelBotTres);
}

bool TFMsg::confirmacao(TEstiloMsg estilo, const QString &VMsg, const QString &VLabelBotUm,
                        const QString &VLabelBotTres) {
    prepara(VMsg);
    BotUm->setText(TTextosMsg::legendaBotUm(VLabelBotUm));
    BotTres->setText(TTextosMsg::legendaBotTres(VLabelBotTres));
    // True only when BotUm closed the dialog; BotTres, Esc or any other close gives false.
    return exibe(estilo) == mrYes;
}

bool TFMsg::PedidoInformacao(QString &VResult, const QString &VMsg, TFormatoPedidoInformacao VTipo,
                             const QString &VDefault, const QString &VFormatNumeric) {
    // Cleared first, so if no control ends up shown the answer is empty.
    VResult.clear();
    prepara(VMsg);
    BotDois->setText(TTextosMsg::okEnter());
    PanelCompoParaRetorno->show();
    // The style is applied here, not through exibe, because the input strip must be visible and
    // painted before preparaPedido and AjustaAltura run.
    aplicaEstilo(emPedidoInformacao);
    preparaPedido(VTipo, VDefault, VFormatNumeric);
    AjustaAltura();
    // Centres the control in the input strip once the height is final, since the strip's place
    // depends on the height.
    if (QWidget *controle = controlePedido())
        CentralizaComponente(controle, PanelCompoParaRetorno, 2, true);
    mostra();

    // Reads the answer from the first visible control, in the same order as controlePedido,
    // whichever button closed the dialog.
    if (!EditValorToRetorno->isHidden())
        VResult = EditValorToRetorno->text();
    else if (!ComboBoxToRetorno->isHidden())
        VResult = ComboBoxToRetorno->currentText();
    else if (!MaskEditDataToRetorno->isHidden())
        VResult = MaskEditDataToRetorno->text();
    // The return value is TRegrasPedido's verdict on that text for the current locale.
    return TRegrasPedido::aceita(VTipo, VResult, QLocale());
}

// ---- the common sequence -------------------------------------------------

void TFMsg::garanteFechado(const QString &VMsg) const {
    // One instance, one message at a time: a second message while one is
    // open would overwrite the one the operator is reading.
    if (isVisible())
        throw util::Error(QStringLiteral("A janela de mensagens já está aberta. Mensagem não "
                                         "exibida: ") +
                          VMsg);
}

void TFMsg::LimpaDialogo() {
    // Turns line counting back on, which AjustaAltura may have turned off for the previous
    // message.
    VProcessarOnChangeMemo = true;
    TimerFechaAuto->stop();
    // Hides every part that any operation can show, so each operation shows only what it turns on
    // itself.
    LabelCapsLockLigado->hide();
    ImagePassChar->hide();
    ImagePassChar->setValorVisivel(false);
    PanelCompoParaRetorno->hide();
    EditValorToRetorno->hide();
    ComboBoxToRetorno->hide();
    MaskEditDataToRetorno->hide();
    BotUm->hide();
    BotDois->hide();
    BotTres->hide();
    // Drops the mask and the typed text left by an earlier password request.
    EditValorToRetorno->setMascara(QChar());
    EditValorToRetorno->clear();
    // Sets the memo back to Arial 10 pt, undoing a size set by an earlier AvisoHelps.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    MemoMensagem->setFont(f);
    LabelVersaoEOutrasInf->hide();
    LabelPressioneQQTeclaParaContinuar->hide();
    LabelPressioneQQTeclaParaContinuar->setText(TTextosMsg::pressioneTecla());
    PanelRodape->show();
    // textoMemo_ becomes empty, so CalculaAlturaTexto ignores the textChanged this raises.
    defineMensagem(QString());
}

void TFMsg::AjustaLargura(const QString &VMsg) {
    // The width comes from TMedidasMsg::largura for the message; the height stays as it is until
    // AjustaAltura.
    resize(TMedidasMsg::largura(VMsg), height());
    arrumaLayout();
    PosicionaBotoes();
}

void TFMsg::PosicionaBotoes() {
    // Places all three buttons at once; which ones are visible is decided later by the style.
    CentralizaComponente(BotUm, Rodape, 0, true);
    CentralizaComponente(BotDois, Rodape, 2, true);
    CentralizaComponente(BotTres, Rodape, 1, true);
}

void TFMsg::defineMensagem(const QString &texto) {
    // textoMemo_ keeps the text as set, so AjustaAltura can prepend to it without reading the memo
    // back.
    textoMemo_ = texto;
    MemoMensagem->setPlainText(texto);
}

void TFMsg::CalculaAlturaTexto() {
    // Skipped while AjustaAltura adds its padding line and for the empty text of LimpaDialogo, so
    // alturaMemo_ keeps the height of the last real message.
    if (!VProcessarOnChangeMemo || textoMemo_.isEmpty())
        return;
    const int alturaLinha = QFontMetrics(MemoMensagem->font()).lineSpacing();
    // Counts wrapped lines, not paragraphs: one paragraph wrapped into 4 lines is measured as 4
    // lines of the font's line spacing.
    alturaMemo_ = TMedidasMsg::alturaTexto(alturaLinha, linhasExibidas());
}

int TFMsg::linhasExibidas() const {
    QTextDocument *doc = MemoMensagem->document();
    // Forces the layout of every block, so each block's line count exists and follows the current
    // wrap width.
    doc->documentLayout()->documentSize(); // lays the whole text out
    int linhas = 0;
    for (QTextBlock bloco = doc->begin(); bloco.isValid(); bloco = bloco.next()) {
        // A block with no layout adds no lines.
        if (const QTextLayout *layout = bloco.layout())
            linhas += layout->lineCount();
    }
    return linhas;
}

// The heights of the lines under the message, as sized and as laid out.
int TFMsg::alturaLinhaExtra() const {
    // AjustaAltura and arrumaLayout both call these three helpers, so the window is sized exactly
    // for what is then placed in it.
    return alturaFonte(LabelVersaoEOutrasInf->font()) + 2 + MargemLinhaExtra;
}

int TFMsg::alturaPressione() const {
    return alturaFonte(LabelPressioneQQTeclaParaContinuar->font()) + 2;
}

int TFMsg::alturaCapsLock() const {
    return alturaFonte(LabelCapsLockLigado->font()) + 4;
}

void TFMsg::AjustaAltura() {
    TMedidasMsg::Partes partes;
    partes.cabecalho = AlturaCabecalho;
    // The input strip adds its 35 px only while it is shown.
    partes.corpo = alturaMemo_ + (PanelCompoParaRetorno->isHidden() ? 0 : AlturaFaixaPedido);
    if (!LabelPressioneQQTeclaParaContinuar->isHidden())
        partes.pressione = alturaPressione();
    if (!LabelVersaoEOutrasInf->isHidden())
        partes.extra = alturaLinhaExtra();
    if (!LabelCapsLockLigado->isHidden())
        partes.capsLock = alturaCapsLock();
    if (!PanelRodape->isHidden())
        partes.barraBotoes = AlturaBarraBotoes;
    partes.suporte = VMostraLinkSuporte;

    int altura = TMedidasMsg::alturaJanela(partes);
    // A window shorter than AlturaMinima is stretched to it, and a message of one or two lines
    // gets a blank line in front so it sits lower in the taller body. Counting is switched off
    // first, so the added line leaves alturaMemo_ unchanged.
    if (altura < TMedidasMsg::AlturaMinima) {
        VProcessarOnChangeMemo = false;
        const int linhas = linhasExibidas();
        if (linhas == 1 || linhas == 2)
            defineMensagem(QLatin1Char('\n') + textoMemo_);
        altura = TMedidasMsg::AlturaMinima;
    }
    resize(width(), altura);
    arrumaLayout();
}

void TFMsg::aplicaEstilo(TEstiloMsg estilo) {
    Cabecalho->setLegenda(TEstilos::legenda(estilo));
    AplicaCores(estilo);
    DefineImagemBotoes(estilo);
    DefineBotoesVisiveis(estilo);
}

void TFMsg::AplicaCores(TEstiloMsg estilo) {
    const TCoresEstilo c = TEstilos::cores(estilo);
    const QColor corpo = cor(c.corpo);
    // The body colour fills the window, the body panel, the memo and both bottom lines; the extra
    // line's text takes the application's button colour.
    pinta(this, QPalette::Window, corpo);
    pinta(PanelFundo, QPalette::Window, corpo);
    pinta(MemoMensagem, QPalette::Base, corpo);
    pinta(MemoMensagem, QPalette::Text, cor(c.texto));
    pinta(LabelVersaoEOutrasInf, QPalette::Window, corpo);
    pinta(LabelVersaoEOutrasInf, QPalette::WindowText,
          QApplication::palette().color(QPalette::Button));
    pinta(LabelPressioneQQTeclaParaContinuar, QPalette::Window, corpo);
    pinta(LabelPressioneQQTeclaParaContinuar, QPalette::WindowText,
          cor(cores::TextoPressioneTecla));
    Rodape->setCores(cor(c.rodapeInicio), cor(c.rodapeFim));
    Cabecalho->setCores(cor(c.cabecalhoInicio), cor(c.cabecalhoFim));
    Cabecalho->setCorLegenda(cor(c.legenda));
    // Only the information request shows the input strip, so only then is the strip painted.
    if (estilo == emPedidoInformacao)
        pinta(PanelCompoParaRetorno, QPalette::Window, corpo);
}

void TFMsg::DefineImagemBotoes(TEstiloMsg estilo) {
    // Set 2 for styles whose conjuntoFaces is 2, set 1 otherwise; all three buttons take it,
    // visible or not.
    const QPixmap face =
        TEstilos::conjuntoFaces(estilo) == 2 ? BotImgEstatica2->pixmap() : BotImgEstatica->pixmap();
    for (TBotaoFace *b : {BotUm, BotDois, BotTres})
        b->setFace(face);
}

void TFMsg::DefineBotoesVisiveis(TEstiloMsg estilo) {
    const bool simNao = TEstilos::mostraSimNao(estilo);
    // Yes/no styles show BotUm and BotTres; every other style shows only BotDois.
    BotUm->setVisible(simNao);
    BotTres->setVisible(simNao);
    BotDois->setVisible(!simNao);
}

void TFMsg::gravaErroLongo(const QString &VMsg) {
    const QString pastaTemp = pastaPrograma_ + QStringLiteral("Temp");
    // mkpath also succeeds when the folder exists; if it fails, util::Error is raised before the
    // dialog is shown.
    if (!QDir().mkpath(pastaTemp))
        throw util::Error(QStringLiteral("Não foi possível criar a pasta ") + pastaTemp +
                          QStringLiteral(" para gravar a mensagem de erro."));
    // The file name is built from the program folder, today's date and the locale.
    const QString arquivo =
        TTextosMsg::arquivoErroLongo(pastaPrograma_, QDate::currentDate(), QLocale());
    util::TFuncDirArq::GravaArquivoTxt(VMsg, arquivo);
    // The notice replaces the message without the leading tab that prepara adds.
    defineMensagem(TTextosMsg::avisoErroLongo(arquivo));
}

void TFMsg::preparaPedido(TFormatoPedidoInformacao VTipo, const QString &VDefault,
                          const QString &VFormatNumeric) {
    const QLocale local;
    // For number and date types, TRegrasPedido::mostraPadrao decides whether the default is shown;
    // text and password fields always take it.
    const bool padrao = TRegrasPedido::mostraPadrao(VTipo, VDefault, local);
    switch (VTipo) {
    case tfTexto:
    case tfPass:
        EditValorToRetorno->setTipo(TMeuEdit::wbrString);
        EditValorToRetorno->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Text fields are 200 px wide and left-aligned, numbers 100 px and right-aligned; the
        // height stays.
        EditValorToRetorno->resize(200, EditValorToRetorno->height());
        EditValorToRetorno->setText(VDefault);
        EditValorToRetorno->show();
        if (VTipo == tfPass) {
            // A password starts masked with '*' and with the eye shown; clicking the eye toggles
            // the mask.
            EditValorToRetorno->setMascara(QLatin1Char('*'));
            ImagePassChar->show();
        }
        break;
    case tfInteiro:
    case tfNumerico:
        EditValorToRetorno->setTipo(VTipo == tfInteiro ? TMeuEdit::wbrInteger
                                                       : TMeuEdit::wbrNumeric);
        // The display format is used only for tfNumerico; integers get none.
        EditValorToRetorno->setFormatoExibicao(VTipo == tfNumerico ? VFormatNumeric : QString());
        EditValorToRetorno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        EditValorToRetorno->resize(100, EditValorToRetorno->height());
        if (padrao)
            EditValorToRetorno->setText(VDefault);
        EditValorToRetorno->show();
        break;
    case tfTextoLista:
        // A list with a single item has it selected, so Enter can accept it at once.
        if (ComboBoxToRetorno->count() == 1)
            ComboBoxToRetorno->setCurrentIndex(0);
        ComboBoxToRetorno->show();
        break;
    case tfData:
        if (padrao)
            MaskEditDataToRetorno->setText(VDefault);
        MaskEditDataToRetorno->show();
        break;
    }
}

// Returns the first visible control, in the order edit, list, date; null when none is visible.
QWidget *TFMsg::controlePedido() const {
    if (!EditValorToRetorno->isHidden())
        return EditValorToRetorno;
    if (!ComboBoxToRetorno->isHidden())
        return ComboBoxToRetorno;
    if (!MaskEditDataToRetorno->isHidden())
        return MaskEditDataToRetorno;
    return nullptr;
}

int TFMsg::mostra() {
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Blocks in a local event loop until done is called, then returns the result done was given.
    return exec();
}

// ---- showing and closing -------------------------------------------------

void TFMsg::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Ends any header drag left over from an earlier showing.
    VCapturando = false;
    // Gives the body panel the memo's base colour, so the space around the memo matches it.
    pinta(PanelFundo, QPalette::Window, MemoMensagem->palette().color(QPalette::Base));
    // Focus goes to the edit field, else the list, else the body panel (the date field included),
    // so keys reach the filter or keyPressEvent.
    if (!EditValorToRetorno->isHidden())
        EditValorToRetorno->setFocus();
    else if (!ComboBoxToRetorno->isHidden())
        ComboBoxToRetorno->setFocus();
    else
        PanelFundo->setFocus();
    JvGradientAcionaSuporte->setVisible(VMostraLinkSuporte);
    // With the support strip the footer is 63 px tall, otherwise it is the 45 px button bar alone.
    alturaRodape_ = VMostraLinkSuporte ? AlturaRodapeComSuporte : AlturaBarraBotoes;
    arrumaLayout();
    AtualizaAvisoCapsLock();
    // mostrado comes on the first pass of the modal loop, once the window is up; if the dialog has
    // already closed by then, nothing is emitted.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Q_EMIT mostrado();
    });
}

// Every close goes through here (buttons, keys, timer, support), so the state of one showing is
// reset: timer stopped, drag ended, support strip hidden, print file cleared, and the link off for
// the next message.
void TFMsg::done(int resultado) {
    TimerFechaAuto->stop();
    VCapturando = false;
    JvGradientAcionaSuporte->hide();
    VFilePrintScreen.clear();
    VMostraLinkSuporte = false;
    QDialog::done(resultado);
}

void TFMsg::TimerFechaAutoTimer() {
    --VContToClose;
    // The line shows the seconds left, through TTextosMsg::contagem.
    LabelPressioneQQTeclaParaContinuar->setText(TTextosMsg::contagem(VContToClose));
    if (VContToClose == 0)
        done(mrCancel);
}

void TFMsg::AcionaSuporte() {
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        // Moves the window to 15 px from the right and top edges of the whole screen: on a 1920 px
        // screen starting at x 0, a 525 px window goes to x 1380.
        move(area.x() + area.width() - 15 - width(), area.y() + 15);
    }
    const QString arquivo = VFilePrintScreen;
    // Always copies to the clipboard, and to VFilePrintScreen when it names a file; a failure is
    // reported through ErrorReport instead of escaping, and the dialog still closes with mrRetry.
    ErrorReport::guard([&arquivo] { CapturaTela(true, arquivo); });
    done(mrRetry);
}

// ---- keyboard and mouse --------------------------------------------------

bool TFMsg::trataTecla(int tecla) {
    // While the press-any-key line shows, any key closes the dialog and nothing else happens.
    if (FechaSeAguardandoTecla())
        return true;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks BotUm only when its caption contains "enter" in lower case, and otherwise
        // clicks BotDois; in yes/no styles BotDois is hidden, so Enter then clicks nothing.
        if (!BotUm->isHidden() && BotUm->text().contains(QLatin1String("enter")))
            BotUm->click();
        else if (!BotDois->isHidden())
            BotDois->click();
        // Enter, Esc and F1 count as handled even when no button is clicked, so they never reach
        // the focused control or QDialog.
        return true;
    case Qt::Key_Escape:
        if (!BotTres->isHidden())
            BotTres->click();
        return true;
    case Qt::Key_F1:
        // F1 works only while the support strip is shown.
        if (!JvGradientAcionaSuporte->isHidden())
            AcionaSuporte();
        return true;
    default:
        return false;
    }
}

bool TFMsg::FechaSeAguardandoTecla() {
    if (LabelPressioneQQTeclaParaContinuar->isHidden())
        return false;
    done(mrCancel);
    return true;
}

void TFMsg::keyPressEvent(QKeyEvent *event) {
    // Enter and Esc never reach QDialog's own handling: the buttons decide.
    if (!trataTecla(event->key()))
        event->ignore();
}

void TFMsg::mousePressEvent(QMouseEvent *event) {
    // Clicks on the window, the body and the bottom lines arrive here.
    if (!FechaSeAguardandoTecla())
        QDialog::mousePressEvent(event);
}

bool TFMsg::eventFilter(QObject *objeto, QEvent *evento) {
    const QEvent::Type tipo = evento->type();
    // For the input controls, keys that trataTecla handles are consumed and every other key
    // reaches the control; a key release in the edit field updates the Caps Lock warning after the
    // key has had its effect.
    if (objeto == EditValorToRetorno || objeto == ComboBoxToRetorno ||
        objeto == MaskEditDataToRetorno) {
        if (tipo == QEvent::KeyPress)
            return trataTecla(static_cast<QKeyEvent *>(evento)->key());
        if (tipo == QEvent::KeyRelease && objeto == EditValorToRetorno)
            AtualizaAvisoCapsLock();
        return false;
    }
    if (objeto == MemoMensagem->viewport()) {
        // A click is consumed only when it closed the dialog, so text selection works the rest of
        // the time.
        if (tipo == QEvent::MouseButtonPress)
            return FechaSeAguardandoTecla();
        return false;
    }
    if (objeto == LabelAcionaSuporte) {
        // The support link acts on release, and the release is consumed.
        if (tipo == QEvent::MouseButtonRelease) {
            AcionaSuporte();
            return true;
        }
        return false;
    }
    if (objeto == Cabecalho) {
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove &&
            tipo != QEvent::MouseButtonRelease)
            return false;
        // Drags the window by its header. VPosMouse is the press point in header coordinates; the
        // header moves with the window, so each move shifts the window by how far the pointer has
        // moved from that point. A press at (40, 10) followed by the pointer at (70, 12) moves the
        // window by (30, 2).
        const QPoint ponto = static_cast<QMouseEvent *>(evento)->position().toPoint();
        if (tipo == QEvent::MouseButtonPress) {
            VCapturando = true;
            VPosMouse = ponto;
        } else if (tipo == QEvent::MouseMove) {
            if (VCapturando)
                move(pos() + ponto - VPosMouse);
        } else {
            VCapturando = false;
        }
        // Every mouse press, move and release on the header is consumed.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFMsg::AtualizaAvisoCapsLock() {
    // Acts only for a password request, where the eye icon is shown; the window keeps its height,
    // and the warning takes its room from the memo.
    if (ImagePassChar->isHidden())
        return;
    LabelCapsLockLigado->setVisible(CapsLockLigado() && !EditValorToRetorno->isHidden());
    arrumaLayout();
}

void TFMsg::trocaFace(TBotaoFace *botao, bool sobre) {
    // VImgBotao picks the face set; any value other than 1 or 2 leaves the face unchanged.
    if (VImgBotao == 1)
        botao->setFace(sobre ? BotImgMouseMove->pixmap() : BotImgEstatica->pixmap());
    else if (VImgBotao == 2)
        botao->setFace(sobre ? BotImgMouseMove2->pixmap() : BotImgEstatica2->pixmap());
}

// ---- geometry ------------------------------------------------------------

void TFMsg::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Lays the parts out again after every resize, including those made by AjustaLargura and
    // AjustaAltura.
    arrumaLayout();
}

// Lays the parts out from the window's size: the header on top, the footer
// and the two bottom lines at the bottom, the body in between; inside the
// body the caps-lock notice and the input strip sit at the bottom and the
// message fills the rest.
void TFMsg::arrumaLayout() {
    const int largura = width();
    Cabecalho->setGeometry(0, 0, largura, AlturaCabecalho);

    // Places parts upward from the bottom edge. For 525 x 278 with a 45 px footer and no bottom
    // lines, the footer starts at y 233 and the body spans y 25 to 233; the memo then gets 515 x
    // 197 at (5, 3).
    int base = height();
    if (!PanelRodape->isHidden()) {
        PanelRodape->setGeometry(0, base - alturaRodape_, largura, alturaRodape_);
        JvGradientAcionaSuporte->setGeometry(0, 0, largura, AlturaFaixaSuporte);
        LabelAcionaSuporte->setGeometry(0, 0, largura, AlturaFaixaSuporte);
        // The button bar sits at the bottom of the footer, and the support strip covers the
        // footer's top 17 px when shown.
        Rodape->setGeometry(0, alturaRodape_ - AlturaBarraBotoes, largura, AlturaBarraBotoes);
        base -= alturaRodape_;
    }
    if (!LabelVersaoEOutrasInf->isHidden()) {
        const int h = alturaLinhaExtra();
        LabelVersaoEOutrasInf->setGeometry(0, base - h, largura, h);
        base -= h;
    }
    if (!LabelPressioneQQTeclaParaContinuar->isHidden()) {
        const int h = alturaPressione();
        LabelPressioneQQTeclaParaContinuar->setGeometry(0, base - h, largura, h);
        base -= h;
    }
    // qMax keeps heights at zero instead of negative when the parts are taller than the window.
    PanelFundo->setGeometry(0, AlturaCabecalho, largura, qMax(0, base - AlturaCabecalho));

    int baseFundo = PanelFundo->height() - MargemFundoBase;
    if (!LabelCapsLockLigado->isHidden()) {
        // The warning is as wide as its text plus 12 px and centred across the body.
        const int w = QFontMetrics(LabelCapsLockLigado->font())
                          .horizontalAdvance(LabelCapsLockLigado->text()) +
                      12;
        const int h = alturaCapsLock();
        LabelCapsLockLigado->setGeometry((largura - w) / 2, baseFundo - h, w, h);
        baseFundo -= h;
    }
    if (!PanelCompoParaRetorno->isHidden()) {
        PanelCompoParaRetorno->setGeometry(0, baseFundo - AlturaFaixaPedido, largura,
                                           AlturaFaixaPedido);
        // The eye icon sits 5 px from the right edge, centred vertically in the strip.
        ImagePassChar->move(largura - ImagePassChar->width() - 5,
                            (AlturaFaixaPedido - ImagePassChar->height()) / 2);
        baseFundo -= AlturaFaixaPedido;
    }
    const int larguraMemo = largura - 2 * MargemMemoLados;
    MemoMensagem->setGeometry(MargemMemoLados, MargemMemoTopo, larguraMemo,
                              qMax(0, baseFundo - 2 * MargemMemoTopo));
    // Sets the wrap width only when it differs, since each change wraps the whole text again.
    if (MemoMensagem->lineWrapColumnOrWidth() != larguraMemo)
        MemoMensagem->setLineWrapColumnOrWidth(larguraMemo);
}

} // namespace dialogs
