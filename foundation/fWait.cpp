#include "foundation/fWait.h"

#include "platform/os/LauncherProgress.h"

#include "ui_fWait.h"

#include <QCloseEvent>

#include <algorithm>

using zv::os::LauncherProgress;

// ---- TWaitProgress ----

TWaitProgress::TWaitProgress(TfrmWait* AOwner) : FOwner(AOwner)
{
    Reiniciar();
}

TWaitProgress::~TWaitProgress()
{
    FOwner = nullptr;
}

void TWaitProgress::Reiniciar()
{
    FPosition = 0;
    FStyle = pbstNormal;
    FState = pbsNormal;
    AplicarBarra();
    FOwner->tbrWait->setState(LauncherProgress::State::None);
    FOwner->tbrWait->setValue(0);
}

// Qt shows a marquee as an empty range, so the range is put back when the style turns normal again; a
// position outside the range is clamped, as a native bar does.
void TWaitProgress::AplicarBarra()
{
    QProgressBar* bar = FOwner->ui->pbrWait;
    if (FStyle == pbstMarquee) {
        bar->setRange(0, 0);
    } else {
        bar->setRange(FBarraMin, std::max(FBarraMin, FBarraMax));
        bar->setValue(std::clamp(FPosition, bar->minimum(), bar->maximum()));
    }
    // Error and paused take the colours the desktop uses for them.
    QPalette pal = FOwner->palette();
    if (FState == pbsError)
        pal.setColor(QPalette::Highlight, QColor(0xD3, 0x2F, 0x2F));
    else if (FState == pbsPaused)
        pal.setColor(QPalette::Highlight, QColor(0xE0, 0xB0, 0x00));
    bar->setPalette(pal);
}

void TWaitProgress::SetMax(int Value)
{
    FMax = Value;
    FBarraMax = Value;
    if (FBarraMin > FBarraMax)
        FBarraMin = FBarraMax;
    AplicarBarra();
    FOwner->tbrWait->setMaximum(Value);
}

void TWaitProgress::SetMin(int Value)
{
    FMin = Value;
    FBarraMin = Value;
    if (FBarraMax < FBarraMin)
        FBarraMax = FBarraMin;
    AplicarBarra();
}

void TWaitProgress::SetPosition(int Value)
{
    FPosition = Value;
    AplicarBarra();
    FOwner->tbrWait->setValue(Value);
}

void TWaitProgress::SetStyle(TProgressBarStyle Value)
{
    FStyle = Value;
    AplicarBarra();
    FOwner->tbrWait->setState(Value == pbstMarquee ? LauncherProgress::State::Indeterminate
                                                   : LauncherProgress::State::Normal);
}

void TWaitProgress::SetState(TProgressBarState Value)
{
    FState = Value;
    AplicarBarra();
    static constexpr LauncherProgress::State estados[] = {
        LauncherProgress::State::Normal, LauncherProgress::State::Error, LauncherProgress::State::Paused};
    FOwner->tbrWait->setState(estados[Value]);
}

// ---- TfrmWait ----

TfrmWait::TfrmWait(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfrmWait>())
{
    ui->setupUi(this);
    tbrWait = new LauncherProgress(this);
    tbrWait->setObjectName(QStringLiteral("tbrWait"));
    setModal(false);
    AjustarAltura();
    FWaitProgress = std::make_unique<TWaitProgress>(this);
}

TfrmWait::~TfrmWait()
{
    FWaitProgress.reset();
}

QString TfrmWait::Msg() const
{
    return ui->lblMsg->text();
}

void TfrmWait::SetMsg(const QString& Value)
{
    ui->lblMsg->setText(Value);
    AjustarAltura();
    ui->lblMsg->repaint();
}

// The window keeps its width and grows with the lines of the text.
void TfrmWait::AjustarAltura()
{
    const int ancho = 645;
    // The inner layout keeps the label's old height until told.
    ui->lytMsg->invalidate();
    layout()->invalidate();
    setFixedSize(ancho, layout()->totalHeightForWidth(ancho));
}

// Neither Esc nor the window manager closes it: only the caller, when its work is done.
void TfrmWait::reject() {}

void TfrmWait::closeEvent(QCloseEvent* e)
{
    if (e->spontaneous())
        e->ignore();
    else
        QDialog::closeEvent(e);
}
