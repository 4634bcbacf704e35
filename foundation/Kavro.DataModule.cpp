#include "foundation/Kavro.DataModule.h"

#include "platform/data/Dataset.h"

void TDataModuleConnection::SetConnection(QObject* ADataModule, zv::data::Connection* AConnection)
{
    if (!ADataModule)
        return;
    for (auto* dataset : ADataModule->findChildren<zv::data::Dataset*>(Qt::FindDirectChildrenOnly))
        dataset->setConnection(AConnection);
}
