/*
 * Implements the edit-screen base. The validator is created with the screen, and Aceptar moves the
 * focus to the accept button before validating. The change watch takes a snapshot of each watched
 * dataset at the first non-spontaneous show. HayCambios lets the focused control commit its text
 * and then compares each dataset with its snapshot. reject asks through KavroMsg before closing
 * when HayCambios finds a change.
 */
#include "foundation/Kavro.Forms.h"

#include "foundation/Kavro.Mensajes.h"
#include "platform/ui/ControlText.h"

#include <QApplication>
#include <QShowEvent>

const QString kDescartarCambios = QStringLiteral("¿Descartar los cambios?");

QString& RutaRegistroForms()
{
    // A function-local static, so every caller reads and edits the same string, created on the
    // first call.
    static QString ruta = QStringLiteral("\\software\\kvo\\Forms");
    return ruta;
}

TKavroFormEdit::TKavroFormEdit(QWidget* AOwner)
    : QDialog(AOwner), validacion_(std::make_unique<TValidacion>())
{
}

TKavroFormEdit::~TKavroFormEdit() = default;

void TKavroFormEdit::setNuevo(bool Value)
{
    nuevo_ = Value;
    NuevoCambiado();
}

bool TKavroFormEdit::Aceptar(QWidget* ABotonAceptar, TValidacion& AValidacion)
{
    // The focus moves before Validar runs, so the control being edited has committed its value
    // when the fields are checked.
    zv::ui::handOverFocus(ABotonAceptar);
    if (!AValidacion.Validar())
        return false;
    accept();
    return true;
}

void TKavroFormEdit::VigilarCambios(std::vector<zv::data::Dataset*> ADatasets)
{
    vigilados_ = std::move(ADatasets);
}

void TKavroFormEdit::showEvent(QShowEvent* AEvento)
{
    QDialog::showEvent(AEvento);
    // Spontaneous show events come from the window system, and later shows keep the first
    // snapshot, so a screen shown again after a refused save still compares with what it first
    // held.
    if (mostrada_ || AEvento->spontaneous())
        return;
    mostrada_ = true;
    alMostrar_.clear();
    for (const zv::data::Dataset* d : vigilados_)
        alMostrar_.push_back(d->contents());
}

bool TKavroFormEdit::HayCambios()
{
    if (!mostrada_ || vigilados_.empty())
        return false;
    // The control being typed in hands its text over first; a text its field refuses is typed work too.
    for (QWidget* w = QApplication::focusWidget(); w && (w == this || isAncestorOf(w)); w = w->parentWidget())
        if (auto* control = dynamic_cast<zv::ui::ValueCommitter*>(w)) {
            // Walks from the focused widget up through this screen's own widgets, and only the
            // first ValueCommitter found commits. A throw means its field refused the typed text,
            // which counts as a change.
            try {
                control->commitValue();
            } catch (const std::exception&) {
                return true;
            }
            break;
        }
    // alMostrar_ holds one snapshot per watched dataset, in the same order, filled at the first
    // show that mostrada_ records.
    for (size_t i = 0; i < vigilados_.size(); ++i)
        if (!vigilados_[i]->sameContents(alMostrar_[i]))
            return true;
    return false;
}

void TKavroFormEdit::reject()
{
    if (HayCambios() && !KavroMsg.ShowMsgPregunta(kDescartarCambios))
        return;
    QDialog::reject();
}
