/*
 * Checks TKavroValidarClave, which gives a candidate password a level, decides whether it passes
 * and keeps the message of the first rule it broke. SetClave recounts the character classes into
 * Stats. Validar applies the rules in a fixed order: length, forbidden characters, class minimums,
 * then similarity to the previous password and an optional callback for earlier ones.
 * Validar(false) is the full mode, and only it fails on similarity or asks about earlier
 * passwords. The last tests pin the order of the live events and show how BeginUpdate and
 * EndUpdate defer them.
 */
#include "foundation/Kavro.Usuarios.Seguridad.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct CasoClave {
    const char* nombre;
    QString clave;
    bool correcta;
    QString mensaje;
    int nivel;
};

// Messages shared by several rows; the length message quotes the current minimum and maximum, here
// the defaults.
const QString kLongitud = QStringLiteral("La contraseña debe tener entre 8 y 64 caracteres.");
const QString kNoPermitido = QStringLiteral("La contraseña contiene un carácter no permitido.");

// Builds n copies of one character, for lengths at and past the maximum: 4 + 60 is 64 and passes,
// 4 + 61 is 65 and fails.
QString tomar(char16_t ch, int n)
{
    return QString(n, QChar(ch));
}

// Full mode under the default limits (8 to 64, one of each class, no previous password).
TEST(ValidarClave, RulesInOrderWithTheirMessagesAndLevel)
{
    // The level is reported for failing passwords as well, and the static EsValida must agree with
    // the full-mode verdict on every row.
    const CasoClave casos[] = {
        {"vacía", "", false, kLongitud, 0},
        {"ocho justos", "Abcdef1!", true, "", 9},
        {"cuatro minúsculas más", "Abcdefghij1!", true, "", 10},
        {"blanco interior", "Abc def1!", true, "", 9},
        {"corta", "Ab1!", false, kLongitud, 7},
        {"larga", "Ab1!" + tomar(u'x', 61), false, kLongitud, 9},
        {"64 justos", "Ab1!" + tomar(u'x', 60), true, "", 10},
        {"barra invertida", "Abcdef1!\\", false, kNoPermitido, 9},
        {"tilde", "Abcdef1!~", false, kNoPermitido, 9},
        {"comillas", "Abcdef1!\"", false, kNoPermitido, 9},
        {"apóstrofo", "Abcdef1!'", false, kNoPermitido, 9},
        {"acento grave", "Abcdef1!`", false, kNoPermitido, 9},
        {"fuera del plano básico", QStringLiteral("Abcdef1!😀"), false, kNoPermitido, 9},
        {"tabulador no es carácter prohibido", "Abc\tdef1!", true, "", 9},
        {"sin mayúscula", "abcdef1!", false, "La contraseña debe incluir al menos 1 mayúscula(s).", 8},
        {"sin minúscula", "ABCDEF1!", false, "La contraseña debe incluir al menos 1 minúscula(s).", 8},
        {"sin número", "Abcdefg!", false, "La contraseña debe incluir al menos 1 número(s).", 8},
        {"sin símbolo", "Abcdefg1", false, "La contraseña debe incluir al menos 1 símbolo(s) especial(es).",
         8},
        // Rule order: length before the forbidden character, that before the classes.
        {"corta y prohibida", "a~", false, kLongitud, 4},
        {"prohibida y sin mayúscula", "abcdef1!~", false, kNoPermitido, 8},
        {"letras acentuadas", QStringLiteral("Ñandú1!é"), true, "", 9},
        {"sólo acentuadas", QStringLiteral("ÉÑÁ1!ñéú"), true, "", 9},
    };
    for (const CasoClave& c : casos) {
        SCOPED_TRACE(c.nombre);
        TKavroValidarClave v;
        v.SetClave(c.clave);
        EXPECT_EQ(v.Validar(false), c.correcta);
        EXPECT_EQ(v.Correcta(), c.correcta);
        EXPECT_EQ(v.MensajeError(), c.mensaje);
        EXPECT_EQ(v.Nivel(), c.nivel);
        EXPECT_EQ(TKavroValidarClave::EsValida(c.clave), c.correcta);
    }
}

