#pragma once
// Rules a new password must meet, with a strength level for live feedback while it is typed.
#include <QString>

#include <cstdint>
#include <functional>

// Counts of one password, in UTF-16 code units.
struct TClaveStats {
    std::int32_t Upper = 0;
    std::int32_t Lower = 0;
    std::int32_t Digits = 0;
    std::int32_t Symbols = 0;
    std::int32_t InvalidChars = 0;
    std::int32_t Total = 0;
};

class TKavroValidarClave;

// Clear ACorrecto when AClave was used before.
using TValidarAnterioresEvent = std::function<void(QString AClave, bool& ACorrecto)>;
using TNivelCambiadoEvent = std::function<void(TKavroValidarClave* Sender, std::int32_t Nivel)>;
using TValidacionEvent = std::function<void(TKavroValidarClave* Sender)>;

// The rule messages, also read by the screens that show them.
namespace MensajesClave {
extern const QString Longitud; // %1 minimum, %2 maximum
extern const QString NoPermitido;
extern const QString Mayusculas; // %1 count
extern const QString Minusculas; // %1 count
extern const QString Numeros;    // %1 count
extern const QString Simbolos;   // %1 count
extern const QString Similar;
extern const QString YaUtilizada;
} // namespace MensajesClave

class TKavroValidarClave {
public:
    // The symbols a password may hold; anything else that is no letter, digit or white space is refused.
    static const QString SimbolosPermitidos;

    TKavroValidarClave() = default;
    virtual ~TKavroValidarClave() = default;

    // Runs the rules in order and keeps the first failure's message; the real-time mode skips the
    // checks against earlier passwords.
    bool Validar(bool ATiempoReal);
    // A fresh checker with the default limits, in full mode.
    static bool EsValida(const QString& AClave);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    const QString& Clave() const { return FClave; }
    void SetClave(const QString& Value);
    const QString& Anterior() const { return FAnterior; }
    void SetAnterior(const QString& Value);
    std::int32_t Minimo() const { return FMinimo; }
    void SetMinimo(std::int32_t Value);
    std::int32_t Maximo() const { return FMaximo; }
    void SetMaximo(std::int32_t Value);
    std::int32_t Mayusculas() const { return FMayusculas; }
    void SetMayusculas(std::int32_t Value);
    std::int32_t Minusculas() const { return FMinusculas; }
    void SetMinusculas(std::int32_t Value);
    std::int32_t Numeros() const { return FNumeros; }
    void SetNumeros(std::int32_t Value);
    std::int32_t Simbolos() const { return FSimbolos; }
    void SetSimbolos(std::int32_t Value);
    std::int32_t MaxSimilitud() const { return FMaxSimilitud; }
    void SetMaxSimilitud(std::int32_t Value);

    std::int32_t Nivel() const { return FNivel; }
    bool Correcta() const { return FCorrecta; }
    const QString& MensajeError() const { return FMensajeError; }
    const TClaveStats& Stats() const { return FStats; }

    bool ValidarAutomaticamente = false;
    bool ValidarClavesAnteriores = false;
    TValidarAnterioresEvent OnValidarAnteriores;
    TValidacionEvent OnValidacion;
    TNivelCambiadoEvent OnNivelCambiado;

private:
    void CalcularStats();
    void CalcularNivel();
    void AutoValidar();
    bool SimilitudAceptable() const;
    bool Falla(const QString& AMensaje);
    template <typename T> void Cambiar(T& AField, const T& Value);

    TClaveStats FStats;
    QString FClave;
    std::int32_t FMayusculas = 1;
    std::int32_t FNumeros = 1;
    std::int32_t FSimbolos = 1;
    QString FAnterior;
    std::int32_t FMaximo = 64;
    std::int32_t FNivel = 0;
    std::int32_t FMinimo = 8;
    std::int32_t FMinusculas = 1;
    std::int32_t FMaxSimilitud = 3;
    bool FCorrecta = false;
    QString FMensajeError;
    std::int32_t FUpdateCount = 0;
};
