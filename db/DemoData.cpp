/*
 * Fills a database that already has the module's schema with generated rows, then installs the
 * project's report templates, a logo and the order types file. fillDemoData checks the file and
 * schema and runs DemoWriter inside one immediate transaction, which is rolled back if any step
 * throws. DemoWriter's steps run in a fixed order: each keeps what it inserted in member lists
 * that later steps draw from, and folio counters are read from config first and written back last.
 * Insert binds values by position and checks their count, Days supplies date texts, and one seeded
 * Rng makes every choice.
 */
#include "db/Schema.h"

#include "db/Sqlite.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// Resources of a static library must be registered by hand, outside any namespace.
static void initReportsResource()
{
    Q_INIT_RESOURCE(reports);
}

// Demo data for a database made by createDatabase: Mexican clients, catalogue, orders in every status
// with consistent totals, payments, deliveries, internal movements, calendar events and production
// orders. Everything comes from a fixed-seed generator, so two runs with the same size give the same rows.
namespace zv::db {

namespace {

using sqlite::Connection;
using sqlite::Statement;
using Money = std::int64_t; // ten-thousandths, as the module's Currency

// Money counts ten-thousandths of a peso. For example, 12.50 pesos is 125,000, and amount() turns
// it back into 12.5.
constexpr Money kPeso = 10000;

// splitmix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    // Each call advances the state by a fixed step and mixes the result. The stream therefore
    // depends only on the seed, and the same seed repeats every draw.
    std::uint64_t next()
    {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Inclusive range.
    int range(int lo, int hi)
    {
        // Reduces one draw modulo the width of the range, so hi must not be below lo. For example,
        // range(1, 6) is 1 plus next() % 6, giving a value from 1 to 6.
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // True for percent out of 100 equally likely values. chance(0) is never true and chance(100)
    // is always true.
    bool chance(int percent) { return range(1, 100) <= percent; }
    // Indexes the array by next() % N, so every pick also uses up one draw.
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& a) { return a[next() % N]; }

private:
    std::uint64_t s_;
};

std::string format(const char* fmt, auto... args)
{
    char buf[512];
    // Formats into a 512-byte buffer. Longer results are cut to 511 characters, and an encoding
    // error (negative n) gives an empty string.
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf,
                       static_cast<std::size_t>(n < 0 ? 0 : (n < int(sizeof buf) ? n : int(sizeof buf) - 1)));
}

double amount(Money m)
{
    // The database columns take amounts as pesos in a double. For example, 125,000 becomes 12.5.
    return static_cast<double>(m) / kPeso;
}

// Half-even rounding of a ten-thousandths value divided by `div`.
Money divRound(Money num, Money div)
{
    Money q = num / div;
    const Money r = num % div;
    // Rounds up when the remainder is over half of div. On an exact half it rounds up only when
    // the quotient is odd: 25/10 stays 2, 35/10 becomes 4 and 26/10 becomes 3. Taxes pass an
    // amount times 16 with div 100, so 2,850 pesos gives 456 pesos.
    if (2 * r > div || (2 * r == div && (q & 1)))
        ++q;
    return q;
}

std::string guid(Rng& rng, bool braced)
{
    const std::uint64_t a = rng.next(), b = rng.next();
    // Two draws are formatted as 8-4-4-4-12 uppercase hexadecimal. The third group starts with 4,
    // and the fourth sets its top bits through 0x8000 and fourteen drawn bits, the layout of a
    // random (version 4) UUID.
    std::string g = format("%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                           static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                           static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                           static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    // Most UID columns get the braced form. Internal movements use it without braces.
    return braced ? "{" + g + "}" : g;
}

// Days counted from a fixed first day; their texts are made once.
class Days {
public:
    static constexpr int kSpan = 720; // days over which documents spread
    static constexpr int kTail = 200; // room after the span for due dates and returns

    // Builds one entry per day for kSpan + kTail = 920 days. Each entry holds the ISO date, the
    // spelled-out text used for quotation validity (weekday abbreviation, day, month name, year)
    // and a weekend flag.
    Days()
    {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the - 1 when indexing these
        // names. Values 6 and 7 mark the weekend.
        static const char* dias[] = {"lun.", "mar.", "mié.", "jue.", "vie.", "sáb.", "dom."};
        static const char* meses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                      "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
        const QDate first(2025, 1, 2);
        for (int d = 0; d < kSpan + kTail; ++d) {
            const QDate q = first.addDays(d);
            iso_.push_back(format("%04d-%02d-%02d", q.year(), q.month(), q.day()));
            vigencia_.push_back(
                format("%s %02d %s %04d", dias[q.dayOfWeek() - 1], q.day(), meses[q.month() - 1], q.year()));
            weekend_.push_back(q.dayOfWeek() >= 6);
        }
    }
    // Every accessor goes through clamp, so day numbers outside the table take the first or last
    // entry. For example, -5 gives day 0 and 1,000 gives day 919.
    int clamp(int d) const { return d < 0 ? 0 : (d >= int(iso_.size()) ? int(iso_.size()) - 1 : d); }
    // A working day at or after `d`.
    int working(int d) const
    {
        d = clamp(d);
        // Steps forward over Saturday and Sunday. On the last entry it stops even when that day
        // falls on a weekend.
        while (weekend_[d] && d + 1 < int(iso_.size()))
            ++d;
        return d;
    }
    // Dates are stored as midnight timestamps with milliseconds, the same shape that stamp
    // produces.
    std::string date(int d) const { return iso_[clamp(d)] + " 00:00:00.000"; }
    std::string stamp(int d, int minuteOfDay, int ms) const
    {
        // minuteOfDay gives the hours and minutes, and ms gives the seconds and milliseconds. For
        // example, stamp(d, 615, 12345) ends in 10:15:12.345.
        return iso_[clamp(d)] +
               format(" %02d:%02d:%02d.%03d", minuteOfDay / 60, minuteOfDay % 60, ms / 1000 % 60, ms % 1000);
    }
    const std::string& vigencia(int d) const { return vigencia_[clamp(d)]; }

private:
    std::vector<std::string> iso_, vigencia_;
    std::vector<bool> weekend_;
};

// An INSERT prepared once; values are given in column order and checked against the column count.
class Insert {
public:
    // The statement is prepared once from sql() and reused for every row. count_ records how many
    // values each row needs.
    Insert(Connection& db, const char* table, std::initializer_list<const char*> columns)
        : count_(static_cast<int>(columns.size())), stmt_(db, sql(table, columns).c_str())
    {
    }
    // pos_ is raised before binding, so the first value goes to ?1 and later values follow the
    // column order given to the constructor. Integers and booleans are bound as 64-bit integers,
    // booleans as 1 or 0.
    Insert& v(std::int64_t x) { return stmt_.bind(++pos_, x), *this; }
    Insert& v(int x) { return v(static_cast<std::int64_t>(x)); }
    Insert& v(bool x) { return v(static_cast<std::int64_t>(x ? 1 : 0)); }
    Insert& v(double x) { return stmt_.bind(++pos_, x), *this; }
    Insert& v(const std::string& x) { return stmt_.bind(++pos_, std::string_view(x)), *this; }
    Insert& v(const char* x) { return stmt_.bind(++pos_, std::string_view(x)), *this; }
    // Money is bound as a double in pesos, through amount().
    Insert& money(Money m) { return v(amount(m)); }
    Insert& null() { return stmt_.bindNull(++pos_), *this; }
    // Text, or NULL when empty.
    Insert& opt(const std::string& x) { return x.empty() ? null() : v(x); }
    std::int64_t run()
    {
        // A row with too few or too many values throws before it runs, and the message names both
        // counts.
        if (pos_ != count_)
            throw SchemaError(
                QStringLiteral("Datos de demostración: %1 valores para %2 columnas").arg(pos_).arg(count_));
        // pos_ returns to zero before the step, so the next row starts again at ?1.
        pos_ = 0;
        return stmt_.run();
    }

private:
    // Builds numbered parameters in column order. For example, Notas with Titulo and Texto gives
    // INSERT INTO Notas (Titulo, Texto) VALUES (?1, ?2).
    static std::string sql(const char* table, std::initializer_list<const char*> columns)
    {
        std::string cols, params;
        int i = 0;
        for (const char* c : columns) {
            cols += (i ? ", " : "") + std::string(c);
            params += (i ? ", ?" : "?") + std::to_string(i + 1);
            ++i;
        }
        return std::string("INSERT INTO ") + table + " (" + cols + ") VALUES (" + params + ")";
    }

    int count_;
    int pos_ = 0;
    Statement stmt_;
};

// ---------------------------------------------------------------------------------------------------
// Word lists.

struct Lugar {
    const char* estado;
    const char* municipio;
    const char* colonia;
    const char* cp;
    const char* lada;
};

// Each place holds its state, municipality, neighbourhood, postal code and area code. The length
// of the area code decides the phone format in telefono.
const std::array<Lugar, 28> kLugares = {{
    {"Ciudad de México", "Cuauhtémoc", "Centro", "06000", "55"},
    {"Ciudad de México", "Benito Juárez", "Del Valle Centro", "03100", "55"},
    {"Ciudad de México", "Miguel Hidalgo", "Polanco V Sección", "11560", "55"},
    {"Ciudad de México", "Coyoacán", "Del Carmen", "04100", "55"},
    {"Ciudad de México", "Azcapotzalco", "Industrial Vallejo", "02300", "55"},
    {"Jalisco", "Guadalajara", "Americana", "44160", "33"},
    {"Jalisco", "Zapopan", "Ciudad Granja", "45010", "33"},
    {"Jalisco", "San Pedro Tlaquepaque", "Centro", "45500", "33"},
    {"Nuevo León", "Monterrey", "Centro", "64000", "81"},
    {"Nuevo León", "San Pedro Garza García", "Del Valle", "66220", "81"},
    {"Nuevo León", "Apodaca", "Parque Industrial Apodaca", "66600", "81"},
    {"Puebla", "Puebla", "Centro Histórico", "72000", "222"},
    {"Querétaro", "Querétaro", "Centro Sur", "76090", "442"},
    {"Querétaro", "El Marqués", "Parque Industrial Bernardo Quintana", "76246", "442"},
    {"Guanajuato", "León", "Centro", "37000", "477"},
    {"Guanajuato", "Celaya", "Centro", "38000", "461"},
    {"Estado de México", "Naucalpan de Juárez", "Industrial Alce Blanco", "53370", "55"},
    {"Estado de México", "Tlalnepantla de Baz", "Industrial San Nicolás", "54030", "55"},
    {"Estado de México", "Toluca", "Centro", "50000", "722"},
    {"Yucatán", "Mérida", "Centro", "97000", "999"},
    {"Baja California", "Tijuana", "Zona Urbana Río Tijuana", "22010", "664"},
    {"Chihuahua", "Juárez", "Partido Romero", "32030", "656"},
    {"Sonora", "Hermosillo", "Centro", "83000", "662"},
    {"Veracruz", "Veracruz", "Centro", "91700", "229"},
    {"Coahuila", "Saltillo", "Centro", "25000", "844"},
    {"Aguascalientes", "Aguascalientes", "Centro", "20000", "449"},
    {"San Luis Potosí", "San Luis Potosí", "Industrial Aviación", "78140", "444"},
    {"Michoacán", "Morelia", "Centro", "58000", "443"},
}};

const std::array<const char*, 20> kCalles = {"Av. Insurgentes Sur",
                                             "Calle Morelos",
                                             "Av. Juárez",
                                             "Blvd. Adolfo López Mateos",
                                             "Calle Hidalgo",
                                             "Av. Revolución",
                                             "Calle 5 de Mayo",
                                             "Av. Universidad",
                                             "Calle Zaragoza",
                                             "Av. Constitución",
                                             "Calzada Independencia",
                                             "Calle Allende",
                                             "Av. Vallarta",
                                             "Blvd. Díaz Ordaz",
                                             "Calle Guerrero",
                                             "Av. Lázaro Cárdenas",
                                             "Calle Aldama",
                                             "Av. Patria",
                                             "Calle Matamoros",
                                             "Periférico Sur"};

const std::array<const char*, 15> kGiros = {
    "Grupo",        "Industrias",   "Comercializadora", "Distribuidora", "Servicios",
    "Constructora", "Manufacturas", "Alimentos",        "Transportes",   "Laboratorios",
    "Talleres",     "Plásticos",    "Metalúrgica",      "Embotelladora", "Hospital"};

const std::array<const char*, 20> kNombresEmpresa = {
    "del Norte", "Azteca",    "del Bajío",    "Peninsular", "del Pacífico", "de Occidente", "Mexicana",
    "Integral",  "del Golfo", "Regiomontana", "Tapatía",    "Potosina",     "Queretana",    "Sierra Madre",
    "Anáhuac",   "Atlas",     "Cuauhtémoc",   "Orión",      "Vértice",      "Cumbre"};

const std::array<const char*, 3> kSociedades = {"S.A. de C.V.", "S. de R.L. de C.V.", "S.A.P.I. de C.V."};

const std::array<const char*, 26> kNombres = {
    "José",     "María",  "Juan",    "Guadalupe", "Francisco", "Ana",       "Luis",     "Patricia", "Carlos",
    "Laura",    "Jorge",  "Adriana", "Miguel",    "Verónica",  "Alejandro", "Gabriela", "Ricardo",  "Claudia",
    "Fernando", "Mónica", "Roberto", "Leticia",   "Eduardo",   "Silvia",    "Arturo",   "Rosa"};

const std::array<const char*, 26> kApellidos = {
    "Hernández", "García", "Martínez", "López",   "González", "Rodríguez", "Pérez",   "Sánchez", "Ramírez",
    "Cruz",      "Flores", "Gómez",    "Morales", "Vázquez",  "Reyes",     "Jiménez", "Torres",  "Díaz",
    "Gutiérrez", "Ruiz",   "Mendoza",  "Aguilar", "Ortiz",    "Castillo",  "Romero",  "Álvarez"};

const std::array<const char*, 7> kCargos = {"Compras",          "Gerente de planta", "Mantenimiento",
                                            "Director general", "Cuentas por pagar", "Almacén",
                                            "Ingeniería"};

struct ProductoBase {
    const char* descripcion;
    const char* tipo;
    int precio; // pesos
};

// Catalogue prices are whole pesos and are multiplied by kPeso when each product is written.
const std::array<ProductoBase, 24> kProductos = {{
    {"Tablero de control eléctrico", "PT", 48500},
    {"Banda transportadora de 6 m", "PT", 126000},
    {"Tanque de acero inoxidable 1,000 L", "PT", 89500},
    {"Sistema de bombeo hidroneumático", "PT", 64200},
    {"Compresor de tornillo 25 HP", "PT", 212000},
    {"Mezcladora industrial de 500 kg", "PT", 174000},
    {"Estructura metálica para nave", "PT", 385000},
    {"Línea de llenado semiautomática", "PT", 456000},
    {"Dosificadora volumétrica", "PT", 98300},
    {"Cámara de refrigeración 3 x 3 m", "PT", 167500},
    {"Subestación eléctrica 150 kVA", "PT", 398000},
    {"Sistema contra incendio", "PT", 243000},
    {"Mantenimiento preventivo anual", "Servicio", 36500},
    {"Instalación eléctrica industrial", "Servicio", 58200},
    {"Puesta en marcha de equipo", "Servicio", 12800},
    {"Calibración de instrumentos", "Servicio", 8600},
    {"Capacitación de operadores", "Servicio", 9500},
    {"Reparación de motor eléctrico", "Servicio", 14300},
    {"Automatización con PLC", "Proyecto", 275000},
    {"Sistema de extracción de polvos", "Proyecto", 189000},
    {"Red de aire comprimido", "Proyecto", 132000},
    {"Planta de tratamiento de agua", "Proyecto", 687000},
    {"Sistema de riego tecnificado", "Proyecto", 154000},
    {"Modernización de caldera", "Proyecto", 312000},
}};

const std::array<const char*, 6> kPartidas = {"Suministro de materiales", "Fabricación en taller",
                                              "Instalación en sitio",     "Pruebas y puesta en marcha",
                                              "Ingeniería y planos",      "Capacitación al personal"};

struct MateriaBase {
    const char* descripcion;
    const char* marca;
    int precio; // pesos
    // Marks the plastic caps. It sets Es_TapaPlastica and chooses the Tipo text for the raw
    // material.
    bool tapa;
};

const std::array<MateriaBase, 24> kMaterias = {{
    {"Lámina de acero inoxidable cal. 14", "Aceros Monterrey", 2350, false},
    {"Tubo de PVC hidráulico 2\"", "Tubos del Centro", 310, false},
    {"Tapa plástica 38 mm", "Envases Azteca", 2, true},
    {"Tapa plástica 28 mm con liner", "Envases Azteca", 2, true},
    {"Motor eléctrico trifásico 1 HP", "Motores Industriales", 4850, false},
    {"Rodamiento de bolas 6205", "Rodamientos MX", 145, false},
    {"Cable THW-LS cal. 12 (m)", "Conductores del Norte", 18, false},
    {"Contactor tripolar 32 A", "Eléctrica Nacional", 1280, false},
    {"Válvula de bola de acero 1\"", "Válvulas del Golfo", 420, false},
    {"Manguera hidráulica 1/2\" (m)", "Hidráulica Tapatía", 165, false},
    {"Tornillo hexagonal 3/8\" x 1\"", "Tornillería Bajío", 3, false},
    {"Ángulo de acero 2\" x 1/4\"", "Aceros Monterrey", 890, false},
    {"Solera de aluminio 1\" x 1/8\"", "Aluminios Peninsular", 260, false},
    {"Variador de frecuencia 2 HP", "Eléctrica Nacional", 6750, false},
    {"Sensor inductivo M18", "Automatización Orión", 780, false},
    {"Banda de hule 4\" (m)", "Hules Industriales", 320, false},
    {"Pintura epóxica (galón)", "Recubrimientos Atlas", 1150, false},
    {"Soldadura E6013 1/8\" (kg)", "Soldaduras Cumbre", 95, false},
    {"Manómetro 0-160 psi", "Instrumentos Vértice", 410, false},
    {"Relevador de estado sólido 40 A", "Automatización Orión", 690, false},
    {"Empaque de neopreno 1/8\" (m)", "Hules Industriales", 120, false},
    {"Chumacera de piso 1\"", "Rodamientos MX", 385, false},
    {"Filtro de aire para compresor", "Neumática Anáhuac", 940, false},
    {"Garrafa de aceite hidráulico 19 L", "Lubricantes Sierra Madre", 1680, false},
}};

const std::array<const char*, 6> kPaqueterias = {
    "Paquetería Estrella del Norte", "Envíos Rápidos del Centro",    "Fletes Águila",
    "Mensajería Express Peninsular", "Transportes Unidos del Bajío", "Carga Segura de Occidente"};

const std::array<const char*, 5> kTransportes = {"Camioneta de reparto", "Camión de 3.5 t", "Tractocamión",
                                                 "Paquetería", "Recoge el cliente"};

const std::array<const char*, 3> kModosEntrega = {"Cliente recoge en planta", "Transporte propio",
                                                  "Transporte o paqueteria externa"};

const std::array<const char*, 3> kCondiciones = {"Contado", "Credito", "Transferencia"};

const std::array<const char*, 4> kFormasPago = {"50% de anticipo y 50% contra entrega",
                                                "Contado contra entrega", "Crédito a 30 días",
                                                "Transferencia bancaria anticipada"};

const std::array<const char*, 4> kTiemposEntrega = {
    "15 días hábiles", "3 a 4 semanas", "Inmediata, salvo venta", "6 semanas a partir del anticipo"};

// Chosen with next() % 4 when an order is cancelled, so this list must keep four entries.
const char* kCancelacionDetalle[] = {
    "El cliente pospone el proyecto hasta nuevo aviso.", "Se recotizó con otras condiciones.",
    "Cotización duplicada por error de captura.", "El cliente eligió a otro proveedor."};

// Folds a UTF-8 name to lowercase ASCII letters and digits for logins, initials and mail domains.
// Each listed accented letter becomes its plain letter and uppercase becomes lowercase. Everything
// else, spaces and punctuation included, is dropped, so "del Norte" gives delnorte.
std::string ascii(const std::string& s)
{
    static const std::pair<const char*, char> map[] = {{"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'},
                                                       {"ú", 'u'}, {"ñ", 'n'}, {"Á", 'a'}, {"É", 'e'},
                                                       {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}, {"ü", 'u'}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        for (const auto& [from, to] : map) {
            const std::size_t n = std::char_traits<char>::length(from);
            // Multi-byte letters are compared first, as whole byte sequences, before the single
            // byte is looked at on its own.
            if (s.compare(i, n, from) == 0) {
                out += to;
                i += n;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        const char c = s[i++];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Rich-text notes are kept as RTF; accents go as \'hh escapes of code page 1252.
std::string rtf(const std::string& text)
{
    std::string body;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only two-byte UTF-8 sequences led by 0xC3 are converted: the second byte plus 0x40 is
        // the code page 1252 value. For example, é (C3 A9) becomes \'e9, and other bytes pass
        // through unchanged.
        if (c == 0xC3 && i + 1 < text.size()) {
            body += format("\\'%02x", static_cast<unsigned char>(text[++i]) + 0x40);
        } else if (c == '\\' || c == '{' || c == '}') {
            body += '\\';
            body += static_cast<char>(c);
        } else {
            body += static_cast<char>(c);
        }
    }
    // The body is wrapped in a header with a single font. fs18 counts half-points, which makes a
    // 9-point text.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Segoe UI;}}\\f0\\fs18 " + body + "\\par}";
}

// ---------------------------------------------------------------------------------------------------

struct Direccion {
    std::string descripcion, calle, exterior, interior;
    // An index into kLugares, which supplies the neighbourhood, municipality, state and postal
    // code.
    int lugar;
};

struct Cliente {
    std::int64_t id;
    std::string razonSocial, razonComercial, rfc, telefonos, contacto, celular, mail;
    std::int64_t vendedor;
    Direccion domicilio; // first stored address
    // The address as one line of text. lugarTexto builds it once the addresses are written, and it
    // feeds destinatario and the calendar event locations.
    std::string domicilioLineal;
};

struct Partida {
    std::int64_t id;
    std::string descripcion;
    // A partida's price is in Money, and the partidas of a product add up to its price. The
    // subpartidas are kept so that order lines can copy them.
    Money precio;
    std::vector<std::string> subpartidas;
};

struct Producto {
    std::int64_t id;
    std::string descripcion, tipo, especificaciones;
    std::vector<Partida> partidas;
};

struct Materia {
    std::int64_t id;
    std::string descripcion, especificaciones;
    Money precio;
    bool comercializacion;
};

// A summary of each order with status 1 to 3, kept so that deliveries can refer to it. cliente
// indexes clientes_.
struct PedidoResumen {
    std::int64_t id;
    int cliente;
    int status;
    int dia;      // authorisation day (or order day)
    int producto; // catalogue row of its first line: >= 0 product, < 0 raw material (~index)
};

struct Persona {
    std::int64_t id;
    std::string nombre;
};

// Writes every table's rows through one Connection, inside the caller's transaction. All steps
// share rng_, so adding, removing or reordering a draw anywhere changes every row after it.
class DemoWriter {
public:
    // The seed is offset by the order count. Two fills of the same size therefore produce the same
    // rows, and different sizes give different streams.
    DemoWriter(Connection& db, int orders)
        : db_(db), orders_(orders), rng_(0x5A52564B2025ULL + std::uint64_t(orders))
    {
    }

    void run()
    {
        // The counters are read before anything is written, and every folio, client code and
        // production number continues from them.
        readCounters();
        // Users come first because permissions, clients, orders and events take ids from
        // vendedores_. Clients, catalogue and raw materials precede orders, and orders precede
        // deliveries, which pick from entregables_.
        usuarios();
        permisos();
        personal();
        paqueterias();
        clientes();
        productos();
        materias();
        notas();
        pedidos();
        entregas();
        salidasInternas();
        calendario();
        // Writing the counters back lets the module continue its numbering after the demo rows.
        writeCounters();
        // Sets each client's last sale to the latest authorisation date among its orders with
        // status 1, 2 or 3. Clients without such orders keep their stored value.
        db_.exec("UPDATE Clientes SET Ultima_venta = (SELECT MAX(p.Fecha_Autorizacion) FROM Pedidos p "
                 "WHERE p.id_cliente = Clientes.id_cliente AND p.Status IN (1, 2, 3)) "
                 "WHERE EXISTS (SELECT 1 FROM Pedidos p WHERE p.id_cliente = Clientes.id_cliente "
                 "AND p.Status IN (1, 2, 3))",
                 QStringLiteral("Datos de demostración: última venta"));
    }

private:
    std::int64_t counter(const char* categoria, const char* clave)
    {
        Statement s(db_, "SELECT Valor FROM config WHERE Categoria = ?1 AND Clave = ?2");
        s.bind(1, categoria).bind(2, clave);
        // Returns 0 when the config row is missing, so numbering then starts at 1.
        return s.next() ? s.text(0).toLongLong() : 0;
    }
    void setCounter(const char* categoria, const char* clave, std::int64_t value)
    {
        // Only updates an existing row. A counter missing from config is not created.
        Statement s(db_, "UPDATE config SET Valor = ?3 WHERE Categoria = ?1 AND Clave = ?2");
        s.bind(1, categoria).bind(2, clave).bind(3, std::to_string(value)).run();
    }
    void readCounters()
    {
        folioPedido_ = counter("Pedidos", "Folio");
        folioEntrega_ = counter("Pedidos", "Folio Entregas");
        folioSalida_ = counter("Salidas Internas", "Folio");
        folioProduccion_ = counter("Produccion", "Folio");
        codigoCliente_ = counter("Clientes", "Codigo");
    }
    void writeCounters()
    {
        setCounter("Pedidos", "Folio", folioPedido_);
        setCounter("Pedidos", "Folio Entregas", folioEntrega_);
        setCounter("Salidas Internas", "Folio", folioSalida_);
        setCounter("Produccion", "Folio", folioProduccion_);
        setCounter("Clientes", "Codigo", codigoCliente_);
    }

    std::string persona()
    {
        // The first name and both surnames are drawn independently, so the two surnames can be the
        // same.
        const std::string nombre = rng_.pick(kNombres);
        const std::string paterno = rng_.pick(kApellidos);
        return nombre + " " + paterno + " " + rng_.pick(kApellidos);
    }
    std::string telefono(const Lugar& l)
    {
        // The area code and the number together make ten digits. A two-digit code leaves eight
        // digits, drawn from 20000000 to 59999999 and shown as (55) 2345 6789. A three-digit code
        // leaves seven, drawn from 2000000 to 8999999 and shown as (222) 234 5678.
        const int digits = 10 - static_cast<int>(std::char_traits<char>::length(l.lada));
        const int n = rng_.range(digits == 8 ? 20000000 : 2000000, digits == 8 ? 59999999 : 8999999);
        return digits == 8 ? format("(%s) %04d %04d", l.lada, n / 10000, n % 10000)
                           : format("(%s) %03d %04d", l.lada, n / 10000, n % 10000);
    }
    std::string celular(const Lugar& l)
    {
        const int n = rng_.range(10000000, 99999999);
        // Takes the first two characters of the area code, then eight digits in two groups, as in
        // 55 1234 5678.
        return std::string(l.lada).substr(0, 2) + format(" %04d %04d", n / 10000, n % 10000);
    }
    std::string placas()
    {
        // Builds three capital letters, three digits and a letter, as in ABC-123-D. Each letter
        // takes one draw.
        auto letra = [&] { return static_cast<char>('A' + rng_.range(0, 25)); };
        return format("%c%c%c-%03d-%c", letra(), letra(), letra(), rng_.range(100, 999), letra());
    }
    std::string lugarTexto(const Direccion& d) const
    {
        const Lugar& l = kLugares[d.lugar];
        // The parts are joined by single spaces, so an empty interior leaves two spaces in a row.
        return d.calle + " " + d.exterior + " " + d.interior + " " + l.colonia + " " + l.municipio + " " +
               l.estado + " México " + l.cp;
    }

    // Writes eight users. Their names come from fixed strides through the lists, not from draws;
    // only their mobile numbers take draws from rng_.
    void usuarios()
    {
        Insert ins(db_, "Usuarios",
                   {"Usuario", "Clave", "Acceso", "Nombre", "Administrador", "Iniciales", "EMail", "Celular",
                    "id_oficina", "Vendedor", "MostrarNotificaciones", "Ver_TodosMensajes",
                    "Editar_Pedidos_Autorizados"});
        // Demo users have no password either: each sets one on first use.
        for (int i = 0; i < 8; ++i) {
            const std::string nombre = kNombres[(i * 5 + 2) % kNombres.size()];
            const std::string apellido = kApellidos[(i * 7 + 1) % kApellidos.size()];
            const std::string apellido2 = kApellidos[(i * 3 + 11) % kApellidos.size()];
            // The first six users are sellers. The last two go to otrosUsuarios_, which permisos
            // treats differently.
            const bool vendedor = i < 6;
            // The login is the folded first letter of the first name plus the folded first
            // surname. A surname such as García contributes garcia.
            const std::string login = ascii(nombre.substr(0, 1)) + ascii(apellido);
            const std::string iniciales =
                ascii(nombre).substr(0, 1) + ascii(apellido).substr(0, 1) + ascii(apellido2).substr(0, 1);
            std::string upper;
            // ascii returns lowercase letters here, so subtracting 'a' and adding 'A' gives the
            // initials in uppercase.
            for (char c : iniciales)
                upper += static_cast<char>(c - 'a' + 'A');
            // Values follow the column list one by one: no password, access granted, not an
            // administrator, office 1, notifications shown, and neither all messages nor
            // authorised order editing.
            const std::int64_t id = ins.v(login)
                                        .null()
                                        .v(1)
                                        .v(nombre + " " + apellido + " " + apellido2)
                                        .v(0)
                                        .v(upper)
                                        .v(login + "@miempresa.com.mx")
                                        .v(celular(kLugares[0]))
                                        .v(1)
                                        .v(vendedor)
                                        .v(1)
                                        .v(0)
                                        .v(0)
                                        .run();
            (vendedor ? vendedores_ : otrosUsuarios_).push_back(id);
        }
    }

    // Sellers may make and print deliveries; the first seller also authorises and cancels them. The other
    // users run the internal movements. Orders' incidents are edited by the first seller only.
    void permisos()
    {
        // Every permission option in the schema, sorted. Each user gets one row per option,
        // whether it is granted or not.
        Statement opciones(db_, "SELECT Categoria, Permiso FROM Usuarios_TiposPermisos ORDER BY 1, 2");
        std::vector<std::pair<std::string, std::string>> lista;
        while (opciones.next())
            lista.emplace_back(opciones.text(0).toStdString(), opciones.text(1).toStdString());
        Insert ins(db_, "Usuarios_Permisos", {"id_usuario", "Categoria", "Opcion", "Permiso"});
        auto grant = [&](std::int64_t user, bool vendedor, bool jefe) {
            for (const auto& [categoria, opcion] : lista) {
                bool ok = false;
                if (categoria == "Salidas")
                    ok = vendedor && (jefe || opcion == "Nuevo" || opcion == "Imprimir");
                else if (categoria == "Salidas Internas")
                    ok = !vendedor || (jefe && opcion == "Imprimir");
                else
                    ok = jefe;
                // ok is stored as 1 or 0 through v(bool).
                ins.v(user).v(categoria).v(opcion).v(ok).run();
            }
        };
        // Index 0 of vendedores_ is the first seller and the only user passed jefe = true.
        for (std::size_t i = 0; i < vendedores_.size(); ++i)
            grant(vendedores_[i], true, i == 0);
        for (std::int64_t u : otrosUsuarios_)
            grant(u, false, false);
    }

    void personal()
    {
        static const std::array<const char*, 4> puestos = {"Técnico de servicio", "Instalador", "Supervisor",
                                                           "Ayudante general"};
        Insert ins(db_, "Personal", {"Nombre", "Apellidos", "Puesto", "Activo"});
        for (int i = 0; i < 12; ++i) {
            const std::string nombre = kNombres[(i * 7 + 3) % kNombres.size()];
            const std::string apellidos = std::string(kApellidos[(i * 5 + 4) % kApellidos.size()]) + " " +
                                          kApellidos[(i * 11 + 9) % kApellidos.size()];
            // The twelfth person (i == 11) is stored as inactive. The job titles repeat every four
            // people.
            const std::int64_t id = ins.v(nombre).v(apellidos).v(puestos[i % 4]).v(i != 11).run();
            personal_.push_back({id, nombre + " " + apellidos});
        }
    }

    void paqueterias()
    {
        Insert ins(db_, "paqueterias", {"Nombre"});
        // The carrier ids are kept for orders shipped by an outside carrier.
        for (const char* p : kPaqueterias)
            paqueterias_.push_back(ins.v(p).run());
    }

    void clientes()
    {
        // Writes one client per five orders, kept between 12 and 300. For example, 20 orders give
        // 12 clients, 1,000 give 200 and 5,000 give 300. The cap equals the 300 distinct names
        // that the 15 trades and 20 names can form.
        const int total = std::max(12, std::min(300, orders_ / 5));
        Insert cli(db_, "Clientes",
                   {"Tipo",
                    "Status",
                    "Codigo",
                    "Razon_Social",
                    "Razon_Comercial",
                    "RFC",
                    "Telefonos",
                    "Contacto",
                    "Celular",
                    "Mail",
                    "Notas",
                    "Lista_Precios",
                    "Calle",
                    "Exterior",
                    "Interior",
                    "Colonia",
                    "Municipio",
                    "Estado",
                    "Pais",
                    "CP",
                    "id_usuariovendedor"});
        Insert dir(db_, "Clientes_Direcciones",
                   {"id_cliente", "Descripcion", "Calle", "Exterior", "Interior", "Colonia", "Municipio",
                    "Estado", "Pais", "CP"});
        Insert con(db_, "Clientes_Contactos", {"id_cliente", "Cargo", "Contacto", "Celular", "Mail"});
        static const std::array<const char*, 4> sucursales = {"Planta", "Bodega", "Oficinas", "Sucursal"};
        for (int i = 0; i < total; ++i) {
            // A stride coprime with 300 gives each client its own name.
            const int combo = (i * 7) % 300;
            // combo % 15 picks the trade and combo / 15, from 0 to 19, picks the name. Because 7
            // and 300 share no factor, clients 0 to 299 never repeat a pair.
            const std::string comercial =
                std::string(kGiros[combo % kGiros.size()]) + " " + kNombresEmpresa[combo / kGiros.size()];
            const std::string social = comercial + " " + rng_.pick(kSociedades);
            std::string siglas;
            // The initials take the first two folded letters of the trade and the first four of
            // the name. They skip d, e and l, stop at three and pad with X. For example, "al" and
            // "deln" give A and N, padded to ANX.
            for (char c : ascii(kGiros[combo % kGiros.size()]).substr(0, 2) +
                              ascii(kNombresEmpresa[combo / kGiros.size()]).substr(0, 4))
                if (siglas.size() < 3 && c != 'd' && c != 'e' && c != 'l')
                    siglas += static_cast<char>(c - 'a' + 'A');
            while (siglas.size() < 3)
                siglas += 'X';
            // The RFC is the three letters, then two-digit groups drawn from 0–23, 1–12 and 1–28,
            // then two letters and a digit.
            const std::string rfc =
                siglas + format("%02d%02d%02d", rng_.range(0, 23), rng_.range(1, 12), rng_.range(1, 28)) +
                format("%c%c%d", 'A' + rng_.range(0, 25), 'A' + rng_.range(0, 25), rng_.range(0, 9));
            Cliente c;
            c.domicilio.lugar = rng_.range(0, int(kLugares.size()) - 1);
            const Lugar& l = kLugares[c.domicilio.lugar];
            c.razonSocial = social;
            c.razonComercial = comercial;
            c.rfc = rfc;
            c.telefonos = telefono(l);
            c.contacto = persona();
            c.celular = celular(l);
            const std::string dominio = ascii(comercial) + ".com.mx";
            c.mail = "compras@" + dominio;
            // Sellers are assigned in turn by client index, so with six sellers every sixth client
            // has the same one.
            c.vendedor = vendedores_[static_cast<std::size_t>(i) % vendedores_.size()];
            c.domicilio.calle = rng_.pick(kCalles);
            c.domicilio.exterior = std::to_string(rng_.range(1, 4800));
            c.domicilio.interior = rng_.chance(30) ? format("Int. %d", rng_.range(1, 20)) : std::string();
            // Every 23rd client (i % 23 == 22) is stored as inactive and left out of activos_, so
            // no order is made for it.
            const int status = i % 23 == 22 ? 0 : 1;
            const std::string lista = rng_.chance(30) ? std::to_string(rng_.range(1, 10)) : std::string();
            // The code continues the config counter, padded to five digits. For example, a stored
            // 41 gives 00042.
            c.id = cli.v(rng_.chance(85) ? 1 : 3)
                       .v(status)
                       .v(format("%05lld", static_cast<long long>(++codigoCliente_)))
                       .v(c.razonSocial)
                       .v(c.razonComercial)
                       .v(c.rfc)
                       .v(c.telefonos)
                       .v(c.contacto)
                       .v(c.celular)
                       .v(c.mail)
                       .opt(rng_.chance(20) ? "Cliente con crédito autorizado a 30 días." : "")
                       .opt(lista)
                       .v(c.domicilio.calle)
                       .v(c.domicilio.exterior)
                       .opt(c.domicilio.interior)
                       .v(l.colonia)
                       .v(l.municipio)
                       .v(l.estado)
                       .v("México")
                       .v(l.cp)
                       .v(c.vendedor)
                       .run();
            // Each client gets one to three addresses. The first is the client's own address,
            // described as Matriz. The others get a random place, street and number and no
            // interior.
            const int direcciones = rng_.range(1, 3);
            for (int d = 0; d < direcciones; ++d) {
                Direccion x = d == 0 ? c.domicilio : Direccion{};
                if (d > 0) {
                    x.lugar = rng_.range(0, int(kLugares.size()) - 1);
                    x.calle = rng_.pick(kCalles);
                    x.exterior = std::to_string(rng_.range(1, 4800));
                }
                x.descripcion = d == 0 ? std::string("Matriz")
                                       : std::string(sucursales[d]) + " " + kLugares[x.lugar].municipio;
                const Lugar& xl = kLugares[x.lugar];
                dir.v(c.id)
                    .v(x.descripcion)
                    .v(x.calle)
                    .v(x.exterior)
                    .opt(x.interior)
                    .v(xl.colonia)
                    .v(xl.municipio)
                    .v(xl.estado)
                    .v("México")
                    .v(xl.cp)
                    .run();
                // Storing x back gives the client's domicilio the Matriz description.
                if (d == 0)
                    c.domicilio = x;
            }
            c.domicilioLineal = lugarTexto(c.domicilio);
            // Each client gets one to three contacts. The first is the client's main contact and
            // the others get new names; the job titles rotate by k + i.
            const int contactos = rng_.range(1, 3);
            for (int k = 0; k < contactos; ++k) {
                const std::string nombre = k == 0 ? c.contacto : persona();
                // The mail address is the folded first name, the contact's number and the client's
                // domain.
                const std::string ap = ascii(nombre.substr(0, nombre.find(' ')));
                con.v(c.id)
                    .v(kCargos[static_cast<std::size_t>(k + i) % kCargos.size()])
                    .v(nombre)
                    .v(celular(l))
                    .v(ap + format("%d@", k + 1) + dominio)
                    .run();
            }
            // activos_ holds indices into clientes_. Each index is taken before the push, so it
            // points at this client.
            if (status == 1)
                activos_.push_back(static_cast<int>(clientes_.size()));
            clientes_.push_back(std::move(c));
        }
    }

    // Writes the 24 catalogue products, each split into partidas with one or two subpartidas each.
    // They are kept in productos_ for orders and deliveries.
    void productos()
    {
        Insert pro(db_, "Productos",
                   {"CODIGO",  "Descripcion", "Tipo",       "Numero_Parte",     "Modelo",
                    "Costo",   "Precio",      "Precio_USD", "Especificaciones", "Notas",
                    "Precio1", "Precio2",     "Precio3",    "Precio4",          "Precio5",
                    "Precio6", "Precio7",     "Precio8",    "Precio9",          "Precio10"});
        Insert par(db_, "Productos_Partidas",
                   {"id_producto", "UID", "Descripcion", "Descripcion_Larga", "Costo", "Precio_Venta",
                    "Notas", "ORDEN"});
        Insert sub(db_, "Productos_SubPartidas",
                   {"id_productoPartida", "id_producto", "UID", "Notas", "Descripcion"});
        for (std::size_t i = 0; i < kProductos.size(); ++i) {
            const ProductoBase& b = kProductos[i];
            Producto p;
            p.descripcion = b.descripcion;
            p.tipo = b.tipo;
            p.especificaciones = std::string("Incluye ingeniería, materiales y garantía de 12 meses. ") +
                                 (p.tipo == "Servicio" ? "Servicio realizado por personal certificado."
                                                       : "Fabricado conforme a normas NOM aplicables.");
            // Takes the first product, at 48,500 pesos, as an example. Its cost is 62% of the
            // price, 30,070 pesos, and its dollar price is the price divided by 18.5 and cut to
            // whole units, 2,621.
            const Money precio = Money(b.precio) * kPeso;
            pro.v(format("PT-%04zu", i + 1))
                .v(p.descripcion)
                .v(p.tipo)
                .v(format("NP-%05zu", 1000 + i * 37))
                .v(format("M-%zu", 2020 + i % 6))
                .money(precio * 62 / 100)
                .money(precio)
                .money(divRound(precio * 10, 185) / kPeso * kPeso);
            // The Insert keeps its position across statements, so these values continue where the
            // chain above stopped. Notas is left NULL.
            pro.v(p.especificaciones).null();
            // Writes ten price lists, each 2% below the previous one with the reduction cut to
            // whole pesos. List 1 is the full price and list 10 is 18% below it; for 48,500 pesos,
            // list 2 is 47,530.
            for (int k = 1; k <= 10; ++k)
                pro.money(precio - precio * (k - 1) * 2 / 100 / kPeso * kPeso);
            p.id = pro.run();

            // By index, products get 2, 3 or 4 partidas in turn.
            const int partidas = 2 + static_cast<int>(i % 3);
            Money resto = precio;
            for (int k = 0; k < partidas; ++k) {
                Partida x;
                x.descripcion = kPartidas[(i + static_cast<std::size_t>(k)) % kPartidas.size()];
                // The first partida takes 45% and the middle ones 20% each, cut to whole pesos.
                // The last takes what is left, so the partidas add up to the price exactly: 48,500
                // pesos in two partidas gives 21,825 and 26,675.
                x.precio = k + 1 == partidas ? resto : precio * (k == 0 ? 45 : 20) / 100 / kPeso * kPeso;
                resto -= x.precio;
                // A partida's cost is 60% of its price, cut to hundredths of a peso (100 in
                // Money).
                x.id = par.v(p.id)
                           .v(guid(rng_, true))
                           .v(x.descripcion)
                           .v(x.descripcion + " para " + p.descripcion)
                           .money(x.precio * 60 / 100 / 100 * 100)
                           .money(x.precio)
                           .null()
                           .v(k + 1)
                           .run();
                // Partidas with an even k get one subpartida and those with an odd k get two.
                const int subs = 1 + (k % 2);
                for (int s = 0; s < subs; ++s) {
                    std::string d =
                        x.descripcion + ": " + p.descripcion +
                        (s == 0 ? ", según especificación del cliente." : ", incluye pruebas de calidad.");
                    sub.v(x.id).v(p.id).v(guid(rng_, true)).null().v(d).run();
                    x.subpartidas.push_back(std::move(d));
                }
                p.partidas.push_back(std::move(x));
            }
            productos_.push_back(std::move(p));
        }
    }

    void materias()
    {
        Insert ins(db_, "Materia_Prima",
                   {"UID", "Numero_Parte", "Descripcion", "Marca", "Modelo", "Notas", "Costo", "Precio_Venta",
                    "Saldo", "Minimo", "Maximo", "Punto_Reorden", "Precio_USD", "Comercializacion",
                    "Costo_USD", "Especificaciones", "Es_TapaPlastica", "Tipo"});
        // Each base entry is written twice, so the table gets 48 rows. Rows 24 to 47 are marked as
        // imported and cost 125% of the base price: 2,350 pesos becomes 2,937.50.
        for (std::size_t i = 0; i < kMaterias.size() * 2; ++i) {
            const MateriaBase& b = kMaterias[i % kMaterias.size()];
            Materia m;
            m.descripcion =
                i < kMaterias.size() ? b.descripcion : std::string(b.descripcion) + " (importado)";
            m.precio = Money(b.precio) * kPeso * (i < kMaterias.size() ? 100 : 125) / 100;
            // Even rows are marked for resale as they are and odd rows are not. The flag later
            // gives order lines the Comercializaci or MP type.
            m.comercializacion = i % 2 == 0;
            m.especificaciones = std::string("Marca ") + b.marca + ". Se surte en empaque original.";
            const int minimo = rng_.range(5, 50);
            // Cost is 70% of the price. The dollar price and dollar cost divide the price and 70%
            // of it by 18.5, with half-even rounding. The maximum is six times the drawn minimum
            // and the reorder point twice it.
            ins.v(guid(rng_, true))
                .v(format("MP-%05zu", 200 + i * 13))
                .v(m.descripcion)
                .v(b.marca)
                .v(format("%c-%03zu", 'A' + static_cast<int>(i % 26), i * 7 % 1000))
                .null()
                .money(m.precio * 70 / 100)
                .money(m.precio)
                .v(double(rng_.range(0, 500)))
                .v(double(minimo))
                .v(double(minimo * 6))
                .v(double(minimo * 2))
                .money(divRound(m.precio * 10, 185))
                .v(m.comercializacion)
                .money(divRound(m.precio * 7, 185))
                .v(m.especificaciones)
                .v(b.tapa)
                .v(b.tapa ? "Tapa" : "Material");
            m.id = ins.run();
            materias_.push_back(std::move(m));
        }
    }

    void notas()
    {
        static const std::array<std::pair<const char*, const char*>, 8> textos = {{
            {"Vigencia",
             "Precios sujetos a cambio sin previo aviso. Vigencia de la cotización: 30 días naturales."},
            {"Moneda", "Precios en moneda nacional más IVA, salvo que se indique otra moneda."},
            {"Anticipo", "Para iniciar la fabricación se requiere un anticipo del 50%."},
            {"Garantía", "Garantía de 12 meses contra defectos de fabricación; no cubre mal uso."},
            {"Tiempo de entrega", "El tiempo de entrega corre a partir de la recepción del anticipo."},
            {"Instalación", "La instalación no incluye obra civil ni acometida eléctrica."},
            {"Fletes", "Los fletes fuera de la zona metropolitana corren por cuenta del comprador."},
            {"Facturación", "Favor de enviar su constancia de situación fiscal para facturar."},
        }};
        Insert ins(db_, "Notas", {"Titulo", "Texto"});
        // The eight fixed notes are written in list order, each with its title and text.
        for (const auto& [t, x] : textos)
            ins.v(t).v(x).run();
    }

    // ------------------------------------------------------------------------------------------------

    struct Linea {
        // The Money amounts of one order line: importe is the amount after the discount, and iva
        // is 16% of importe.
        std::int64_t idProducto;
        std::string descripcion, especificaciones, tipo;
        int cantidad;
        Money precio, descuento, importe, iva;
        int porcentajeDescuento;
        std::vector<std::string> subpartidas;
    };
    // The lines of one product, written as one Pedidos_Elementos row with its lines beneath it.
    struct Elemento {
        std::int64_t idProducto;
        std::string descripcion;
        std::vector<Linea> lineas;
    };

    // Builds one order's lines in memory without writing anything. primerProducto reports which
    // catalogue row the first line came from, in PedidoResumen's encoding.
    std::vector<Elemento> armarPedido(bool comercial, bool usd, int& primerProducto)
    {
        std::vector<Elemento> out;
        // Needs l.precio set before it is called. For example, 1,000 pesos, quantity 3 and a 5%
        // discount give a gross of 3,000, a discount of 150, an importe of 2,850 and tax of 456.
        auto linea = [&](Linea& l) {
            l.cantidad = rng_.range(1, 6);
            l.porcentajeDescuento = rng_.chance(20) ? (rng_.chance(50) ? 5 : 10) : 0;
            // A dollar order converts the peso price at 18.5 and cuts it to whole units.
            if (usd)
                l.precio = divRound(l.precio * 10, 185) / kPeso * kPeso;
            // A price at or below zero becomes one peso, so no line is free.
            if (l.precio <= 0)
                l.precio = kPeso;
            const Money bruto = l.precio * l.cantidad;
            l.descuento = divRound(bruto * l.porcentajeDescuento, 100);
            l.importe = bruto - l.descuento;
            l.iva = divRound(l.importe * 16, 100);
        };
        // A commercial order is one element with no product (id 0, description a single space). It
        // holds one to four raw-material lines.
        if (comercial) {
            Elemento e;
            e.idProducto = 0;
            e.descripcion = " ";
            const int n = rng_.range(1, 4);
            for (int k = 0; k < n; ++k) {
                const int mi = rng_.range(0, int(materias_.size()) - 1);
                const Materia& m = materias_[static_cast<std::size_t>(mi)];
                // -1 - mi keeps raw-material indices negative and apart from products: material 0
                // becomes -1 and material 5 becomes -6. descripcionDe reverses this.
                if (k == 0)
                    primerProducto = -1 - mi;
                Linea l;
                l.idProducto = m.id;
                l.descripcion = m.descripcion;
                l.especificaciones = m.especificaciones;
                l.tipo = m.comercializacion ? "Comercializaci" : "MP";
                l.precio = m.precio;
                l.subpartidas = {m.descripcion + ". " + m.especificaciones};
                linea(l);
                e.lineas.push_back(std::move(l));
            }
            out.push_back(std::move(e));
            return out;
        }
        // Other orders have one or two elements, and the same product can be drawn twice. Each
        // element takes the first one to three partidas of its product, or fewer when the product
        // has fewer.
        const int elementos = rng_.range(1, 2);
        for (int k = 0; k < elementos; ++k) {
            const int pi = rng_.range(0, int(productos_.size()) - 1);
            const Producto& p = productos_[static_cast<std::size_t>(pi)];
            if (k == 0)
                primerProducto = pi;
            Elemento e;
            e.idProducto = p.id;
            e.descripcion = p.descripcion;
            const int n = std::min<int>(rng_.range(1, 3), int(p.partidas.size()));
            for (int j = 0; j < n; ++j) {
                const Partida& x = p.partidas[static_cast<std::size_t>(j)];
                Linea l;
                l.idProducto = p.id;
                l.descripcion = x.descripcion;
                l.especificaciones = p.especificaciones;
                l.tipo = p.tipo;
                l.precio = x.precio;
                l.subpartidas = x.subpartidas;
                linea(l);
                e.lineas.push_back(std::move(l));
            }
            out.push_back(std::move(e));
        }
        return out;
    }

    int statusPedido(int i)
    {
        // The first five orders take status 0, 1, 2, 3 and 9 in turn, so every status exists even
        // in a tiny fill. After that, 20% are 0, 25% are 1, 20% are 2, 25% are 3 and 10% are 9.
        if (i < 5)
            return std::array{0, 1, 2, 3, 9}[static_cast<std::size_t>(i)];
        const int r = rng_.range(1, 100);
        return r <= 20 ? 0 : r <= 45 ? 1 : r <= 65 ? 2 : r <= 90 ? 3 : 9;
    }

    // Writes each order with its elements, lines, subpartidas, payments and production rows.
    // Amounts are summed from the in-memory lines first, so the header totals, payments and
    // balance agree with the rows written below.
    void pedidos()
    {
        // Values are bound over many statements below. Each if/else binds the same number of
        // values in both branches, because one value too many or too few shifts every later column
        // and makes run() throw.
        Insert ped(db_, "Pedidos",
                   {"id_usuario",
                    "id_usuariovendedor",
                    "id_cliente",
                    "UID",
                    "Status",
                    "Fecha",
                    "Folio",
                    "Razon_Social",
                    "RFC",
                    "Calle",
                    "Exterior",
                    "Interior",
                    "Colonia",
                    "Municipio",
                    "Estado",
                    "Pais",
                    "CP",
                    "Telefonos",
                    "Contacto",
                    "Celular",
                    "Mail",
                    "Subtotal",
                    "IVA",
                    "Total",
                    "Saldo",
                    "Observaciones",
                    "Inicio",
                    "Tiempo_Entrega",
                    "Garantia",
                    "Por_Cuenta_Comprador",
                    "Forma_Pago",
                    "Es_Comercializacion",
                    "Vigencia",
                    "Fecha_Entrega",
                    "Moneda",
                    "id_tipocancelacion",
                    "Porcentaje_Comision",
                    "Comision",
                    "Comision_Pagada",
                    "Pagado",
                    "DESCUENTO",
                    "Numero_Salida",
                    "Fecha_Salida",
                    "id_paqueteria",
                    "Paqueteria_Modo",
                    "Paqueteria_Pago",
                    "Tipo",
                    "SOLICITAR_FACTURA_PAQUETERIA",
                    "Condiciones_Pago",
                    "Credito_Plazo_Dias",
                    "Fecha_Promesa_Pago",
                    "Anticipo",
                    "Costo_Paqueteria",
                    "Cobranza",
                    "Porcentaje_IVA",
                    "Modo_Entrega",
                    "Fecha_Promesa_Pago_2",
                    "Fecha_Promesa_Pago_3",
                    "Total_Pagos",
                    "Sufijo",
                    "Pago_1",
                    "Pago_2",
                    "Pago_3",
                    "Fecha_Autorizacion",
                    "Facturas",
                    "Fecha_Cerrar",
                    "Incidencias",
                    "Numero_Incidencias",
                    "Resoluciones"});
        Insert ele(db_, "Pedidos_Elementos", {"id_pedido", "id_producto", "UID", "Descripcion"});
        Insert det(db_, "Pedidos_Detalle",
                   {"id_pedido", "id_producto", "UID", "Cantidad", "Descripcion", "Especificaciones",
                    "Precio_Unitario", "Importe", "IVA", "id_pedidoelemento", "Tipo_Comercializacion",
                    "Moneda", "Porcentaje_Descuento", "Descuento"});
        Insert sub(db_, "Pedidos_Subpartidas", {"id_pedidodetalle", "UID", "Descripcion"});
        Insert pag(db_, "CxC_Pagos", {"id_pedido", "Fecha", "Monto", "Referencia"});
        Insert prod(db_, "Produccion",
                    {"id_pedido", "Status", "Folio", "Fecha", "Fecha_Produccion", "Fecha_Promesa",
                     "Fecha_Cierre", "Avance"});
        Statement tipos(db_, "SELECT id_tipocancelacion, Descripcion FROM tipos_cancelacion ORDER BY 1");
        std::vector<std::pair<std::int64_t, std::string>> cancelaciones;
        while (tipos.next())
            cancelaciones.emplace_back(tipos.int64(0), tipos.text(1).toStdString());
        // With no cancellation types in the table, cancelled orders use id 0 and a generic reason.
        if (cancelaciones.empty())
            cancelaciones.emplace_back(0, "Otro motivo");
        // The first three production rows take statuses 0, 1 and 2 whatever their order's status;
        // produccionStatus counts them.
        int produccionStatus = 0;
        // The three rich-text notes are converted once and shared by every order that carries
        // notes.
        const std::string kInicio =
            rtf("Por medio de la presente ponemos a su consideración la siguiente propuesta.");
        const std::string kGarantia = rtf("Garantía de 12 meses contra defectos de fabricación.");
        const std::string kPorCuenta =
            rtf("Fletes y maniobras de descarga en sitio."); // cycles so that every production status appears
                                                             // early

        std::int64_t folioAnterior = 0;
        int relacionados = 0;
        for (int i = 0; i < orders_; ++i) {
            const int status = statusPedido(i);
            // Orders are made for active clients only, the ones the order editor offers.
            const int ci = activos_[rng_.next() % activos_.size()];
            // activos_ cannot be empty: at least 12 clients are written, and none of indices 0 to
            // 11 is inactive.
            const Cliente& c = clientes_[static_cast<std::size_t>(ci)];
            const int tipo = rng_.range(0, 2);
            const bool comercial = tipo == 0;
            const bool usd = rng_.chance(12);
            int primerProducto = 0;
            const std::vector<Elemento> elementos = armarPedido(comercial, usd, primerProducto);

            Money subtotal = 0, descuento = 0;
            for (const Elemento& e : elementos)
                for (const Linea& l : e.lineas) {
                    subtotal += l.importe;
                    descuento += l.descuento;
                }
            // Tax is computed once on the summed subtotal, with half-even rounding. The total is
            // the subtotal plus that tax.
            const Money iva = divRound(subtotal * 16, 100);
            const Money total = subtotal + iva;

            // Payments first: the order stores their sum and the balance.
            std::vector<Money> pagos;
            // Status 1 orders get a half payment, cut to whole cents, half of the time. Status 2
            // orders always get it, and the remainder 60% of the time.
            if (status == 1 && rng_.chance(50))
                pagos.push_back(total / 2 / 100 * 100);
            if (status == 2) {
                pagos.push_back(total / 2 / 100 * 100);
                if (rng_.chance(60))
                    pagos.push_back(total - pagos[0]);
            }
            // Status 3 orders are paid in one to three parts: equal shares cut to cents, then a
            // last part with the remainder, so the balance comes to zero. For example, 1,000 pesos
            // in three parts is 333.33, 333.33 and 333.34.
            if (status == 3) {
                const int n = rng_.range(1, 3);
                Money resto = total;
                for (int k = 0; k + 1 < n; ++k) {
                    const Money m = total / n / 100 * 100;
                    pagos.push_back(m);
                    resto -= m;
                }
                pagos.push_back(resto);
            }
            Money pagado = 0;
            for (Money m : pagos)
                pagado += m;

            // Order days spread evenly over the span, with up to two days of jitter; max guards
            // the division. For example, with 1,000 orders, order 500 falls on day 360 to 362.
            // Authorisation falls on a working day one to five days later.
            const int dia = Days::kSpan * i / std::max(1, orders_) + rng_.range(0, 2);
            const int diaAut = days_.working(dia + rng_.range(1, 5));
            const int minuto = rng_.range(8 * 60, 19 * 60);
            std::int64_t folio;
            std::string sufijo;
            // About 4% of orders after the first reuse the previous folio with a suffix letter
            // counted from A. A folio followed by related orders reads 41, 41A, 41B, and a new
            // folio resets the count.
            if (i > 0 && rng_.chance(4)) {
                folio = folioAnterior;
                sufijo = std::string(1, static_cast<char>('A' + relacionados++));
            } else {
                folio = ++folioPedido_;
                relacionados = 0;
            }
            folioAnterior = folio;

            std::string observaciones =
                rng_.chance(40) ? "Cotización solicitada por " + c.contacto + "." : "";
            std::int64_t tipoCancelacion = 0;
            // A cancelled order gets a random cancellation type. After its notes comes a block set
            // off by 59 asterisks, with the type and one of four reasons.
            if (status == 9) {
                const auto& t = cancelaciones[rng_.next() % cancelaciones.size()];
                tipoCancelacion = t.first;
                observaciones += "\r\n" + std::string(59, '*') + "\r\nDETALLE DE LA CANCELACIÓN\r\n" +
                                 t.second + "\r\n" + kCancelacionDetalle[rng_.next() % 4] + "\r\n*** FIN ***";
            }
            const int modo = rng_.range(0, 2);
            // Only mode 2, an outside carrier, draws a carrier. The other modes leave the carrier
            // columns NULL below.
            const std::int64_t paqueteria = modo == 2 ? paqueterias_[rng_.next() % paqueterias_.size()] : 0;
            const int totalPagos = rng_.range(1, 3);
            const int pct = rng_.range(3, 7);
            // The commission is pct percent of the total, rounded half-even and then cut to whole
            // cents. Cancelled orders get none.
            const Money comision = status == 9 ? 0 : divRound(total * pct, 100) / 100 * 100;
            // Incidents only occur on orders with status 2 or 3, about one in twenty of them.
            const bool incidencia = status >= 2 && status != 9 && rng_.chance(5);
            const std::int64_t vendedor =
                rng_.chance(85) ? c.vendedor : vendedores_[rng_.next() % vendedores_.size()];
            const std::string uid = guid(rng_, true);
            // The rich-text notes of the quotation: filled on a share of the orders, as users do.
            const bool conNotas = i < 5 || rng_.chance(20);

            // The creating user is the seller 80% of the time and user id 1 otherwise. The seller
            // is the client's own 85% of the time.
            ped.v(rng_.chance(80) ? vendedor : std::int64_t(1))
                .v(vendedor)
                .v(c.id)
                .v(uid)
                .v(status)
                .v(days_.stamp(dia, minuto, rng_.range(0, 59999)))
                .v(folio)
                .v(c.razonSocial)
                .v(c.rfc)
                .v(c.domicilio.calle)
                .v(c.domicilio.exterior)
                .opt(c.domicilio.interior)
                .v(kLugares[c.domicilio.lugar].colonia)
                .v(kLugares[c.domicilio.lugar].municipio)
                .v(kLugares[c.domicilio.lugar].estado)
                .v("México")
                .v(kLugares[c.domicilio.lugar].cp)
                .v(c.telefonos)
                .v(c.contacto)
                .v(c.celular)
                .v(c.mail)
                .money(subtotal)
                .money(iva)
                .money(total)
                .money(total - pagado)
                .opt(observaciones)
                .opt(conNotas ? kInicio : std::string())
                .v(rng_.pick(kTiemposEntrega))
                .opt(conNotas ? kGarantia : std::string())
                .opt(conNotas ? kPorCuenta : std::string())
                .v(rng_.pick(kFormasPago))
                .v(comercial)
                .v(days_.vigencia(dia + 30));
            // Only orders with status 1 to 3 get a delivery date, a working day 10 to 45 days
            // after authorisation.
            if (status >= 1 && status != 9)
                ped.v(days_.stamp(days_.working(diaAut + rng_.range(10, 45)), 10 * 60, 0));
            else
                ped.null();
            ped.v(usd ? "USD" : "MXN");
            if (status == 9)
                ped.v(tipoCancelacion);
            else
                ped.null();
            ped.v(double(pct))
                .money(comision)
                .v(status == 3 && rng_.chance(60))
                .money(pagado)
                .money(descuento);
            // Status 2 and 3 orders get an exit number built from the folio, such as S-000041,
            // with a date 5 to 30 days after authorisation.
            if (status == 2 || status == 3)
                ped.v(format("S-%06lld", static_cast<long long>(folio)))
                    .v(days_.date(diaAut + rng_.range(5, 30)));
            else
                ped.null().null();
            if (modo == 2)
                ped.v(paqueteria)
                    .v(rng_.chance(50) ? "Entrega a domicilio" : "Ocurre")
                    .v(rng_.chance(50) ? "Pagado" : "Por cobrar");
            else
                ped.null().null().null();
            // Tipo stores the drawn 0 to 2, where 0 marks a commercial order. An invoice is
            // requested only from outside carriers, 30% of the time, and credit terms are 30 days
            // or 0.
            ped.v(tipo)
                .v(modo == 2 && rng_.chance(30))
                .v(rng_.pick(kCondiciones))
                .v(rng_.chance(30) ? 30 : 0);
            // The payment promise date is 15 days after authorisation. Anticipo is set whenever
            // any payment was made.
            ped.v(days_.date(diaAut + 15)).v(!pagos.empty());
            // Modes 1 and 2 get a carrier cost of 800 to 6,000 pesos, in whole hundreds.
            if (modo > 0)
                ped.money(Money(rng_.range(8, 60)) * 100 * kPeso);
            else
                ped.null();
            ped.opt(status == 2 && rng_.chance(30) ? "Se envió recordatorio de pago" : "")
                .v(16.0)
                .v(kModosEntrega[static_cast<std::size_t>(modo)]);
            // The second and third promise dates, at 45 and 75 days, are only set when the drawn
            // number of payments reaches 2 or 3.
            if (totalPagos >= 2)
                ped.v(days_.date(diaAut + 45));
            else
                ped.null();
            if (totalPagos >= 3)
                ped.v(days_.date(diaAut + 75));
            else
                ped.null();
            ped.v(totalPagos).opt(sufijo);
            // Pago_1 to Pago_3 mark which of the up to three payments exist.
            for (int k = 0; k < 3; ++k)
                ped.v(k < int(pagos.size()));
            if (status >= 1 && status != 9)
                ped.v(days_.stamp(diaAut, rng_.range(9 * 60, 18 * 60), rng_.range(0, 59999)));
            else
                ped.null();
            // Facturas gets A- and the folio for status 2 and 3. Fecha_Cerrar is set only for
            // status 3, 40 to 90 days after authorisation.
            ped.opt(status == 2 || status == 3 ? format("A-%05lld", static_cast<long long>(folio)) : "");
            if (status == 3)
                ped.v(days_.stamp(diaAut + rng_.range(40, 90), 17 * 60, 0));
            else
                ped.null();
            if (incidencia)
                ped.v("El cliente reporta un golpe en el embalaje al recibir.")
                    .v(1)
                    .v("Se repuso la pieza dañada sin costo.");
            else
                ped.null().null().null();
            // run() returns the id that the elements, lines, payments and production rows use as
            // id_pedido.
            const std::int64_t idPedido = ped.run();

            int lineasEscritas = 0;
            for (const Elemento& e : elementos) {
                // Elements and lines carry the order's UID rather than one of their own.
                const std::int64_t idElemento = ele.v(idPedido).v(e.idProducto).v(uid).v(e.descripcion).run();
                for (const Linea& l : e.lineas) {
                    const std::int64_t idLinea = det.v(idPedido)
                                                     .v(l.idProducto)
                                                     .v(uid)
                                                     .v(double(l.cantidad))
                                                     .v(l.descripcion)
                                                     .v(l.especificaciones)
                                                     .money(l.precio)
                                                     .money(l.importe)
                                                     .money(l.iva)
                                                     .v(idElemento)
                                                     .v(l.tipo)
                                                     .v(usd ? "USD" : "MXN")
                                                     .v(double(l.porcentajeDescuento))
                                                     .money(l.descuento)
                                                     .run();
                    // Each subpartida text becomes its own row under the line it belongs to.
                    for (const std::string& s : l.subpartidas)
                        sub.v(idLinea).v(uid).v(s).run();
                    ++lineasEscritas;
                }
            }
            (void)lineasEscritas;

            // Payments fall 20 days apart, starting at authorisation. Their references are built
            // from the folio and the payment number.
            for (std::size_t k = 0; k < pagos.size(); ++k)
                pag.v(idPedido)
                    .v(days_.stamp(diaAut + int(k) * 20, 12 * 60, 0))
                    .money(pagos[k])
                    .v(format("TRF-%06lld-%zu", static_cast<long long>(folio), k + 1))
                    .run();

            // Projects and services go to production once authorised.
            const bool produce =
                !comercial && (status == 1 || status == 2 || status == 3 || (status == 9 && rng_.chance(30)));
            // Production takes non-commercial orders with status 1 to 3 and 30% of cancelled ones,
            // with one or two rows each.
            if (produce) {
                const int n = rng_.range(1, 2);
                for (int k = 0; k < n; ++k) {
                    // The status follows the order: a cancelled order gives 2, status 1 gives 0,
                    // and status 2 or 3 gives 1.
                    int ps = status == 9 ? 2 : status == 1 ? 0 : 1;
                    if (produccionStatus < 3)
                        ps = produccionStatus++;
                    const int d0 = diaAut + 1;
                    prod.v(idPedido)
                        .v(ps)
                        .v(++folioProduccion_)
                        .v(days_.stamp(d0, 9 * 60, 0))
                        .v(days_.stamp(days_.working(d0 + rng_.range(1, 3)), 8 * 60, 0))
                        .v(days_.stamp(days_.working(d0 + rng_.range(10, 30)), 18 * 60, 0));
                    // A close date is written for every production status except 0.
                    if (ps != 0)
                        prod.v(days_.stamp(days_.working(d0 + rng_.range(8, 35)), 17 * 60, 0));
                    else
                        prod.null();
                    // Progress is 100 for status 1, 0 to 60 for status 2 and 0 to 95 for status 0.
                    prod.v(ps == 1 ? 100 : ps == 2 ? rng_.range(0, 60) : rng_.range(0, 95)).run();
                }
            }
            // Orders are appended in loop order, so entregables_ runs roughly by date, which
            // entregas relies on.
            if (status >= 1 && status <= 3)
                entregables_.push_back({idPedido, ci, status, diaAut, primerProducto});
        }
    }

    std::string destinatario(const Cliente& c) const
    {
        // Joins the client's name, trade name, address line and contact details with CR LF, the
        // form the delivery and exit documents store recipients in.
        return c.razonSocial + "\r\n" + c.razonComercial + "\r\n" + c.domicilioLineal + "\r\n" + c.contacto +
               ", Tel: " + c.telefonos + ", cel: " + c.celular + ", " + c.mail;
    }

    std::string descripcionDe(int producto, int k) const
    {
        if (producto < 0) {
            // A negative producto names a raw material through -1 - producto, so -6 is material 5.
            const Materia& m = materias_[static_cast<std::size_t>(-1 - producto)];
            return m.descripcion + ". " + m.especificaciones;
        }
        const Producto& p = productos_[static_cast<std::size_t>(producto)];
        // k wraps round the product's partidas, so the third delivery line of a two-partida
        // product reuses the first partida.
        const Partida& x = p.partidas[static_cast<std::size_t>(k) % p.partidas.size()];
        return x.subpartidas.front();
    }

    // Deliveries: two per order on average; one in ten has no order.
    void entregas()
    {
        Insert ent(db_, "Pedidos_Embarques",
                   {"id_pedido", "Folio", "Fecha", "Transporte", "Placas", "Conductor", "Observaciones",
                    "Destinatario", "Factura", "Tipo", "Fecha_Autorizacion", "Status", "id_cliente",
                    "Notas"});
        Insert det(db_, "Pedidos_EmbarquesDetalle",
                   {"id_pedido_embarque", "id_pedido", "Partida", "Cantidad", "Descripcion"});
        // Makes two deliveries per order. The first four take status 0, 1, 2 and 9; the rest are
        // 15% 0, 25% 1, 52% 2 and 8% 9.
        const std::int64_t total = std::int64_t(orders_) * 2;
        const std::size_t elegibles = entregables_.size();
        for (std::int64_t i = 0; i < total; ++i) {
            int status;
            if (i < 4) {
                status = std::array{0, 1, 2, 9}[static_cast<std::size_t>(i)];
            } else {
                const int r = rng_.range(1, 100);
                status = r <= 15 ? 0 : r <= 40 ? 1 : r <= 92 ? 2 : 9;
            }
            // When no order has status 1 to 3, every delivery goes without an order. Otherwise one
            // in ten does.
            const bool sinPedido = elegibles == 0 || rng_.chance(10);
            const PedidoResumen* p = nullptr;
            if (!sinPedido) {
                // Follow the orders' dates: delivery i goes with an order near the same point in time.
                std::size_t k = static_cast<std::size_t>(i * std::int64_t(elegibles) / total);
                // k is delivery i's proportional place among the orders, plus up to three. For
                // example, with 200 deliveries over 70 orders, delivery 100 lands on orders 35 to
                // 38, capped at the last.
                k = std::min(elegibles - 1, k + static_cast<std::size_t>(rng_.range(0, 3)));
                p = &entregables_[k];
            }
            // Without an order the client can be any client, active or not. Half of those
            // deliveries go to the company's own warehouse instead.
            const int ci = p ? p->cliente : rng_.range(0, int(clientes_.size()) - 1);
            const Cliente& c = clientes_[static_cast<std::size_t>(ci)];
            const bool conCliente = p || rng_.chance(50);
            // With an order, the date is a working day 3 to 25 days after its authorisation.
            // Without one, deliveries spread evenly over the span.
            const int dia = p ? days_.working(p->dia + rng_.range(3, 25))
                              : int(std::int64_t(Days::kSpan) * i / std::max<std::int64_t>(1, total));
            const std::string transporte = rng_.pick(kTransportes);
            // Plates and driver are drawn only for own transport. A parcel service or a customer
            // pick-up leaves them NULL and takes no draws.
            const bool propio = transporte != "Paquetería" && transporte != "Recoge el cliente";
            const std::int64_t folio = ++folioEntrega_;
            // id_pedido is 0 for deliveries without an order. An invoice number appears only on
            // deliveries with an order and status 2, 60% of the time.
            ent.v(p ? p->id : std::int64_t(0))
                .v(folio)
                .v(days_.stamp(dia, rng_.range(8 * 60, 18 * 60), rng_.range(0, 59999)))
                .v(transporte)
                .opt(propio ? placas() : std::string())
                .opt(propio ? persona() : std::string())
                .opt(rng_.chance(25) ? "Entregar en horario de 9:00 a 14:00." : "")
                .v(conCliente ? destinatario(c) : std::string("Almacén general\r\nMi Empresa"))
                .opt(p && status == 2 && rng_.chance(60) ? format("F-%06lld", static_cast<long long>(folio))
                                                         : "")
                .v(p ? "Pedido" : (rng_.chance(50) ? "Montaje" : "Servicio"));
            // Only status 2 deliveries get an authorisation time, on the delivery's own day.
            if (status == 2)
                ent.v(days_.stamp(dia, rng_.range(8 * 60, 18 * 60), 0));
            else
                ent.null();
            const std::int64_t id = ent.v(status)
                                        .v(conCliente ? c.id : std::int64_t(0))
                                        .opt(rng_.chance(10) ? "Llamar al cliente antes de salir." : "")
                                        .run();
            // Each delivery gets one to three lines with quantities from 1 to 5. Their
            // descriptions come from the order's first product, or fixed tool texts when there is
            // no order.
            const int lineas = rng_.range(1, 3);
            for (int k = 0; k < lineas; ++k) {
                const std::string d = p ? descripcionDe(p->producto, k)
                                        : std::string("Herramienta y equipo para ") +
                                              (k == 0 ? "montaje en sitio" : "servicio");
                det.v(id).v(p ? p->id : std::int64_t(0)).v(k + 1).v(rng_.range(1, 5)).v(d).run();
            }
        }
    }

    void salidasInternas()
    {
        Insert sal(db_, "Salidas_Internas",
                   {"UID", "Folio", "Fecha", "Fecha_Retorno", "Transporte", "Placas", "Conductor",
                    "Observaciones", "Destinatario", "Factura", "Tipo", "Status", "Fecha_Autorizacion",
                    "Notas", "Es_Entrada"});
        Insert det(db_, "Salidas_InternasDetalle",
                   {"id_salidainterna", "UID", "Partida", "Cantidad", "Descripcion"});
        static const std::array<const char*, 4> tiposSalida = {"Préstamo", "Reparación", "Demostración",
                                                               "Garantía"};
        static const std::array<const char*, 3> tiposEntrada = {"Devolución", "Reparación", "Préstamo"};
        // Writes one internal movement per four orders, plus eight, so a fill with no orders still
        // has the eight fixed statuses.
        const int total = orders_ / 4 + 8;
        for (int i = 0; i < total; ++i) {
            // Two in five movements are entries (i % 5 of 1 or 3), addressed to the company's
            // warehouse. The rest are exits to a random client.
            const bool entrada = i % 5 == 1 || i % 5 == 3;
            int status;
            if (i < 8) {
                status = std::array{0, 0, 1, 1, 2, 2, 9, 9}[static_cast<std::size_t>(i)];
            } else {
                const int r = rng_.range(1, 100);
                status = r <= 15 ? 0 : r <= 40 ? 1 : r <= 92 ? 2 : 9;
            }
            // Internal movements use the UID without braces, shared by the header and its lines.
            const std::string uid = guid(rng_, false);
            const int dia = Days::kSpan * i / total;
            const Cliente& c = clientes_[rng_.next() % clientes_.size()];
            sal.v(uid)
                .v(++folioSalida_)
                .v(days_.stamp(dia, rng_.range(8 * 60, 18 * 60), rng_.range(0, 59999)));
            // Only exits can have a return date: 70% of them get a working day 7 to 30 days later.
            if (!entrada && rng_.chance(70))
                sal.v(days_.stamp(days_.working(dia + rng_.range(7, 30)), 12 * 60, 0));
            else
                sal.null();
            // Plates and driver are drawn for every movement, whatever its transport.
            sal.v(rng_.pick(kTransportes))
                .v(placas())
                .v(persona())
                .opt(rng_.chance(30) ? "Revisar el equipo al regreso." : "")
                .v(entrada ? "Almacén general\r\nMi Empresa" : destinatario(c))
                .null()
                .v(entrada ? rng_.pick(tiposEntrada) : rng_.pick(tiposSalida))
                .v(status);
            // Only status 2 movements get an authorisation time, on their own day.
            if (status == 2)
                sal.v(days_.stamp(dia, 17 * 60, 0));
            else
                sal.null();
            const std::int64_t id =
                sal.opt(rng_.chance(10) ? "Pendiente de firma de recibido." : "").v(entrada).run();
            const int lineas = rng_.range(1, 3);
            for (int k = 0; k < lineas; ++k) {
                const Materia& m = materias_[rng_.next() % materias_.size()];
                det.v(id).v(uid).v(k + 1).v(rng_.range(1, 10)).v(m.descripcion).run();
            }
        }
    }

    void calendario()
    {
        Insert ev(db_, "calendario_servicios",
                  {"id_usuario", "Fecha_Inicio", "Fecha_Fin", "EventType", "Options", "Titulo", "Notas",
                   "Color", "Location", "State"});
        Insert per(db_, "Calendario_Servicios_Personal",
                   {"id_calendarioservicio", "id_personal", "id_usuario", "Notas"});
        static const std::array<const char*, 5> servicios = {
            "Mantenimiento preventivo", "Instalación", "Visita técnica", "Puesta en marcha", "Reparación"};
        static const std::array<int, 5> colores = {0x4CAF50, 0x2196F3, 0xFF9800, 0x9C27B0, 0xF44336};
        // Writes one calendar event per ten orders, plus six, spread evenly over working days of
        // the span. The first three take states 0, 1 and 2, then 60% are 1 and 20% each are 0 and
        // 2.
        const int total = orders_ / 10 + 6;
        for (int i = 0; i < total; ++i) {
            const int state = i < 3 ? i : (rng_.chance(60) ? 1 : rng_.chance(50) ? 0 : 2);
            const Cliente& c = clientes_[rng_.next() % clientes_.size()];
            const int dia = days_.working(Days::kSpan * i / total);
            // Events start on the hour between 8 and 15 and last one to four hours.
            const int inicio = rng_.range(8, 15) * 60;
            const std::int64_t usuario = vendedores_[rng_.next() % vendedores_.size()];
            // The service index also picks the event's colour, so each service keeps one colour.
            const std::size_t s = rng_.next() % servicios.size();
            const std::int64_t id = ev.v(usuario)
                                        .v(days_.stamp(dia, inicio, 0))
                                        .v(days_.stamp(dia, inicio + 60 * rng_.range(1, 4), 0))
                                        .v(0)
                                        .v(0)
                                        .v(std::string(servicios[s]) + " - " + c.razonComercial)
                                        .opt(rng_.chance(50) ? "Llevar equipo de medición y EPP." : "")
                                        .v(colores[s])
                                        .v(c.domicilioLineal)
                                        .v(state)
                                        .run();
            const int n = rng_.range(1, 3);
            // Assigns one to three staff in a row from a random start, wrapping round the list,
            // and marks the first as responsible. The list includes the inactive person.
            const std::size_t first = rng_.next() % personal_.size();
            for (int k = 0; k < n; ++k)
                per.v(id)
                    .v(personal_[(first + static_cast<std::size_t>(k)) % personal_.size()].id)
                    .v(usuario)
                    .opt(k == 0 ? "Responsable" : "")
                    .run();
        }
    }

    Connection& db_;
    int orders_;
    Rng rng_;
    Days days_;
    // Each counter holds the last number used. The ++ before each use makes the first new number
    // one above the stored value.
    std::int64_t folioPedido_ = 0, folioEntrega_ = 0, folioSalida_ = 0, folioProduccion_ = 0,
                 codigoCliente_ = 0;
    std::vector<std::int64_t> vendedores_, otrosUsuarios_, paqueterias_;
    std::vector<Persona> personal_;
    // The order of clientes_ matches the indices held in activos_ and PedidoResumen::cliente.
    std::vector<Cliente> clientes_;
    std::vector<int> activos_;
    std::vector<Producto> productos_;
    std::vector<Materia> materias_;
    std::vector<PedidoResumen> entregables_;
};

} // namespace

namespace {

// The project's own templates go into the reports folder of the demo base; a site's own are kept.
void installReports(Connection& db)
{
    initReportsResource();
    Statement folder(db,
                     "SELECT Valor FROM config WHERE Categoria = 'Reportes' AND Clave = 'Ruta de Reportes'");
    // Nothing is installed when no reports folder is configured.
    if (!folder.next())
        return;
    const QString target = folder.text(0);
    // An empty path, or a folder that cannot be created, throws SchemaError.
    if (target.isEmpty() || !QDir().mkpath(target))
        throw SchemaError(QStringLiteral("No se pudo crear la carpeta de reportes: %1").arg(target));
    for (const QFileInfo& f : QDir(QStringLiteral(":/reportes")).entryInfoList(QDir::Files)) {
        const QString file = QDir(target).filePath(f.fileName());
        // A template already in the folder is kept, and only missing ones are copied.
        if (!QFileInfo::exists(file) && !QFile::copy(f.filePath(), file))
            throw SchemaError(QStringLiteral("No se pudo copiar la plantilla %1").arg(file));
        // Permissions are set on every file, copied or kept: the owner can read and write, and
        // everyone else can read.
        QFile::setPermissions(file,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The templates print the company's logo, and printing stops when its file is missing: a demo company
    // without one gets the project's, beside the templates.
    Statement sinLogo(db, "SELECT COUNT(*) FROM Empresa WHERE COALESCE(Logo, '') = ''");
    // Returns when every company already has a logo.
    if (!sinLogo.next() || sinLogo.int64(0) == 0)
        return;
    const QString logo = QDir(target).filePath(QStringLiteral("logo.png"));
    if (!QFileInfo::exists(logo) && !QFile::copy(QStringLiteral(":/demo/logo.png"), logo))
        throw SchemaError(QStringLiteral("No se pudo copiar el logotipo %1").arg(logo));
    QFile::setPermissions(logo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Only companies without a logo get the path, so existing logos stay as they are.
    Statement poner(db, "UPDATE Empresa SET Logo = ?1 WHERE COALESCE(Logo, '') = ''");
    poner.bind(1, logo.toStdString()).run();
}

// The order types the editor reads from the server folder; a site's own file is kept.
void installOrderTypes(Connection& db)
{
    initReportsResource();
    Statement folder(db, "SELECT Valor FROM config WHERE Categoria = 'General' AND Clave = 'Ruta Server'");
    // Nothing is installed when no server folder is configured.
    if (!folder.next())
        return;
    const QString target = folder.text(0);
    if (target.isEmpty() || !QDir().mkpath(target))
        throw SchemaError(QStringLiteral("No se pudo crear la carpeta del servidor: %1").arg(target));
    const QString file = QDir(target).filePath(QStringLiteral("pedidos_tipos.json"));
    // An existing file is kept, and only a missing one is copied from the resources.
    if (!QFileInfo::exists(file) && !QFile::copy(QStringLiteral(":/demo/pedidos_tipos.json"), file))
        throw SchemaError(QStringLiteral("No se pudo copiar %1").arg(file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

void fillDemoData(const QString& path, int orders)
{
    // orders sets the size of the fill. Zero still writes users, staff, clients, catalogue, notes,
    // the fixed internal movements and the calendar events.
    if (orders < 0)
        throw SchemaError(QStringLiteral("El número de pedidos de demostración no puede ser negativo"));
    if (!QFileInfo(path).isFile())
        throw SchemaError(QStringLiteral("No existe la base de datos: %1").arg(path));
    Connection db(path, SQLITE_OPEN_READWRITE);
    {
        // Exactly one table named Pedidos must exist, which is taken as the sign that the module's
        // schema is present.
        Statement check(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Pedidos'");
        if (!check.next() || check.int64(0) != 1)
            throw SchemaError(
                QStringLiteral("La base de datos no tiene el esquema del módulo: %1").arg(path));
    }
    // foreign_keys makes SQLite enforce the references between the inserted rows. A cache_size of
    // -65536 asks for 64 MiB of page cache, and temporary tables stay in memory.
    db.exec("PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY",
            QStringLiteral("Datos de demostración"));
    // A rollback journal does not copy new pages, so a large fill writes its data once instead of twice.
    // When another connection holds the file in WAL mode the switch is refused and WAL stays.
    sqlite3_exec(db.handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    // BEGIN IMMEDIATE takes the write lock up front, so a busy database fails here before any row
    // is built.
    db.exec("BEGIN IMMEDIATE", QStringLiteral("Datos de demostración: no se pudo iniciar la transacción"));
    try {
        // All rows go in one transaction, so a failure leaves the tables as they were.
        DemoWriter(db, orders).run();
        db.exec("COMMIT", QStringLiteral("Datos de demostración: no se pudo confirmar"));
    } catch (...) {
        // On any exception the fill is rolled back, the journal goes back to WAL and the exception
        // is passed on.
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db.handle(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        throw;
    }
    // The file is left in WAL mode after a fill, whatever its mode was before.
    sqlite3_exec(db.handle(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // The files are installed after the commit, so a failure here throws with the demo rows
    // already stored.
    installReports(db);
    installOrderTypes(db);
}

} // namespace zv::db
