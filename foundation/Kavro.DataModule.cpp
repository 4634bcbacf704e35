#include "foundation/Kavro.DataModule.h"

#include "platform/data/Dataset.h"
#include "platform/data/ServerListSource.h"

void TDataModuleConnection::SetConnection(QObject* ADataModule, zv::data::Connection* AConnection)
{
    if (!ADataModule)
        return;
    // In the order the module holds them, datasets and server-mode lists alike.
    for (QObject* child : ADataModule->children()) {
        if (auto* dataset = qobject_cast<zv::data::Dataset*>(child))
            dataset->setConnection(AConnection);
        else if (auto* lista = qobject_cast<zv::data::ServerListSource*>(child); lista && AConnection)
            lista->setConnection(*AConnection);
    }
}
