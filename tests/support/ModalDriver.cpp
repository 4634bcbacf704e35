#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace zv::test {

namespace {

void poll(std::shared_ptr<bool> alive, std::shared_ptr<bool> ran, std::shared_ptr<QString> title,
          ModalDriver::Action action, std::shared_ptr<QElapsedTimer> clock, int timeoutMs)
{
    if (!*alive || *ran)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        *ran = true;
        *title = modal->windowTitle();
        action(modal);
        return;
    }
    if (clock->elapsed() > timeoutMs)
        return;
    QTimer::singleShot(5, [=] { poll(alive, ran, title, action, clock, timeoutMs); });
}

} // namespace

ModalDriver::ModalDriver(Action action, int timeoutMs)
    : ran_(std::make_shared<bool>(false)), title_(std::make_shared<QString>()),
      alive_(std::make_shared<bool>(true))
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [alive = alive_, ran = ran_, title = title_, action, clock, timeoutMs] {
        poll(alive, ran, title, action, clock, timeoutMs);
    });
}

ModalDriver::~ModalDriver()
{
    *alive_ = false;
}

ModalDriver::Action ModalDriver::accept()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
        else
            w->close();
    };
}

ModalDriver::Action ModalDriver::reject()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    };
}

ModalDriver::Action ModalDriver::clickButton(const QString& objectNameOrText)
{
    return [objectNameOrText](QWidget* w) {
        const auto buttons = w->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            if (b->objectName() == objectNameOrText || b->text().remove('&') == objectNameOrText) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "No button '" << objectNameOrText.toStdString() << "' on modal '"
                      << w->windowTitle().toStdString() << "'";
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    };
}

ModalDriver::Action ModalDriver::fill(const QString& objectName, const QString& text)
{
    return [objectName, text](QWidget* w) {
        QWidget* target = findChildOrFail(w, objectName);
        if (!target)
            return;
        target->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(target))
            e->setText(text);
        else if (auto* t = qobject_cast<QTextEdit*>(target))
            t->setPlainText(text);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(target))
            p->setPlainText(text);
        else if (auto* c = qobject_cast<QComboBox*>(target))
            c->setCurrentText(text);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(target)) {
            s->findChild<QLineEdit*>()->setText(text);
            s->interpretText();
        } else
            ADD_FAILURE() << objectName.toStdString() << " no acepta texto";
    };
}

ModalDriver::Action ModalDriver::steps(std::initializer_list<Action> actions)
{
    std::vector<Action> list(actions);
    return [list](QWidget* w) {
        for (const Action& a : list)
            a(w);
    };
}

QWidget* findChildOrFail(QWidget* parent, const QString& objectName)
{
    auto* w = parent->findChild<QWidget*>(objectName);
    if (!w)
        ADD_FAILURE() << "No child '" << objectName.toStdString() << "' in "
                      << parent->objectName().toStdString();
    return w;
}

} // namespace zv::test
