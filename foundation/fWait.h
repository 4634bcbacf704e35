#pragma once
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmWait;
}
namespace zv::os {
class LauncherProgress;
}

enum TProgressBarStyle { pbstNormal, pbstMarquee };
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };

class TfrmWait;

// Moves the wait window's bar and the program's progress on the desktop's task bar together.
class TWaitProgress {
public:
    explicit TWaitProgress(TfrmWait* AOwner);
    ~TWaitProgress();
    TWaitProgress(const TWaitProgress&) = delete;
    TWaitProgress& operator=(const TWaitProgress&) = delete;

    TfrmWait* Owner() const { return FOwner; }

    int Max() const { return FMax; }
    void SetMax(int Value);
    // The task bar has no minimum: only the window's bar takes it.
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    TProgressBarStyle Style() const { return FStyle; }
    void SetStyle(TProgressBarStyle Value);
    TProgressBarState State() const { return FState; }
    void SetState(TProgressBarState Value);

private:
    void Reiniciar();
    void AplicarBarra();

    TfrmWait* FOwner;
    int FMax = 0;
    int FMin = 0;
    int FPosition = 0;
    TProgressBarStyle FStyle = pbstNormal;
    TProgressBarState FState = pbsNormal;
    // The bar keeps its own range: 0 to 100 until the caller sets Min and Max, which read 0 until then.
    int FBarraMin = 0;
    int FBarraMax = 100;
};

// "Un momento por favor": a text and a progress bar that stay on top, without a close button, while the
// caller works on. The caller frees it to close it.
class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* AOwner = nullptr);
    ~TfrmWait() override;

    QString Msg() const;
    // Shows the text at once, also while the caller keeps the event loop waiting.
    void SetMsg(const QString& Value);

    TWaitProgress* WaitProgress() const { return FWaitProgress.get(); }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class TWaitProgress;
    void AjustarAltura();

    std::unique_ptr<Ui::TfrmWait> ui;
    zv::os::LauncherProgress* tbrWait;
    std::unique_ptr<TWaitProgress> FWaitProgress;
};
