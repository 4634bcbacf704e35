#pragma once
// Query datasets: SQL, typed parameters, declared fields, a cursor, edit states with events,
// master-detail, cached updates and running sums.
//
//   Dataset lines("fdqDetalle");
//   lines.setConnection(&conn);
//   lines.setSql({"select * from Pedidos_Detalle where id_pedido = :id_pedido "});
//   lines.addField("id_pedidodetalle", FieldType::Int64).setKey().setAutoIncrement();
//   lines.addField("Cantidad", FieldType::Decimal).setScale(4).onChange = [](Field& f) { ... };
//   lines.setMaster(&header, {{"id_pedido"}});      // follows header's current row
//   lines.setCachedUpdates(true);
//   lines.addAggregate("TotalImporte", "Importe");  // SUM, per master row, kept up to date
//   lines.append(); lines["Cantidad"].setValue(3); lines.post();
//
// Handlers are plain std::function members: assign nullptr to detach, assign again to re-attach
// (ScopedDetach does both). They may re-enter the dataset (post from inside a field change): the
// layer keeps no iterator across a handler call.
//
// Writing goes through cached updates and a SchemaAdapter (SchemaAdapter.h). A dataset without a
// connection is a memory table: posts are kept in memory only.
#include "platform/data/Connection.h"
#include "platform/data/Currency.h"
#include "platform/data/DatasetField.h"
#include "platform/data/PreparedStatement.h"
#include "platform/os/Error.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace zv::data {

ZV_DECLARE_EXCEPTION(EDatasetError, zv::Exception);

class SchemaAdapter;

// Restores a handler on scope exit: `ScopedDetach d(lines.beforePost);` detaches it meanwhile.
template <typename F> class ScopedDetach {
public:
    explicit ScopedDetach(F& slot) : slot_(slot), saved_(std::exchange(slot, nullptr)) {}
    ~ScopedDetach() { slot_ = std::move(saved_); }
    ScopedDetach(const ScopedDetach&) = delete;
    ScopedDetach& operator=(const ScopedDetach&) = delete;

private:
    F& slot_;
    F saved_;
};

enum class ParamType { Int32, Int64, String, Currency, Float, Boolean, DateTime };

struct Param {
    QString name;
    ParamType type = ParamType::Int64;
    int size = 0;
    QVariant value;
};

// A link of a detail to its master: the detail's parameter takes the master field's value, and new
// detail rows get it in their own field. Empty names default to `param`.
struct MasterLink {
    MasterLink(QString p, QString m = {}, QString d = {})
        : param(std::move(p)), masterField(std::move(m)), detailField(std::move(d))
    {
    }
    MasterLink(const char* p) : MasterLink(QString::fromUtf8(p)) {}
    QString param;
    QString masterField;
    QString detailField;
};