TEST(ValidarClave, CountsEachClassByCodeUnit)
{
    TKavroValidarClave v;
    // Ñ and É count as upper, ñ as lower, 7 as a digit and # as an allowed symbol, while ~ and the
    // emoji's two UTF-16 code units are invalid; the blank is in no class but counts in Total, so
    // 2+1+1+1+3 = 8 classified of 9.
    v.SetClave(QStringLiteral("ÑñÉ 7#~😀"));
    const TClaveStats& s = v.Stats();
    EXPECT_EQ(s.Upper, 2);
    EXPECT_EQ(s.Lower, 1);
    EXPECT_EQ(s.Digits, 1);
    EXPECT_EQ(s.Symbols, 1);
    EXPECT_EQ(s.InvalidChars, 3); // the tilde and both halves of the surrogate pair
    EXPECT_EQ(s.Total, 9);
    // SimbolosPermitidos holds 27 characters; # is among them and ~ is not.
    EXPECT_EQ(TKavroValidarClave::SimbolosPermitidos.size(), 27);
}

TEST(ValidarClave, LimitsChangeTheRulesAndTheirMessages)
{
    TKavroValidarClave v;
    // AAbb12!# has exactly 2 of each class, so raising the upper minimum to 3 breaks only that
    // rule. Once it is reset, the 8 characters fall below the new 10 to 12 range, and the message
    // quotes those limits.
    v.SetClave("AAbb12!#");
    v.SetMayusculas(3);
    EXPECT_FALSE(v.Validar(false));
    EXPECT_EQ(v.MensajeError(), "La contraseña debe incluir al menos 3 mayúscula(s).");
    v.SetMayusculas(0);
    v.SetMinimo(10);
    v.SetMaximo(12);
    EXPECT_FALSE(v.Validar(false));
    EXPECT_EQ(v.MensajeError(), "La contraseña debe tener entre 10 y 12 caracteres.");
}

