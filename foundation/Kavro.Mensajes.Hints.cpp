/*
 * Draws and places a balloon hint and runs the message service's shared balloon. A TBalloonHint is
 * a tool-tip window that does not take focus. ShowHint starts the single-shot FMostrar timer, or
 * shows at once when Delay is 0 or less. Mostrar sizes the window from CajaTexto, puts it below or
 * above the control and starts FOcultar. paintEvent draws the rounded body and its tail and masks
 * the window to that shape. TKavroMsgHints keeps one lazily created balloon for hints and
 * reconfigures it on each call, while the message-balloon functions drive a balloon the caller
 * passes in.
 */
#include "foundation/Kavro.Mensajes.Hints.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int kMargen = 8;
constexpr int kCola = 10; // height of the tail that points at the control
constexpr int kAnchoCola = 16;
constexpr int kRadio = 6;
constexpr int kIcono = 24;
constexpr int kAnchoTexto = 320;

} // namespace

// The default ignores the code it receives and only beeps.
std::function<void(unsigned)> SonidoMensaje = [](unsigned) { QApplication::beep(); };

TBalloonHint::TBalloonHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("BalloonHint"));
    // Each timer fires once per start; ShowHint and HideHint stop them, so a new hint cancels a
    // pending show or hide.
    FMostrar.setSingleShot(true);
    FOcultar.setSingleShot(true);
    connect(&FMostrar, &QTimer::timeout, this, &TBalloonHint::Mostrar);
    connect(&FOcultar, &QTimer::timeout, this, &TBalloonHint::HideHint);
}

QIcon TBalloonHint::IconoActual() const
{
    // The standard icons take precedence. Only biNinguno falls through to Images[ImageIndex], and
    // an index outside the list gives a null icon, so no icon column is reserved.
    switch (FIcono) {
    case biInfo:
        return zv::ui::standardIcon(QStyle::SP_MessageBoxInformation, this);
    case biWarning:
        return zv::ui::standardIcon(QStyle::SP_MessageBoxWarning, this);
    case biError:
        return zv::ui::standardIcon(QStyle::SP_MessageBoxCritical, this);
    case biNinguno:
        break;
    }
    if (Images && ImageIndex >= 0 && ImageIndex < Images->size())
        return Images->at(ImageIndex);
    return {};
}

// Title and text, right of the icon when there is one, in the balloon's own coordinates without the tail.
QRect TBalloonHint::CajaTexto() const
{
    QFont negrita = font();
    negrita.setBold(true);
    const QFontMetrics fmTitulo(negrita);
    const QFontMetrics fm(font());
    // Both texts wrap at kAnchoTexto pixels; the 10000 height only leaves room for any number of
    // lines.
    const QRect titulo =
        Title.isEmpty() ? QRect() : fmTitulo.boundingRect(0, 0, kAnchoTexto, 10000, Qt::TextWordWrap, Title);
    const QRect texto = fm.boundingRect(0, 0, kAnchoTexto, 10000, Qt::TextWordWrap, Description);
    const int ancho = std::max(titulo.width(), texto.width());
    // Example: a title 16 high and a text 32 high give 16 + 4 + 32 = 52; without a title the
    // height is just the text's.
    const int alto = titulo.height() + (titulo.isEmpty() ? 0 : kMargen / 2) + texto.height();
    const int x = kMargen + (IconoActual().isNull() ? 0 : kIcono + kMargen);
    // When an icon is shown the box is at least kIcono high, so a one-line text still fits beside
    // the 24-pixel icon.
    return {x, kMargen, ancho, std::max(alto, IconoActual().isNull() ? 0 : kIcono)};
}

QSize TBalloonHint::sizeHint() const
{
    const QRect caja = CajaTexto();
    // Adds the right and bottom margins and kCola for the tail, which paintEvent puts on top or at
    // the bottom. Example: a box at x 40 and 200 wide gives 239 + 1 + 8 = 248.
    return {caja.right() + 1 + kMargen, caja.bottom() + 1 + kMargen + kCola};
}

void TBalloonHint::ShowHint(QWidget* AControl)
{
    FControl = AControl;
    // A pending hide from the previous hint would otherwise close the balloon just shown.
    FOcultar.stop();
    if (Delay > 0)
        FMostrar.start(Delay);
    else
        Mostrar();
}

void TBalloonHint::HideHint()
{
    FMostrar.stop();
    FOcultar.stop();
    hide();
}

void TBalloonHint::ActivateHint(QWidget* AControl, const QString& AText, TIcono AIcono,
                                const QString& AHeader, int AVisibleTime)
{
    Description = AText;
    Title = AHeader;
    FIcono = AIcono;
    Delay = 0;
    HideAfter = AVisibleTime;
    ShowHint(AControl);
}

