#pragma once
// A whole number of a field in a spin box (dse controls). A null field shows the minimum; what is
// typed or stepped is handed over like an edit's: on leaving, on Enter and when the screen accepts.
// Anything may be typed; a text that is no whole number in the range is refused when handed over,
// never changed into another number.
#include "platform/ui/DataControls.h"

#include <QSpinBox>

namespace zv::ui {

class DBSpinEdit : public QSpinBox, public EditableBinding<QSpinBox>, public ValueCommitter {
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

    bool modified() const { return modified_; }
    void commitValue() override;
    void reset();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;

private:
    void edited();

    int shown_ = 0;
    bool modified_ = false;
    bool loading_ = false;
};

} // namespace zv::ui