TEST(ValidarClave, SimilarityFailsOnlyInFullModeAndCostsTheLevelPointInBoth)
{
    struct Caso {
        const char* nombre;
        QString anterior;
        QString clave;
        bool similar;
    };
    // MaxSimilitud is 3, so a shared run of 4 characters, 2024 here, is too similar while 202 is
    // not. The comparison respects case, and a previous password shorter than 4 cannot hold such a
    // run.
    const Caso casos[] = {
        {"cuatro seguidos", "Casa2024!", "Perro2024#", true},
        {"tres seguidos no bastan", "Casa2024!", "Perro202#X", false},
        {"mayúsculas cuentan", "abcdXYZ1!", "ABCDxyz1!", false},
        {"anterior más corta que la racha", "Ab1", "Ab1xxxxx!A", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TKavroValidarClave v;
        v.SetAnterior(c.anterior);
        v.SetClave(c.clave);
        // The level of the same text with no previous password, the baseline from which the
        // similarity penalty of 1 is taken.
        const int nivelSinAnterior = [&] {
            TKavroValidarClave otro;
            otro.SetClave(c.clave);
            return otro.Nivel();
        }();
        EXPECT_EQ(v.Nivel(), nivelSinAnterior - (c.similar ? 1 : 0));
        EXPECT_EQ(v.Validar(false), !c.similar);
        EXPECT_EQ(v.MensajeError(),
                  c.similar ? "La nueva contraseña es demasiado similar a la anterior." : "");
        // Reduced mode skips the similarity rule, yet the level stays one lower in both modes.
        EXPECT_TRUE(v.Validar(true)) << v.MensajeError().toStdString();
        EXPECT_EQ(v.Nivel(), nivelSinAnterior - (c.similar ? 1 : 0));
    }
}

TEST(ValidarClave, EarlierPasswordsAreAskedOnlyInFullModeWhenSwitchedOn)
{
    TKavroValidarClave v;
    QStringList preguntadas;
    // The callback gets the candidate with correcto already true; setting it false marks the
    // password as used before.
    v.OnValidarAnteriores = [&](QString clave, bool& correcto) {
        preguntadas << clave;
        EXPECT_TRUE(correcto);
        correcto = false;
    };
    v.SetClave("Abcdef1!");
    // With ValidarClavesAnteriores off, or in reduced mode with it on, the callback is never
    // called; only full mode with it on asks, and then fails with the reuse message.
    EXPECT_TRUE(v.Validar(false)); // switched off
    v.ValidarClavesAnteriores = true;
    EXPECT_TRUE(v.Validar(true));
    EXPECT_TRUE(preguntadas.isEmpty());
    EXPECT_FALSE(v.Validar(false));
    EXPECT_EQ(v.MensajeError(), "La contraseña ya fue utilizada recientemente.");
    EXPECT_EQ(preguntadas, QStringList{"Abcdef1!"});
}

// The live feedback reads the events in this order, so a screen shows the previous message first.
TEST(ValidarClave, RealTimeEventsComeInOrderAndNeverRepeat)
{
    TKavroValidarClave v;
    v.ValidarAutomaticamente = true;
    QStringList eventos;
    v.OnNivelCambiado = [&](TKavroValidarClave* s, int nivel) {
        EXPECT_EQ(s, &v);
        eventos << QStringLiteral("nivel %1 [%2]").arg(nivel).arg(s->MensajeError());
    };
    v.OnValidacion = [&](TKavroValidarClave* s) {
        eventos << QStringLiteral("validación %1").arg(s->Correcta() ? "sí" : "no");
    };

    // Each SetClave raises a level event from the counting step while the message is still the
    // previous verdict's, then one from validation with the new message. abc fails on length and
    // raises no validation event; the passing text ends with validación sí.
    v.SetClave("abc");
    EXPECT_EQ(eventos, (QStringList{"nivel 4 []", "nivel 4 [" + kLongitud + "]"}));
    eventos.clear();
    v.SetClave("Abcdef1!");
    EXPECT_EQ(eventos, (QStringList{"nivel 9 [" + kLongitud + "]", "nivel 9 []", "validación sí"}));

    eventos.clear();
    // Neither an unchanged text nor a limit set to its current value re-runs anything.
    v.SetClave("Abcdef1!"); // same text
    v.SetMinimo(8);         // same limit
    EXPECT_TRUE(eventos.isEmpty());

    // A limit re-validates without the statistics step's level event.
    v.SetSimbolos(2);
    EXPECT_EQ(eventos,
              (QStringList{"nivel 8 [La contraseña debe incluir al menos 2 símbolo(s) especial(es).]"}));
    eventos.clear();
    // Only the first event is checked: level 0 arrives still carrying the previous message, since
    // counting runs before validation.
    v.SetClave("");
    EXPECT_EQ(eventos.first(), "nivel 0 [La contraseña debe incluir al menos 2 símbolo(s) especial(es).]");
}

TEST(ValidarClave, BeginUpdateDefersTheLevelAndTheValidationToTheLastEndUpdate)
{
    TKavroValidarClave v;
    v.ValidarAutomaticamente = true;
    int niveles = 0;
    int validaciones = 0;
    v.OnNivelCambiado = [&](TKavroValidarClave*, int) { ++niveles; };
    v.OnValidacion = [&](TKavroValidarClave*) { ++validaciones; };
    // Brackets nest: the counts follow each SetClave at once, but the level stays 0 and no event
    // fires until the outer EndUpdate, which computes the level and validates against the new
    // minimum of 6.
    v.BeginUpdate();
    v.BeginUpdate();
    v.SetClave("Abcdef1!");
    v.SetMinimo(6);
    EXPECT_EQ(v.Stats().Total, 8); // the counts still follow the text
    EXPECT_EQ(v.Nivel(), 0);
    v.EndUpdate();
    EXPECT_EQ(niveles, 0);
    v.EndUpdate();
    EXPECT_EQ(v.Nivel(), 9);
    EXPECT_TRUE(v.Correcta());
    EXPECT_EQ(niveles, 2); // the bracket's own, then the validation's
    EXPECT_EQ(validaciones, 1);
    v.EndUpdate(); // unbalanced: harmless, but runs the steps again
    EXPECT_EQ(validaciones, 2);
}

TEST(ValidarClave, ANewCheckerHoldsNoVerdict)
{
    // Before any SetClave there is no level, no pass and no message, and the limits hold their
    // defaults.
    TKavroValidarClave v;
    EXPECT_EQ(v.Nivel(), 0);
    EXPECT_FALSE(v.Correcta());
    EXPECT_TRUE(v.MensajeError().isEmpty());
    EXPECT_EQ(v.Minimo(), 8);
    EXPECT_EQ(v.Maximo(), 64);
    EXPECT_EQ(v.MaxSimilitud(), 3);
}

} // namespace
