#pragma once
// An embedded panel that edits one rich-text memo field with a small formatting toolbar. The field
// holds RTF, the form the rest of the ERP reads; a value that is not RTF loads as plain text.
#include "platform/data/Dataset.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"

#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TfraDBRichEdit;
}
class QAbstractButton;

// The data-aware rich edit: shows the field's RTF and hands the document back as RTF when it loses
// the focus or its screen is accepted, and only when the document was changed, so RTF written by
// other programs is not rewritten by merely looking at it.
class TDBRichEdit : public QTextEdit, public zv::ui::FieldBinding, public zv::ui::ValueCommitter {
    Q_OBJECT
public:
    explicit TDBRichEdit(QWidget* parent = nullptr);

    bool modified() const { return modified_; }

    void commitValue() override;
    // Shows the field again, dropping an edit not handed over.
    void reset();

signals:
    void readOnlyChanged(bool readOnly);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void edited();
    void updateReadOnly();
    QVariant storedText() const;

    QVariant shown_; // the field's text the document was loaded from; null without a row
    bool modified_ = false;
    bool loading_ = false;
};

class TfraDBRichEdit : public QWidget {
    Q_OBJECT
public:
    explicit TfraDBRichEdit(QWidget* AOwner = nullptr);
    ~TfraDBRichEdit() override;

    zv::data::Dataset* DataSource() const { return FDataSource; }
    void setDataSource(zv::data::Dataset* ADataSource);
    const QString& DataField() const { return FDataField; }
    void setDataField(const QString& ADataField);

    // The note search of the sibling library; tests put their own here.
    std::function<bool(WId ventana, int usuario, QString& texto)> BuscarNota;

    TDBRichEdit* dreEditor() const;

    void btnNegritaClick();
    void btnCursivaClick();
    void btnSubrayadoClick();
    void btnTacahadoClick();
    void btnLeftClick(QAbstractButton* Sender);
    void btnBulletClick();
    void cmbFuentePropertiesEditValueChanged();
    void cmbTamanoPropertiesEditValueChanged();
    void coeColorPropertiesEditValueChanged();
    void dreEditorPropertiesSelectionChange();
    void btnNotaClick();
    void btnVerClick();
    void btnOcultarClick();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void ConectarValores();
    void DesconectarValores();
    void PosicionarVer();
    void AplicarFormato(const std::function<void(QTextCharFormat&, const QTextCharFormat&)>& AFormato);
    bool Editable() const;
    void EstadoEdicion(bool ASoloLectura);

    std::unique_ptr<Ui::TfraDBRichEdit> ui;
    zv::data::Dataset* FDataSource = nullptr;
    QString FDataField;
    int FHeight = 0;
    bool FVerDown = false;
    QSize FMinimo, FMaximo; // size limits before the collapse fixed the height
    QMetaObject::Connection FValores[3];
};
