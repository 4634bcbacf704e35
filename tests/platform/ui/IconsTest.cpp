#include "platform/ui/Icons.h"

#include <gtest/gtest.h>

#include <QStyleFactory>
#include <QWidget>

#include <memory>

// A screen asks for the same standard icons over and over as it is built: each is made once.
TEST(Icons, EachStandardIconIsMadeOnceForTheApplicationsStyle)
{
    QWidget w;
    const QIcon papelera = zv::ui::standardIcon(QStyle::SP_TrashIcon, &w);
    ASSERT_FALSE(papelera.isNull());
    EXPECT_EQ(zv::ui::standardIcon(QStyle::SP_TrashIcon).cacheKey(), papelera.cacheKey());
    EXPECT_NE(zv::ui::standardIcon(QStyle::SP_DialogOpenButton, &w).cacheKey(), papelera.cacheKey());

    // A widget with a style of its own draws its icons its own way, and gets them from it.
    QWidget propio;
    std::unique_ptr<QStyle> estilo(QStyleFactory::create(QStringLiteral("Fusion")));
    propio.setStyle(estilo.get());
    const QIcon suyo = zv::ui::standardIcon(QStyle::SP_TrashIcon, &propio);
    EXPECT_FALSE(suyo.isNull());
    EXPECT_NE(suyo.cacheKey(), papelera.cacheKey());
    propio.setStyle(nullptr);
}
