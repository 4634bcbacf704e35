#include "platform/ui/MessagePresenter.h"
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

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
            for (QAbstractButton* b : box->buttons())
                if (!c.click.isEmpty() && b->text().remove('&') == QString(c.click).remove('&'))
                    target = b;
            ASSERT_NE(target, nullptr);
            target->click();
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

} // namespace
