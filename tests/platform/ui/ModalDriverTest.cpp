#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The driver is what every screen test stands on: it must reach a modal opened by the code under test.
TEST(ModalDriver, FillsAndPressesOnTheNextModal)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* edit = new QLineEdit(&d);
    edit->setObjectName("dbeFolio");
    layout->addWidget(edit);
    auto* ok = new QPushButton("Aceptar", &d);
    ok->setObjectName("btnAceptar");
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    d.setWindowTitle("Editar");

    using zv::test::ModalDriver;
    ModalDriver driver(ModalDriver::steps(
        {ModalDriver::fill("dbeFolio", "P-0001"), ModalDriver::clickButton("btnAceptar")}));
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(driver.title(), "Editar");
    EXPECT_EQ(edit->text(), "P-0001");

    ModalDriver rejecter(ModalDriver::reject());
    EXPECT_EQ(d.exec(), QDialog::Rejected);
}

} // namespace