// Below the control with the tail pointing up, or above it when there is no room below.
void TBalloonHint::Mostrar()
{
    // FControl is a QPointer, so a control destroyed during the delay leaves it null and nothing
    // is shown.
    if (!FControl)
        return;
    const QSize tam = sizeHint();
    resize(tam);
    const QRect area = FControl->screen()->availableGeometry();
    const QPoint abajo = FControl->mapToGlobal(QPoint(FControl->width() / 2, FControl->height()));
    const QPoint arriba = FControl->mapToGlobal(QPoint(FControl->width() / 2, 0));
    // Below when the balloon fits under the control, and also when it fits neither below nor
    // above; above only when there is room there and none below.
    FArriba = abajo.y() + tam.height() <= area.bottom() || arriba.y() - tam.height() < area.top();
    const QPoint punta = FArriba ? abajo : arriba;
    // The tail aims to sit 2*kAnchoCola (32 px) from the left edge. Example: a control centred at
    // x 100 on a screen starting at 0 gives x 68 and colaX 32. The max keeps the bounds ordered
    // when the balloon is wider than the screen.
    const int x = std::clamp(punta.x() - 2 * kAnchoCola, area.left(),
                             std::max(area.left(), area.right() - tam.width()));
    move(x, FArriba ? punta.y() : punta.y() - tam.height());
    // Hands the tail's offset to paintEvent, which clamps it to the straight part of the edge.
    setProperty("colaX", punta.x() - x);
    show();
    raise();
    update();
    // With HideAfter 0 or less the balloon stays up until a click or HideHint.
    if (HideAfter > 0)
        FOcultar.start(HideAfter);
}

void TBalloonHint::paintEvent(QPaintEvent*)
{
    // Keeps the tail clear of the rounded corners: at least 6 + 8 = 14 px from either side.
    const int colaX = std::clamp(property("colaX").toInt(), kRadio + kAnchoCola / 2,
                                 std::max(kRadio + kAnchoCola / 2, width() - kRadio - kAnchoCola / 2));
    const QRect cuerpo =
        FArriba ? QRect(0, kCola, width(), height() - kCola) : QRect(0, 0, width(), height() - kCola);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(cuerpo).adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
    QPolygonF cola;
    if (FArriba)
        cola << QPointF(colaX - kAnchoCola / 2.0, kCola + 1) << QPointF(colaX, 0)
             << QPointF(colaX + kAnchoCola / 2.0, kCola + 1);
    else
        cola << QPointF(colaX - kAnchoCola / 2.0, height() - kCola - 1) << QPointF(colaX, height())
             << QPointF(colaX + kAnchoCola / 2.0, height() - kCola - 1);
    // The tail's base reaches one pixel into the body (kCola + 1), so the union leaves no gap
    // between them.
    QPainterPath punta;
    punta.addPolygon(cola);
    forma = forma.united(punta);
    // Outside the mask the window neither draws nor takes clicks, so only the balloon's shape
    // shows.
    setMask(QRegion(forma.toFillPolygon().toPolygon()));

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(forma, palette().color(QPalette::ToolTipBase));
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawPath(forma);

    // With the tail on top, the content moves down by kCola, since CajaTexto measures without the
    // tail.
    const QPoint desplazamiento(0, FArriba ? kCola : 0);
    const QIcon icono = IconoActual();
    if (!icono.isNull())
        icono.paint(&p, QRect(QPoint(kMargen, kMargen) + desplazamiento, QSize(kIcono, kIcono)));
    QRect caja = CajaTexto().translated(desplazamiento);
    p.setPen(palette().color(QPalette::ToolTipText));
    if (!Title.isEmpty()) {
        QFont negrita = font();
        negrita.setBold(true);
        p.setFont(negrita);
        QRect usado;
        // usado returns the space the title took, so the description starts half a margin below
        // it.
        p.drawText(caja, Qt::TextWordWrap, Title, &usado);
        caja.setTop(usado.bottom() + 1 + kMargen / 2);
        p.setFont(font());
    }
    p.drawText(caja, Qt::TextWordWrap, Description);
}

void TBalloonHint::mousePressEvent(QMouseEvent*)
{
    // Any click hides the balloon, but the object stays for the next hint.
    HideHint();
}

// ---- the message service's hints ----

