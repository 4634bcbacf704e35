#include "foundation/Kavro.DataModule.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <gtest/gtest.h>

using zv::data::Connection;
using zv::data::Dataset;

TEST(DataModuleTest, PointsTheModulesOwnDatasetsAtTheConnection)
{
    Connection primera, segunda, propia;
    QObject vacio;
    EXPECT_NO_THROW(TDataModuleConnection::SetConnection(&vacio, &primera));

    QObject modulo;
    auto* consulta = new Dataset("fdqUno", &modulo);
    auto* tabla = new Dataset("fdtDos", &modulo);
    auto* otro = new QObject(&modulo);
    auto* anidado = new Dataset("fdqAnidado", otro);
    anidado->setConnection(&propia);
    consulta->setConnection(&propia);

    TDataModuleConnection::SetConnection(&modulo, &primera);
    EXPECT_EQ(consulta->connection(), &primera);
    EXPECT_EQ(tabla->connection(), &primera);
    EXPECT_EQ(anidado->connection(), &propia);
    EXPECT_FALSE(consulta->active());

    TDataModuleConnection::SetConnection(&modulo, &segunda);
    EXPECT_EQ(consulta->connection(), &segunda);
    EXPECT_EQ(tabla->connection(), &segunda);
}
