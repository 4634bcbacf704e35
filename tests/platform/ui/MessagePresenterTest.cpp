/*
 * Checks the module's message boxes as messagePresenter().show() opens them. The mb style flags
 * choose the buttons, icon and default button, and show() returns an mr result. A ModalDriver acts
 * on each box while it is open: it records the button texts and the default button, then clicks a
 * button or presses Escape. The first test sets the default locale to C, so the Spanish texts
 * cannot come from the locale. The second sends a LanguageChange to the open box.
 */
#include "platform/ui/MessagePresenter.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace zv::ui;

namespace {

// The real boxes: buttons in Spanish whatever the locale, default button and the result numbers the
// callers test.
TEST(QtMessagePresenter, QuestionBoxHasNoAsDefaultAndMapsResults)
{
    struct Case {
        int style;
        QString click; // empty: press the default button
        int expected;
    };
    // With DefButton2 a Yes/No box defaults to No; without it, the same box defaults to Yes.
    const Case cases[] = {
        {mb::YesNo | mb::IconWarning | mb::DefButton2, "", mr::No},
        {mb::YesNo | mb::IconWarning | mb::DefButton2, "&Sí", mr::Yes},
        {mb::YesNo | mb::IconWarning, "", mr::Yes},
        {mb::Ok | mb::IconError, "", mr::Ok},
        {mb::OkCancel, "Cancelar", mr::Cancel},
        {mb::AbortRetryIgnore, "Reintentar", mr::Retry},
    };
    const QLocale estacion = QLocale();
    QLocale::setDefault(QLocale::c());
    for (const auto& c : cases) {
        QString defaultText;
        QStringList textos;
        zv::test::ModalDriver driver([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                textos << b->text().remove('&');
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            QAbstractButton* target = box->defaultButton();
            // Buttons are matched with '&' removed on both sides, so "&Sí" finds "Sí"; an empty
            // click leaves the default button as the target.
            for (QAbstractButton* b : box->buttons())
                if (!c.click.isEmpty() && b->text().remove('&') == QString(c.click).remove('&'))
                    target = b;
            ASSERT_NE(target, nullptr);
            // The click waits until the box is exposed, so it reaches a button that is on screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            QTest::mouseClick(target, Qt::LeftButton);
        });
        EXPECT_EQ(messagePresenter().show({c.style, "Título", "Texto"}), c.expected) << c.style;
        EXPECT_TRUE(driver.ran());
        if (c.style & mb::DefButton2) {
            EXPECT_EQ(defaultText.remove('&').toStdString(), "No");
        }
        for (const QString& t : textos)
            EXPECT_TRUE(QStringList({"Aceptar", "Cancelar", "Sí", "No", "Anular", "Reintentar", "Omitir"})
                            .contains(t))
                << t.toStdString();
        EXPECT_FALSE(textos.isEmpty());
    }
    QLocale::setDefault(estacion);
}

// The module's translation goes away at the end of a call while a box may still be open (an unknown
// order, a failed save): the language change that brings must leave the buttons in Spanish.
TEST(QtMessagePresenter, ButtonsStaySpanishThroughALanguageChange)
{
    for (const int style :
         {mb::Ok | mb::IconError, mb::YesNo | mb::IconWarning | mb::DefButton2, int(mb::OkCancel)}) {
        SCOPED_TRACE(style);
        QStringList textos;
        zv::test::ModalDriver driver([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The event is delivered synchronously while the box is open, before its texts are
            // read.
            QEvent cambio(QEvent::LanguageChange);
            QCoreApplication::sendEvent(box, &cambio);
            for (QAbstractButton* b : box->buttons())
                textos << b->text().remove('&');
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const int r = messagePresenter().show({style, "Título", "Texto"});
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(r, style & mb::YesNo ? mr::No : (style & mb::OkCancel ? mr::Cancel : mr::Ok));
        for (const QString& t : textos)
            EXPECT_TRUE(QStringList({"Aceptar", "Cancelar", "Sí", "No"}).contains(t)) << t.toStdString();
        EXPECT_FALSE(textos.isEmpty());
    }
}

} // namespace