namespace {

// Freed with the library; after the application object is gone the process is ending and the window with it.
struct BalloonGlobal {
    TBalloonHint* balloon = nullptr;
    ~BalloonGlobal()
    {
        // Deleting a widget needs the application object; once that is gone the balloon is not
        // deleted.
        if (balloon && QCoreApplication::instance())
            delete balloon;
    }
};

BalloonGlobal& balloonGlobal()
{
    static BalloonGlobal g;
    return g;
}

void ShowMsgBallon(TBalloonHint* ABallon, const QString& ACaption, const QString& AText, QWidget* AControl,
                   bool ASound, TBalloonHint::TIcono AIcono, unsigned ASonido)
{
    // Visible for a fixed 3000 ms, and ActivateHint sets Delay to 0, so it appears at once.
    ABallon->ActivateHint(AControl, AText, AIcono, ACaption, 3000);
    // Painted before the caller goes on; clicks wait, so nothing re-enters the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (ASound)
        SonidoMensaje(ASonido);
}

} // namespace

const TKavroMsgHints KavroMsgHints;

TBalloonHint* BalloonHintActual()
{
    return balloonGlobal().balloon;
}

void TKavroMsgHints::ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle,
                              int AImageIndex, const QList<QIcon>* AImageList, int ADelay,
                              int AHideAfter) const
{
    // A reference to the shared pointer, so a balloon created here is stored for later calls.
    TBalloonHint*& b = balloonGlobal().balloon;
    if (!b)
        b = new TBalloonHint();
    // Hiding first stops the timers of the previous hint before the new settings are applied.
    if (b->Showing())
        b->HideHint();
    b->ImageIndex = AImageIndex;
    b->Images = AImageList;
    b->Title = ATitle;
    b->Description = ADescripcion;
    b->Delay = ADelay;
    b->HideAfter = AHideAfter;
    b->ShowHint(AControl);
}

void TKavroMsgHints::ShowHint(QWidget* AControl, const QString& ADescripcion, int ADelay,
                              int AHideAfter) const
{
    // Overloads without a title use the program's display name; those without images pass -1 and
    // no list.
    ShowHint(AControl, ADescripcion, QGuiApplication::applicationDisplayName(), -1, nullptr, ADelay,
             AHideAfter);
}

void TKavroMsgHints::ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle,
                              int ADelay, int AHideAfter) const
{
    ShowHint(AControl, ADescripcion, ATitle, -1, nullptr, ADelay, AHideAfter);
}

void TKavroMsgHints::ShowHint(QWidget* AControl, const QString& ADescripcion, int AImageIndex,
                              const QList<QIcon>* AImageList, int ADelay, int AHideAfter) const
{
    ShowHint(AControl, ADescripcion, QGuiApplication::applicationDisplayName(), AImageIndex, AImageList,
             ADelay, AHideAfter);
}

void TKavroMsgHints::HideHint() const
{
    TBalloonHint*& b = balloonGlobal().balloon;
    if (b) {
        // Unlike TBalloonHint::HideHint, this also deletes the shared balloon; the next ShowHint
        // creates a new one.
        b->HideHint();
        delete b;
        b = nullptr;
    }
}

void TKavroMsgHints::ShowMsgBallonInfo(TBalloonHint* ABallon, const QString& ACaption, const QString& AText,
                                       QWidget* AControl, bool ASound) const
{
    ShowMsgBallon(ABallon, ACaption, AText, AControl, ASound, TBalloonHint::biInfo, 64);
}

void TKavroMsgHints::ShowMsgBallonWarning(TBalloonHint* ABallon, const QString& ACaption,
                                          const QString& AText, QWidget* AControl, bool ASound) const
{
    ShowMsgBallon(ABallon, ACaption, AText, AControl, ASound, TBalloonHint::biWarning, 48);
}

void TKavroMsgHints::ShowMsgBallonError(TBalloonHint* ABallon, const QString& ACaption, const QString& AText,
                                        QWidget* AControl, bool ASound) const
{
    ShowMsgBallon(ABallon, ACaption, AText, AControl, ASound, TBalloonHint::biError, 16);
}

TfrmWait* TKavroMsgHints::ShowWait(const QString& AMsg, const QString& ACaption, TProgressBarStyle AEstilo,
                                   TProgressBarState AEstado, QWidget* AOwner) const
{
    // With no owner the window has no parent, so only HideWait frees it.
    auto* frm = new TfrmWait(AOwner);
    if (!ACaption.isEmpty())
        frm->setWindowTitle(ACaption);
    frm->SetMsg(AMsg);
    // The state goes last and decides what the task bar shows.
    frm->WaitProgress()->SetStyle(AEstilo);
    frm->WaitProgress()->SetState(AEstado);
    frm->show();
    // Handles pending paint and other non-input events, then repaints, so the window is drawn
    // before the caller starts its long work without running the user's clicks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    frm->repaint();
    return frm;
}

void TKavroMsgHints::HideWait(TfrmWait* AfrmWait) const
{
    delete AfrmWait;
}