// Internal row storage, shared with SchemaAdapter.
namespace detail {
enum class RowStatus { Unchanged, Inserted, Modified, Deleted, Discarded };
struct Row {
    std::vector<QVariant> values;
    std::unique_ptr<std::vector<QVariant>> original; // as fetched, kept from the first change
    RowStatus status = RowStatus::Unchanged;
    QString error;    // the server's message after a failed apply
    QString groupKey; // master key values the row belongs to
};
struct ApplyStatement;
__extension__ typedef __int128 WideSum;
struct Group {
    std::vector<Row*> all;     // display order, deleted rows included (for CancelUpdates)
    std::vector<Row*> visible; // what the cursor walks
    std::vector<WideSum> sums; // ten-thousandths, wide enough that no run of posts can wrap it
    std::vector<int> counts;
};
} // namespace detail

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(Dataset&)>;
    using Bookmark = const void*;

    explicit Dataset(const QString& name = {}, QObject* parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    // What the rows are in the user's words ("Partidas del pedido"): a refused save names them so, never
    // by the dataset's name.
    void setDescription(const QString& d) { description_ = d; }
    const QString& description() const { return description_; }
    void setConnection(Connection* c) { conn_ = c; }
    Connection* connection() const { return conn_; }

    // SQL as lines; changing it closes nothing but takes effect on the next open.
    void setSql(const QStringList& lines);
    void setSql(const QString& text) { setSql(QStringList{text}); }
    void addSqlLine(const QString& line);
    const QStringList& sql() const { return sql_; }
    QString sqlText() const { return sql_.join(u'\n'); }

    Param& addParam(const QString& name, ParamType type, int size = 0);
    Param& param(const QString& name); // throws when absent
    Param* findParam(const QString& name);
    // By position: the statement's placeholders in order of first use.
    Param& paramAt(int index);
    void setParam(const QString& name, const QVariant& value) { param(name).value = value; }
    std::vector<Param>& params() { return params_; }

    // Fields. Declared fields are the only ones exposed; without any, the columns of the result are.
    Field& addField(const QString& name, FieldType type, int size = 0);
    Field& field(const QString& name) const; // throws EDatasetError naming the field
    Field* findField(const QString& name) const;
    Field& operator[](const QString& name) const { return field(name); }
    int fieldCount() const { return int(fields_.size()); }
    Field& fieldAt(int i) const { return *fields_[i]; }
    Field* keyField() const;

    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const;
    void setCanInsert(bool on) { canInsert_ = on; }
    void setCanModify(bool on) { canModify_ = on; }
    void setCanDelete(bool on) { canDelete_ = on; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }
    void setCheckRequired(bool on) { checkRequired_ = on; }

    // Open fetches every row. A detail opens on its master's current row.
    void open();
    void close();
    bool active() const { return state_ != State::Inactive; }
    void openIfClosed()
    {
        if (!active())
            open();
    }
    // Re-reads from the server, keeping the cursor on the same key when it is still there.
    void refresh();
    // Re-reads the current row alone, dropping its cached change (a save refused for it: what the
    // server holds now is shown, the other rows keep theirs). False when the server no longer lists
    // it: the row leaves the cache.
    bool refreshRecord();

    // Cursor.
    bool isEmpty() const { return rows().empty(); }
    int recordCount() const { return int(rows().size()); }
    int recNo() const { return isEmpty() ? 0 : cur_ + 1; } // 1-based, 0 when empty
    void setRecNo(int recNo) { moveTo(recNo - 1); }
    int currentIndex() const { return isEmpty() ? -1 : cur_; }
    void moveTo(int index);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options);
    bool locate(const QStringList& fields, const QVariantList& values) { return locate(fields, values, {}); }
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {})
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }
    Bookmark bookmark() const { return isEmpty() ? nullptr : rows()[cur_]; }
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b); // throws when the row is gone

    // Editing.
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    void append();
    void insert();
    // Edit on an empty dataset appends, as the module's callers expect.
    void edit();
    void post(); // in browse: nothing
    void cancel();
    void remove();
    // Posts when editing: what a master move or a control's leave does.
    void checkBrowseMode();

    Handler onNewRecord, beforePost, afterPost, beforeDelete, afterDelete, afterScroll, afterCancel;
    // Rows a client filter lets through; applied on open and refresh.
    std::function<bool(const Dataset&)> filter;
    void setFilter(std::function<bool(const Dataset&)> f) { filter = std::move(f); }

    // Master-detail.
    void setMaster(Dataset* master, const std::vector<MasterLink>& links);
    Dataset* master() const { return master_; }
    const std::vector<MasterLink>& masterLinks() const { return links_; }
    const std::vector<Dataset*>& details() const { return details_; }

    // Cached updates.
    void setCachedUpdates(bool on) { cached_ = on; }
    bool cachedUpdates() const { return cached_; }
    bool updatesPending() const;
    // Every row the cache holds (the details of every master visited, the row being edited as it
    // stands now), deleted rows left out. Taken when an editor opens and compared when it closes, it
    // tells whether the user changed anything in between.
    using Contents = std::vector<std::vector<QVariant>>;
    Contents contents() const;
    bool sameContents(const Contents& other) const;
    // Applies this dataset alone, inside the caller's transaction; returns the failure count.
    int applyUpdates(int maxErrors = 0);
    void commitUpdates();
    void cancelUpdates();
    // The server's message for the current row after a failed apply.
    QString rowError() const;

    // Running sums over the rows of the current master row (or all rows without a master).
    int addAggregate(const QString& name, const QString& fieldName);
    // Null when no row has a value.
    // Raises ECurrencyError when the sum leaves the range of an amount.
    QVariant aggregate(const QString& name) const;
    // The sum as it will be once the row being edited is posted (the same as aggregate() in browse
    // state): lets a rule refuse a post whose totals would not fit.
    QVariant pendingAggregate(const QString& name) const;
    bool aggregatesActive() const { return aggregatesActive_; }
    void setAggregatesActive(bool on);

    // Control notifications: suspended while disabled, one reset when enabled again.
    void disableControls() { ++controlsDisabled_; }
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // Internal row access for the adapter and the item model.
    const std::vector<detail::Row*>& rows() const;
    detail::Row* currentRow() const { return isEmpty() ? nullptr : rows()[cur_]; }
    const QVariant& valueAt(int row, int field) const { return rows()[row]->values[field]; }

