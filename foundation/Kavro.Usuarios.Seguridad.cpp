/*
 * Checks passwords. Each setter stores a rule or the previous password and, when the value
 * changes, revalidates in real time unless an update batch is open (FUpdateCount above zero);
 * SetClave first recounts the character classes and the strength level. Validar tests length,
 * invalid characters and the minimum count of each class in that order, and stops at the first
 * failure. Only a final check, not a real-time one, adds the similarity test and the history
 * callback. Every outcome recomputes the level and fires OnNivelCambiado, while OnValidacion fires
 * only on success.
 */
#include "foundation/Kavro.Usuarios.Seguridad.h"

namespace MensajesClave {
const QString Longitud = QStringLiteral("La contraseña debe tener entre %1 y %2 caracteres.");
const QString NoPermitido = QStringLiteral("La contraseña contiene un carácter no permitido.");
const QString Mayusculas = QStringLiteral("La contraseña debe incluir al menos %1 mayúscula(s).");
const QString Minusculas = QStringLiteral("La contraseña debe incluir al menos %1 minúscula(s).");
const QString Numeros = QStringLiteral("La contraseña debe incluir al menos %1 número(s).");
const QString Simbolos = QStringLiteral("La contraseña debe incluir al menos %1 símbolo(s) especial(es).");
const QString Similar = QStringLiteral("La nueva contraseña es demasiado similar a la anterior.");
const QString YaUtilizada = QStringLiteral("La contraseña ya fue utilizada recientemente.");
} // namespace MensajesClave

const QString TKavroValidarClave::SimbolosPermitidos = QStringLiteral("!#$%&()*+,-./:;<=>?@[]^_{|}");

template <typename T> void TKavroValidarClave::Cambiar(T& AField, const T& Value)
{
    // Setting an unchanged value triggers no validation.
    if (AField == Value)
        return;
    AField = Value;
    AutoValidar();
}

void TKavroValidarClave::SetClave(const QString& Value)
{
    if (FClave == Value)
        return;
    FClave = Value;
    // The stats come first because the level is scored from them.
    CalcularStats();
    CalcularNivel();
    AutoValidar();
}

void TKavroValidarClave::SetAnterior(const QString& Value)
{
    Cambiar(FAnterior, Value);
}
void TKavroValidarClave::SetMinimo(std::int32_t Value)
{
    Cambiar(FMinimo, Value);
}
void TKavroValidarClave::SetMaximo(std::int32_t Value)
{
    Cambiar(FMaximo, Value);
}
void TKavroValidarClave::SetMayusculas(std::int32_t Value)
{
    Cambiar(FMayusculas, Value);
}
void TKavroValidarClave::SetMinusculas(std::int32_t Value)
{
    Cambiar(FMinusculas, Value);
}
void TKavroValidarClave::SetNumeros(std::int32_t Value)
{
    Cambiar(FNumeros, Value);
}
void TKavroValidarClave::SetSimbolos(std::int32_t Value)
{
    Cambiar(FSimbolos, Value);
}
void TKavroValidarClave::SetMaxSimilitud(std::int32_t Value)
{
    Cambiar(FMaxSimilitud, Value);
}

void TKavroValidarClave::EndUpdate()
{
    // Stops an unmatched EndUpdate from driving the count below zero.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount != 0)
        return;
    // When the last batch closes, one level update and one real-time validation cover all the
    // changes made inside it.
    CalcularNivel();
    if (ValidarAutomaticamente)
        Validar(true);
}

void TKavroValidarClave::AutoValidar()
{
    if (FUpdateCount == 0 && ValidarAutomaticamente)
        Validar(true);
}

void TKavroValidarClave::CalcularStats()
{
    FStats = TClaveStats{};
    FStats.Total = std::int32_t(FClave.size());
    for (const QChar ch : FClave) {
        // Each UTF-16 unit on its own: a surrogate half is no letter and counts as not allowed.
        switch (ch.category()) {
        case QChar::Letter_Uppercase:
            ++FStats.Upper;
            continue;
        case QChar::Letter_Lowercase:
            ++FStats.Lower;
            continue;
        case QChar::Number_DecimalDigit:
            ++FStats.Digits;
            continue;
        default:
            break;
        }
        // Characters outside the letter and digit categories count as symbols only when
        // SimbolosPermitidos lists them. Whitespace counts in Total but neither as a symbol nor as
        // invalid.
        if (SimbolosPermitidos.contains(ch))
            ++FStats.Symbols;
        else if (!ch.isSpace())
            ++FStats.InvalidChars;
    }
}

