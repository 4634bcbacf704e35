/*
 * Keeps an ordered list of required controls, each under a name that is unique regardless of case,
 * and checks them in Validar. A control with a text fails when that text is empty; otherwise it is
 * passed to OnValidar. Each failure adds its name to Errores and calls OnError, and with the
 * default message on, an empty control also tells the user and takes focus. Once every control has
 * passed, OnValidarExtra may still refuse, and OnSuccess runs only when nothing refused. Lookups
 * return a list index, or -1 when nothing matches.
 */
#include "foundation/Kavro.Validacion.Types.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/data/MessageFormat.h"
#include "platform/ui/ControlText.h"

#include <QComboBox>
#include <QMetaProperty>

const QString TCustomValidacion::MensajeDefaultInicial =
    QStringLiteral("Debe escribir o seleccionar %s para poder continuar");

namespace {

const QString kExistente = QStringLiteral("El control %s ya esta en la lista de validacion");
const QString kNoEncontrado = QStringLiteral("El control %s no se encontro");

} // namespace

TCustomValidacion::TCustomValidacion() : mensajeDefault_(MensajeDefaultInicial) {}

TCustomValidacion::~TCustomValidacion() = default;

// Text is answered by the text helper, and ItemIndex by being a combo box. Any other name is
// looked up as a readable Qt property after lowering its first letter, so "Value" finds "value"; a
// null control has none.
bool TCustomValidacion::TienePropiedad(QWidget* AControl, const QString& APropiedad) const
{
    if (!AControl)
        return false;
    if (APropiedad.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return zv::ui::controlText(AControl).has_value();
    if (APropiedad.compare(QLatin1String("ItemIndex"), Qt::CaseInsensitive) == 0)
        return qobject_cast<QComboBox*>(AControl) != nullptr;
    // Qt names its properties in lower camel case.
    QString name = APropiedad;
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    const int i = AControl->metaObject()->indexOfProperty(name.toLatin1().constData());
    return i >= 0 && AControl->metaObject()->property(i).isReadable();
}

bool TCustomValidacion::TieneText(QWidget* AControl) const
{
    return TienePropiedad(AControl, QStringLiteral("Text"));
}

bool TCustomValidacion::TieneValue(QWidget* AControl) const
{
    return TienePropiedad(AControl, QStringLiteral("Value"));
}

bool TCustomValidacion::TieneNumber(QWidget* AControl) const
{
    return TienePropiedad(AControl, QStringLiteral("Number"));
}

bool TCustomValidacion::TieneItemIndex(QWidget* AControl) const
{
    return TienePropiedad(AControl, QStringLiteral("ItemIndex"));
}

bool TCustomValidacion::TextoVacio(QWidget* AControl) const
{
    const auto text = zv::ui::controlText(AControl);
    return !text || text->isEmpty();
}

bool TCustomValidacion::Validar()
{
    errores_.clear();
    bool result = true;
    // A handler may change the registrations; walk a copy.
    const auto registros = controles_;
    for (const auto& r : registros) {
        QWidget* c = r.control;
        bool failed = false;
        // A control without a text is skipped, not failed. A destroyed control comes back null
        // from its QPointer and lands here, because TienePropiedad answers false for null.
        if (!TieneText(c))
            continue;
        if (TextoVacio(c)) {
            errores_.append(r.nombre);
            if (OnError)
                OnError(c, r.nombre);
            // Only the empty case shows the default message, where %s becomes the control's name.
            // A refusal from OnValidar leaves telling the user to that handler.
            if (usarMensajeDefault_) {
                KavroMsg.ShowMsgError(mensajeDefault_, QVariantList{r.nombre});
                zv::ui::focusControl(c);
            }
            failed = true;
        } else if (OnValidar) {
            bool error = false;
            OnValidar(c, r.nombre, error);
            if (error) {
                errores_.append(r.nombre);
                if (OnError)
                    OnError(c, r.nombre);
                failed = true;
            }
        }
        if (failed) {
            result = false;
            // With DetenerPrimerError on, which is the default, the loop stops at the first
            // failure and Errores holds one name. With it off, every failing name is collected and
            // the default message shows once per empty control.
            if (detenerPrimerError_)
                break;
        }
    }
    // OnValidarExtra runs only when every control passed, and its answer replaces the result. It
    // adds no name to Errores, so Correcto stays true after a refusal here.
    if (result && OnValidarExtra) {
        bool correcto = true;
        OnValidarExtra(correcto);
        result = correcto;
    }
    if (result && OnSuccess)
        OnSuccess(this);
    return result;
}

int TCustomValidacion::Agregar(const QString& ANombre, QWidget* AControl)
{
    // A repeated name in any case raises, and so does a repeated non-null control. Several null
    // controls may still be added under different names.
    if (Existe(ANombre) >= 0 || (AControl && Existe(AControl) >= 0))
        throw EControlExistente(zv::format(kExistente, {ANombre}));
    controles_.push_back({ANombre, AControl});
    // Returns the index of the new entry, which is always the last.
    return int(controles_.size()) - 1;
}

int TCustomValidacion::Existe(const QString& ANombre) const
{
    for (size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].nombre.compare(ANombre, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TCustomValidacion::Existe(const QWidget* AControl) const
{
    for (size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].control == AControl)
            return int(i);
    return -1;
}

void TCustomValidacion::Remover(const QString& ANombre)
{
    const int i = Existe(ANombre);
    if (i >= 0)
        Remover(i);
}

void TCustomValidacion::Remover(int AIndex)
{
    if (AIndex < 0)
        return;
    // A negative index does nothing. An index from the list size up raises: with three entries,
    // index 3 raises.
    if (AIndex >= int(controles_.size()))
        throw ExcepcionValidacion(
            zv::format(QStringLiteral("Índice de lista fuera de límites (%d)"), {AIndex}), "EListError");
    controles_.erase(controles_.begin() + AIndex);
}

void TCustomValidacion::Remover(const QWidget* AControl)
{
    const int i = Existe(AControl);
    if (i >= 0)
        Remover(i);
}

void TCustomValidacion::Limpiar()
{
    controles_.clear();
}

QWidget* TCustomValidacion::Controles(const QString& ANombre) const
{
    const int i = Existe(ANombre);
    // An unknown name raises instead of giving null, but a registered control destroyed since
    // comes back as null.
    if (i < 0)
        throw EControlNoEncontrado(zv::format(kNoEncontrado, {ANombre}));
    return controles_[size_t(i)].control;
}
