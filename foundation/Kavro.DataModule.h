#pragma once
#include <QObject>

namespace zv::data {
class Connection;
}

// Points the datasets of one data module at another connection, so a secondary module shares the
// main module's connection and transactions.
class TDataModuleConnection {
public:
    TDataModuleConnection() = delete;
    // Every dataset ADataModule owns directly takes AConnection; nothing is opened, closed or
    // refreshed, and objects owned by its children are left alone.
    static void SetConnection(QObject* ADataModule, zv::data::Connection* AConnection);
};

// What a data module offers to share its connection.
class IDataModuleConnection {
public:
    virtual ~IDataModuleConnection() = default;
    virtual void SetConnection(QObject* ADataModule) = 0;
};
