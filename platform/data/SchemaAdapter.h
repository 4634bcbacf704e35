#pragma once
// Applies the cached updates of one document's datasets together, inside the caller's transaction.
//
//   SchemaAdapter fsaPedidos;
//   fsaPedidos.add(&fdqPedidos);  fsaPedidos.add(&fdqElementos);      // parents first
//   fsaPedidos.add(&fdqDetalle);  fsaPedidos.add(&fdqSubpartidas);
//   fsaPedidos.addReference(&fdqDetalle, "id_pedidoelemento", &fdqElementos);
//   Transaction t(conn);
//   if (fsaPedidos.applyUpdates(0) == 0) { t.commit(); fsaPedidos.commitUpdates(); }
//   else { /* t rolls back; the cache is as before the apply: show errors(), retry later */ }
//
// What is written, per table: DELETE of removed rows (children first), then INSERT of new rows and
// UPDATE of changed rows (parents first). INSERT lists the non-null, writable, non-identity
// columns; the identity is read back and replaces the provisional (negative) key in the row, in
// every detail linked to it and in every declared extra reference. UPDATE sets the changed columns
// only. The WHERE of an UPDATE or DELETE holds the key as read and every column of the table the
// row was read with, as it was read (numbers and money within half a unit of their last decimal,
// dates to the millisecond, memos and blobs whole): a row that another connection changed in any
// column, or deleted, touches no row and is reported, never overwritten or deleted unseen. Such a
// row is then read again: it keeps what the user changed and takes the server's values for the
// rest, also as the values it was read with, so that once the user has seen them the same apply
// can be made again. Before anything is written, a row that points at a row deleted in the cache
// (a master link or a declared reference) is refused.
// Each statement must touch exactly one row.
//
// applyUpdates never starts, commits or rolls back a transaction. When more rows fail than
// maxErrors allows, every key it wrote into the cache is put back, so after the caller's rollback
// the same apply can be tried again. After a successful apply whose commit then fails, call
// undoApply() before trying again.
#include "platform/data/Dataset.h"
#include "platform/data/PreparedStatement.h"

namespace zv::data {

// A row's error when another connection changed or deleted it since it was read.
extern const QString kChangedByOther;

namespace detail {
struct ApplyStatement {
    std::unique_ptr<PreparedStatement> query;
    std::unique_ptr<PreparedStatement>
        followUp; // identity read-back, when the engine needs a second statement
    bool hasFollowUp = false;
    bool useDriverId = false;
    std::vector<int> bindFields;     // current values, in order
    std::vector<int> whereOriginals; // original values for the WHERE, after bindFields
    bool keyInOriginalWhere = true;
};
} // namespace detail

class SchemaAdapter {
public:
    // Members in dependency order: a master before its details.
    void add(Dataset* dataset);
    const std::vector<Dataset*>& datasets() const { return members_; }
    // `field` of `from` holds a key of `to` that is not a master link (a line's element).
    void addReference(Dataset* from, const QString& field, Dataset* to);

    // Returns the number of rows that failed; each keeps its server message (Dataset::rowError).
    // Throws EDatasetError only for errors that are not about a row (no connection, bad definition).
    int applyUpdates(int maxErrors = 0);
    void commitUpdates();
    void cancelUpdates();
    bool updatesPending() const;
    void undoApply();
    // "dataset: message" of each row that failed in the last apply.
    const QStringList& errors() const { return errors_; }

private:
    struct Reference {
        Dataset* from;
        int field;
        Dataset* to;
    };
    struct Undo {
        detail::Row* row;
        int field;
        QVariant old;
    };
    // A row another connection changed or deleted since it was read, as the server holds it now.
    struct Conflict {
        Dataset* dataset;
        detail::Row* row;
        bool gone;
        std::vector<std::pair<int, QVariant>> now;
    };
    class Run;
    std::vector<Reference> allReferences() const;
    void restore();
    void rebuild();
    void rebaseConflicts();

    std::vector<Dataset*> members_;
    std::vector<std::pair<Dataset*, std::pair<QString, Dataset*>>> extra_;
    std::vector<Undo> undo_;
    std::vector<Conflict> conflicts_;
    QStringList errors_;
};

} // namespace zv::data
