/*
 * Tests TDataModuleConnection::SetConnection on a module object. The Datasets and
 * ServerListSources that are children of the module are repointed to the given connection and left
 * closed. Those under another, plain child keep their own connection. A second call repoints the
 * same objects again.
 */
#include "foundation/Kavro.DataModule.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/ServerListSource.h"

#include <gtest/gtest.h>

using zv::data::Connection;
using zv::data::Dataset;

TEST(DataModuleTest, PointsTheModulesOwnDatasetsAtTheConnection)
{
    Connection primera, segunda, propia;
    QObject vacio;
    // An object with no datasets among its children is accepted without error.
    EXPECT_NO_THROW(TDataModuleConnection::SetConnection(&vacio, &primera));

    QObject modulo;
    auto* consulta = new Dataset("fdqUno", &modulo);
    auto* tabla = new Dataset("fdtDos", &modulo);
    auto* otro = new QObject(&modulo);
    // Nested under a plain QObject rather than under the module itself; the checks below show it
    // keeps its own connection.
    auto* anidado = new Dataset("fdqAnidado", otro);
    anidado->setConnection(&propia);
    // Already on another connection, so the repoint below replaces an existing connection and does
    // not only fill an empty one.
    consulta->setConnection(&propia);
    zv::data::ListColumn id;
    id.name = "id";
    auto* lista = new zv::data::ServerListSource(propia, "select id from t", "id", {id}, &modulo);
    auto* listaAnidada = new zv::data::ServerListSource(propia, "select id from t", "id", {id}, otro);

    TDataModuleConnection::SetConnection(&modulo, &primera);
    EXPECT_EQ(consulta->connection(), &primera);
    EXPECT_EQ(tabla->connection(), &primera);
    EXPECT_EQ(anidado->connection(), &propia);
    EXPECT_EQ(&lista->connection(), &primera);
    EXPECT_EQ(&listaAnidada->connection(), &propia);
    EXPECT_FALSE(consulta->active());
    // Repointing opens nothing: the dataset stays inactive and the list stays closed.
    EXPECT_FALSE(lista->isOpen());

    TDataModuleConnection::SetConnection(&modulo, &segunda);
    EXPECT_EQ(consulta->connection(), &segunda);
    EXPECT_EQ(tabla->connection(), &segunda);
    EXPECT_EQ(&lista->connection(), &segunda);
}
