#pragma once
#include "foundation/fWait.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// A balloon pointing at a control: an optional icon, a title in bold and a text, shown after Delay
// milliseconds and hidden after HideAfter (never on its own when HideAfter is 0 or less). A click hides it.
class TBalloonHint : public QWidget {
    Q_OBJECT
public:
    enum TIcono { biNinguno, biInfo, biWarning, biError };

    explicit TBalloonHint(QWidget* parent = nullptr);

    int ImageIndex = -1;
    const QList<QIcon>* Images = nullptr;
    QString Title;
    QString Description;
    int Delay = 0;
    int HideAfter = 0;

    // Shows the balloon at AControl with the settings above.
    void ShowHint(QWidget* AControl);
    void HideHint();
    bool Showing() const { return isVisible() || FMostrar.isActive(); }

    // A message balloon: text, one of the standard icons and a header, visible for AVisibleTime
    // milliseconds.
    void ActivateHint(QWidget* AControl, const QString& AText, TIcono AIcono, const QString& AHeader,
                      int AVisibleTime);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Mostrar();
    QRect CajaTexto() const;
    QIcon IconoActual() const;

    TIcono FIcono = biNinguno;
    QPointer<QWidget> FControl;
    QTimer FMostrar;
    QTimer FOcultar;
    bool FArriba = false; // the tail points up: the balloon is below the control
};

// The lighter ways of the message service to tell the user something: balloon hints on one balloon that
// the whole program shares, message balloons on a balloon the caller owns, and the wait window.
class TKavroMsgHints {
public:
    void ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle, int AImageIndex,
                  const QList<QIcon>* AImageList, int ADelay, int AHideAfter) const;
    // Titled with the program's name.
    void ShowHint(QWidget* AControl, const QString& ADescripcion, int ADelay, int AHideAfter) const;
    void ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle, int ADelay,
                  int AHideAfter) const;
    void ShowHint(QWidget* AControl, const QString& ADescripcion, int AImageIndex,
                  const QList<QIcon>* AImageList, int ADelay, int AHideAfter) const;
    void HideHint() const;

    // Shown at once for three seconds; the call does not wait for the balloon to close.
    void ShowMsgBallonInfo(TBalloonHint* ABallon, const QString& ACaption, const QString& AText,
                           QWidget* AControl, bool ASound) const;
    void ShowMsgBallonWarning(TBalloonHint* ABallon, const QString& ACaption, const QString& AText,
                              QWidget* AControl, bool ASound) const;
    void ShowMsgBallonError(TBalloonHint* ABallon, const QString& ACaption, const QString& AText,
                            QWidget* AControl, bool ASound) const;

    // Shows the wait window, owned by AOwner or by nobody; the caller hands it to HideWait at the end.
    TfrmWait* ShowWait(const QString& AMsg, const QString& ACaption, TProgressBarStyle AEstilo,
                       TProgressBarState AEstado, QWidget* AOwner) const;
    void HideWait(TfrmWait* AfrmWait) const;
};

extern const TKavroMsgHints KavroMsgHints;

// The balloon the hints share: none until the first ShowHint and after HideHint.
TBalloonHint* BalloonHintActual();

// The system sound of a message balloon: 64 information, 48 warning, 16 error. Replaceable, so a test can
// hear it.
extern std::function<void(unsigned)> SonidoMensaje;
