#include "tests/support/ModalDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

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

struct FailingAction {
    const char* name;
    zv::test::ModalDriver::Action action;
    const char* message; // part of the failure reported
};

void PrintTo(const FailingAction& a, std::ostream* os)
{
    *os << a.name;
}

class ModalDriverFailure : public ::testing::TestWithParam<FailingAction> {};

// A check that fails inside a modal must not leave it open: the code under test would wait in its event loop
// until ctest's timeout. The modal closes, so does the one the code under test opens next, and the failure
// reaches the test.
TEST_P(ModalDriverFailure, ClosesTheModalAndReportsTheFailure)
{
    QDialog editor;
    editor.setWindowTitle("Editar");
    QDialog question;
    // Only a driver that leaves a modal open lets this fire.
    bool hung = false;
    QTimer guard;
    guard.start(20000);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        hung = true;
        guard.setInterval(10);
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });

    ::testing::TestPartResultArray results;
    int editorResult = -1;
    int questionResult = -1;
    bool driverFailed = false;
    {
        ::testing::ScopedFakeTestPartResultReporter collect(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        zv::test::ModalDriver driver(GetParam().action);
        editorResult = editor.exec();
        questionResult = question.exec();
        driverFailed = driver.failed();
    }
    EXPECT_FALSE(hung);
    EXPECT_EQ(editorResult, QDialog::Rejected);
    EXPECT_EQ(questionResult, QDialog::Rejected);
    EXPECT_TRUE(driverFailed);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.GetTestPartResult(0).failed());
    EXPECT_THAT(results.GetTestPartResult(0).message(), ::testing::HasSubstr(GetParam().message));
    EXPECT_THAT(results.GetTestPartResult(0).message(), ::testing::HasSubstr("Editar"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ModalDriverFailure,
    ::testing::Values(
        FailingAction{"AssertFalla", [](QWidget*) { ASSERT_TRUE(false) << "assert falla"; }, "assert falla"},
        FailingAction{"ExpectFalla", [](QWidget*) { EXPECT_TRUE(false) << "expect falla"; }, "expect falla"},
        FailingAction{"Excepcion", [](QWidget*) { throw std::runtime_error("excepcion"); }, "excepcion"},
        FailingAction{"CampoInexistente", zv::test::ModalDriver::fill("dbeNoExiste", "x"), "dbeNoExiste"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