bool TKavroValidarClave::SimilitudAceptable() const
{
    // r is the shortest run of the previous password that may not reappear. With FMaxSimilitud 3,
    // r is 4, and old "Casa2024" against new "Perro2024!" fails on "2024". A negative maximum, or
    // a previous password shorter than r, always passes.
    const qsizetype r = qsizetype(FMaxSimilitud) + 1;
    if (r <= 0 || FAnterior.size() < r)
        return true;
    for (qsizetype i = 0; i + r <= FAnterior.size(); ++i) {
        if (FClave.contains(QStringView(FAnterior).mid(i, r), Qt::CaseSensitive))
            return false;
    }
    return true;
}

void TKavroValidarClave::CalcularNivel()
{
    // Skipped inside an update batch; EndUpdate recomputes it.
    if (FUpdateCount > 0)
        return;
    FNivel = 0;
    if (FStats.Total != 0) {
        int n = 0;
        // Up to 9 points: 2 for the minimum length, and 1 each for the maximum, the four class
        // minimums, four characters beyond the minimum, and acceptable similarity. Any score above
        // 0 gets 1 more, so meeting every rule gives 10, the cap.
        n += FStats.Total >= FMinimo ? 2 : 0;
        n += FStats.Total <= FMaximo ? 1 : 0;
        n += FStats.Upper >= FMayusculas ? 1 : 0;
        n += FStats.Lower >= FMinusculas ? 1 : 0;
        n += FStats.Digits >= FNumeros ? 1 : 0;
        n += FStats.Symbols >= FSimbolos ? 1 : 0;
        n += FStats.Total >= FMinimo + 4 ? 1 : 0;
        n += FAnterior.isEmpty() || SimilitudAceptable() ? 1 : 0;
        if (n > 0)
            ++n;
        FNivel = std::min(n, 10);
    }
    // Fires on every call, even when the level did not change.
    if (OnNivelCambiado)
        OnNivelCambiado(this, FNivel);
}

bool TKavroValidarClave::Falla(const QString& AMensaje)
{
    // The message is set first: the level event of this validation already shows it.
    FMensajeError = AMensaje;
    CalcularNivel();
    return false;
}

bool TKavroValidarClave::Validar(bool ATiempoReal)
{
    // Reset first so that a failed run never leaves an earlier success standing.
    FCorrecta = false;
    FMensajeError.clear();
    if (FStats.Total < FMinimo || FStats.Total > FMaximo)
        return Falla(MensajesClave::Longitud.arg(FMinimo).arg(FMaximo));
    if (FStats.InvalidChars > 0)
        return Falla(MensajesClave::NoPermitido);
    if (FStats.Upper < FMayusculas)
        return Falla(MensajesClave::Mayusculas.arg(FMayusculas));
    if (FStats.Lower < FMinusculas)
        return Falla(MensajesClave::Minusculas.arg(FMinusculas));
    if (FStats.Digits < FNumeros)
        return Falla(MensajesClave::Numeros.arg(FNumeros));
    if (FStats.Symbols < FSimbolos)
        return Falla(MensajesClave::Simbolos.arg(FSimbolos));
    // Real-time checks, such as those run while typing, skip the similarity test and the history
    // callback.
    if (!ATiempoReal) {
        if (!FAnterior.isEmpty() && !SimilitudAceptable())
            return Falla(MensajesClave::Similar);
        if (ValidarClavesAnteriores && OnValidarAnteriores) {
            bool correcto = true;
            // The callback clears correcto to report the password as already used.
            OnValidarAnteriores(FClave, correcto);
            if (!correcto)
                return Falla(MensajesClave::YaUtilizada);
        }
    }
    CalcularNivel();
    FCorrecta = true;
    if (OnValidacion)
        OnValidacion(this);
    return true;
}

bool TKavroValidarClave::EsValida(const QString& AClave)
{
    // A fresh validator with its default rules; nothing here sets a previous password or a history
    // callback.
    TKavroValidarClave v;
    v.SetClave(AClave);
    return v.Validar(false);
}
