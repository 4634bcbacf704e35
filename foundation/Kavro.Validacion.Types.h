#pragma once
#include "platform/os/Error.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

ZV_DECLARE_EXCEPTION(ExcepcionValidacion, zv::Exception);
ZV_DECLARE_EXCEPTION(EControlNoEncontrado, ExcepcionValidacion);
ZV_DECLARE_EXCEPTION(EControlExistente, ExcepcionValidacion);

// Per filled control: set AError to refuse it (the handler tells the user why).
using TValidarEvent = std::function<void(QWidget* Sender, const QString& Nombre, bool& AError)>;
// Per failed control.
using TValidarError = std::function<void(QWidget* Sender, const QString& Nombre)>;
// Once, after every control passed: clear ACorrecto to refuse.
using TValidarExtraEvent = std::function<void(bool& ACorrecto)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Required-control check of an edit screen: controls are registered under the name the user reads,
// and Validar refuses while one of them is empty.
class TCustomValidacion : public QObject {
    Q_OBJECT
public:
    static const QString MensajeDefaultInicial;

    TCustomValidacion();
    ~TCustomValidacion() override;

    virtual bool TienePropiedad(QWidget* AControl, const QString& APropiedad) const;
    virtual bool TieneText(QWidget* AControl) const;
    virtual bool TieneValue(QWidget* AControl) const;
    virtual bool TieneNumber(QWidget* AControl) const;
    virtual bool TieneItemIndex(QWidget* AControl) const;
    // True without a text, or with an empty one; blanks are text.
    virtual bool TextoVacio(QWidget* AControl) const;
    virtual bool Validar();

    int Agregar(const QString& ANombre, QWidget* AControl);
    int Existe(const QString& ANombre) const;
    int Existe(const QWidget* AControl) const;
    void Remover(const QString& ANombre);
    void Remover(int AIndex);
    void Remover(const QWidget* AControl);
    void Limpiar();
    QWidget* Controles(const QString& ANombre) const;
    int Count() const { return int(controles_.size()); }

    const QStringList& Errores() const { return errores_; }
    int ErrorCount() const { return int(errores_.size()); }
    bool Correcto() const { return errores_.isEmpty(); }

    bool UsarMensajeDefault() const { return usarMensajeDefault_; }
    void setUsarMensajeDefault(bool on) { usarMensajeDefault_ = on; }
    const QString& MensajeDefault() const { return mensajeDefault_; }
    void setMensajeDefault(const QString& texto) { mensajeDefault_ = texto; }
    bool DetenerPrimerError() const { return detenerPrimerError_; }
    void setDetenerPrimerError(bool on) { detenerPrimerError_ = on; }

    TValidarEvent OnValidar;
    TNotifyEvent OnSuccess;
    TValidarError OnError;
    TValidarExtraEvent OnValidarExtra;

private:
    struct Registro {
        QString nombre;
        QPointer<QWidget> control; // not owned; a control gone since is skipped
    };
    std::vector<Registro> controles_;
    QStringList errores_;
    bool usarMensajeDefault_ = true;
    QString mensajeDefault_;
    bool detenerPrimerError_ = true;
};
