#pragma once
#include <QString>

#include <optional>

class QWidget;

namespace zv::ui {

// A control of ours whose text is not simply a Qt "text" property (a date edit that can be empty, a
// look-up combo showing a list's field) says what it holds through this.
class TextControl {
public:
    virtual ~TextControl() = default;
    // The text the user sees as the control's value; empty when the control holds nothing.
    virtual QString controlText() const = 0;
};

// A control that holds an edit until it hands it to its field (on leaving, on Enter, on accept).
class ValueCommitter {
public:
    virtual ~ValueCommitter() = default;
    // Hands a pending edit over; nothing when there is none. May throw the field's refusal.
    virtual void commitValue() = 0;
};

// The text a required-field check reads from a control, or nothing when the control has no text of
// its own: line and button edits, spin and date edits, combos (the shown text), memos and rich
// edits, our data-aware controls, and any other widget with a "text" property. Buttons, check boxes,
// labels and grids have none.
std::optional<QString> controlText(const QWidget* control);

// The caption the user sees for a control: the text of the label that names it as its buddy (without
// its accelerator and closing colon), else its accessible name; empty when it has neither.
QString controlLabel(const QWidget* control);

// Gives a control the input focus, first bringing forward every tab page and stacked page it sits
// on, so a control on a page the user is not looking at can still be reached.
void focusControl(QWidget* control);

// Every control of `target`'s window hands what it holds to its field, the one being typed in first
// (a window that is not active gets no focus events), then the focus moves to `target` (an accept
// button). A refusal leaves the focus on the control that refused and is thrown for the caller to
// show once; the window then stays open on what was typed.
void handOverFocus(QWidget* target);

} // namespace zv::ui