protected:
    // Replaces every row at once (a memory table's load); the rows are committed, not pending.
    void replaceRows(std::vector<std::vector<QVariant>>&& rows);

signals:
    void dataReset();
    void rowChanged(int index);
    void rowInserted(int index);
    void rowRemoved(int index);
    void currentChanged(int index);
    void stateChanged();

private:
    friend class Field;
    friend class SchemaAdapter;
    friend class DatasetModel;
    using Row = detail::Row;
    using Group = detail::Group;

    struct Aggregate {
        QString name;
        int field;
    };

    void requireActive() const;
    void requireEditing(const Field& f) const;
    void fieldChanged(Field& f);
    void bindFields(const PreparedStatement& q);
    // A value as the server gave it, in the field's storage form.
    static QVariant readValue(const Field& f, QVariant v);
    // After a write refused because another user changed the row: the row takes what the server
    // holds now (`now`: field index and value) as what it was read with, and as its value wherever
    // the user changed nothing.
    void rebaseRow(Row* r, const std::vector<std::pair<int, QVariant>>& now);
    void fetchInto(Group& g, const std::vector<QVariant>& masterValues);
    QString groupKeyOf(const std::vector<QVariant>& values) const;
    std::vector<QVariant> masterValues() const;
    void followMaster();
    void syncDetails();
    void scrolled();
    void setState(State s);
    void notifyReset();
    void notifyRow(int index);
    void notifyCurrent();
    Row* newRow();
    void startInsert(int at);
    void cascadeDelete(Row* row);
    void deleteInGroup(Group& g, Row* r);
    QVariant nextProvisionalKey();
    void addToSums(Group& g, const std::vector<QVariant>& values, int sign);
    void recomputeSums(Group& g);
    void rebuildGroups();
    void resetStore();
    bool sameValue(const Field& f, const QVariant& a, const QVariant& b) const;
    void checkRequiredFields();

    Connection* conn_ = nullptr;
    QString description_;
    QStringList sql_;
    std::vector<Param> params_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_; // lower-case name -> index
    bool fieldsDeclared_ = false;
    std::vector<int> columnOf_; // result column per field
    std::unique_ptr<PreparedStatement> query_;
    QString preparedSql_;
    // The statement as the engine takes it and its placeholders, worked out once per text and dialect:
    // a detail runs it again for every master row the cursor visits.
    QStringList statementFrom_;
    std::optional<Engine> statementEngine_;
    QString statement_;
    QStringList statementPlaceholders_;

    QString updateTable_;
    bool canInsert_ = true, canModify_ = true, canDelete_ = true, readOnly_ = false, checkRequired_ = true;
    bool cached_ = false;

    std::vector<std::unique_ptr<Row>> store_;
    QHash<QString, Group*> groups_;
    std::vector<std::unique_ptr<Group>> groupStore_;
    Group* view_ = nullptr;
    int cur_ = 0;
    bool eof_ = true, bof_ = true;
    State state_ = State::Inactive;
    std::vector<QVariant> editBackup_;
    Row* editRow_ = nullptr;
    const Row* probe_ = nullptr; // the row a client filter looks at
    QHash<QByteArray, std::shared_ptr<detail::ApplyStatement>> applyCache_;
    qint64 nextProvisional_ = -1;

    Dataset* master_ = nullptr;
    std::vector<MasterLink> links_;
    std::vector<int> linkDetailFields_;
    std::vector<Dataset*> details_;

    std::vector<Aggregate> aggregates_;
    int aggregateIndex(const QString& name) const;
    bool pendingSum(size_t i, detail::WideSum& sum) const;
    void checkPendingSums() const;
    bool aggregatesActive_ = true;
    int controlsDisabled_ = 0;
    bool resetWhileDisabled_ = false;
};

} // namespace zv::data
