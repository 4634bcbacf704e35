/*
 * Edits one dataset row modally through data memos laid out above an Aceptar/Cancelar box.
 * editRecord puts the dataset into insert or edit state, binds the memos, runs showModal and
 * unbinds them; post() closes the dialog only when writing the row succeeds.
 */
#include "platform/ui/RecordEditForm.h"

#include "platform/data/Dataset.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ModalShow.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::ui {

RecordEditForm::RecordEditForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    items_ = new QVBoxLayout();
    layout->addLayout(items_, 1);
    auto* botones = new QDialogButtonBox(this);
    aceptar_ = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar_->setObjectName(QStringLiteral("btnAceptar"));
    cancelar_ = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    layout->addWidget(botones);
    // Aceptar goes through post() rather than accept(), so the dialog cannot close on a row the
    // dataset refused.
    connect(aceptar_, &QPushButton::clicked, this, [this] { post(); });
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

RecordEditForm::~RecordEditForm() = default;

DBMemo* RecordEditForm::addMemo(const QString& field, int lines)
{
    auto* memo = new DBMemo(this);
    memo->setObjectName(field);
    memo->setDataField(field);
    // Tab leaves the memo for the buttons; Ctrl+Enter accepts from inside it.
    memo->setTabChangesFocus(true);
    const QFontMetrics fm(memo->font());
    // Room for the lines plus both frame edges and a margin: with a line spacing of 16, 3 lines
    // and a frame of 1 it is 48 + 2 + 8 = 58.
    memo->setMinimumHeight(fm.lineSpacing() * lines + 2 * memo->frameWidth() + 8);
    // The form filters the memo's keys to turn Ctrl+Enter into post().
    memo->installEventFilter(this);
    items_->addWidget(memo, 1);
    setTabOrder(memo, aceptar_);
    setTabOrder(aceptar_, cancelar_);
    memos_.append(memo);
    return memo;
}

bool RecordEditForm::editRecord(zv::data::Dataset& dataset, bool insert)
{
    dataset_ = &dataset;
    // A row already being inserted is the new row.
    if (insert && dataset.state() != zv::data::Dataset::State::Insert)
        dataset.append();
    else if (!dataset.isEditing())
        dataset.edit();
    for (DBMemo* m : memos_)
        m->setDataSource(&dataset);
    if (!memos_.isEmpty())
        memos_.first()->setFocus();
    const bool posted = showModal(*this) == QDialog::Accepted;
    // Whether the dialog closed through Cancelar, Esc or after a refused post, a row still being
    // edited is cancelled, which drops a new row.
    if (!posted && dataset.isEditing())
        dataset.cancel();
    for (DBMemo* m : memos_)
        m->setDataSource(static_cast<zv::data::Dataset*>(nullptr));
    dataset_ = nullptr;
    return posted;
}

void RecordEditForm::post()
{
    try {
        // What is still in a control reaches its field first.
        handOverFocus(aceptar_);
        if (dataset_ && dataset_->isEditing())
            dataset_->post();
    } catch (const std::exception& e) {
        // The error is shown and accept() is skipped, so the dialog stays open with the typed
        // text.
        reportControlError(e);
        if (!memos_.isEmpty())
            memos_.first()->setFocus();
        return;
    }
    accept();
}

bool RecordEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & Qt::ControlModifier)) {
            post();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::ui
